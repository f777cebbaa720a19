//------------------------------------------------------------------------------
//  The engine's Tcl commands. Every error answers TCL_ERROR with a message
//  as the interpreter's result, so scripts can catch it; outside text only
//  ever fills a "%s".
//------------------------------------------------------------------------------
#include "script/ntclcmds.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/ntclserver.h"
#include "signals/nsignal.h"
#include "signals/nsignalserver.h"

#include <tcl.h>

#include <cctype>
#include <charconv>
#include <cstring>

namespace
{
nTclServer* Server(ClientData cd)
{
    return static_cast<nTclServer*>(cd);
}

int Error(Tcl_Interp* interp, const nString& msg)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj(msg.Get(), msg.Length()));
    return TCL_ERROR;
}

/// an error that also goes to the log, for the object command errors
int LoggedError(Tcl_Interp* interp, const nString& msg)
{
    nKernelServer::Instance()->Print("*** %s\n", msg.Get());
    return Error(interp, msg);
}

int SyntaxError(Tcl_Interp* interp, const char* syntax)
{
    nString msg;
    msg.Format("Syntax is '%s'", syntax);
    return Error(interp, msg);
}

int NoObjectError(Tcl_Interp* interp, const char* path)
{
    nString msg;
    msg.Format("Object '%s' does not exist.", path);
    return Error(interp, msg);
}

void SetStringResult(Tcl_Interp* interp, const nString& str)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj(str.Get(), str.Length()));
}

/// the object's full name, or "nObject" for an object outside the tree
nString TargetName(nObject* obj)
{
    if (obj->IsA("nroot"))
    {
        return static_cast<nRoot*>(obj)->GetFullName();
    }
    return nString("nObject");
}

/// the object a split word addresses: its path, or the current load object
/// or working object for an empty path; null with the error set
nObject* ChooseTarget(Tcl_Interp* interp, const nString& path)
{
    nKernelServer* ks = nKernelServer::Instance();
    if (path.IsEmpty())
    {
        nObject* loadObj = nScriptServer::GetCurrentLoadObject();
        return loadObj ? loadObj : ks->GetCwd();
    }
    nRoot* obj = ks->Lookup(path.Get());
    if (!obj)
    {
        NoObjectError(interp, path.Get());
    }
    return obj;
}

/// the object and the command or signal name a "[path].name" word
/// addresses; null with the error set
nObject* WordTarget(Tcl_Interp* interp, const char* word, nString& name, bool* hasDot = nullptr)
{
    nString path;
    const bool dot = nTclCmds::SplitWord(word, path, name);
    if (hasDot)
    {
        *hasDot = dot;
    }
    nObject* target = ChooseTarget(interp, path);
    if (target && name.IsEmpty())
    {
        Error(interp, "No command.");
        return nullptr;
    }
    return target;
}

/// "<what>, object '<target>', <kind> '<name>'", logged
int CmdError(Tcl_Interp* interp, const char* what, nObject* target, const char* kind, const nString& name)
{
    nString msg;
    msg.Format("%s, object '%s', %s '%s'", what, TargetName(target).Get(), kind, name.Get());
    return LoggedError(interp, msg);
}

//------------------------------------------------------------------------------
//  Arguments
//------------------------------------------------------------------------------
/// the Tcl words into the command's in-arguments, in prototype order
bool GetInArgs(nCmd* cmd, int objc, Tcl_Obj* const objv[])
{
    if (objc != cmd->GetNumInArgs())
    {
        return false;
    }
    cmd->Rewind();
    for (int i = 0; i < objc; i++)
    {
        nArg* arg = cmd->In();
        switch (arg->GetType())
        {
        case nArg::Int:
        {
            int val;
            if (TCL_OK != Tcl_GetIntFromObj(nullptr, objv[i], &val))
            {
                return false;
            }
            arg->SetI(val);
            break;
        }
        case nArg::Float:
        {
            double val;
            if (TCL_OK != Tcl_GetDoubleFromObj(nullptr, objv[i], &val))
            {
                return false;
            }
            arg->SetF(float(val));
            break;
        }
        case nArg::String:
        {
            const char* str = Tcl_GetString(objv[i]);
            arg->SetS(0 == strcmp(str, ":null:") ? nullptr : str);
            break;
        }
        case nArg::Bool:
        {
            int val;
            if (TCL_OK != Tcl_GetBooleanFromObj(nullptr, objv[i], &val))
            {
                return false;
            }
            arg->SetB(val != 0);
            break;
        }
        case nArg::Object:
        {
            const char* path = Tcl_GetString(objv[i]);
            if (0 == strcmp(path, "null"))
            {
                arg->SetO(nullptr);
                break;
            }
            nRoot* obj = nKernelServer::Instance()->Lookup(path);
            if (!obj)
            {
                nKernelServer::Instance()->Print("could not lookup '%s' as object!\n", path);
                return false;
            }
            arg->SetO(obj);
            break;
        }
        case nArg::List:
            nKernelServer::Instance()->Print("%s\n", "List values aren't acceptable in arguments.");
            return false;
        default:
            n_fatal_error("nTclServer::_getInArg(): unsupported data type!");
        }
    }
    return true;
}

/// one value as a Tcl object; null for Void
Tcl_Obj* ArgToObj(nArg* arg, const char* unsupportedMsg)
{
    switch (arg->GetType())
    {
    case nArg::Void:
        return nullptr;
    case nArg::Int:
        return Tcl_NewIntObj(arg->GetI());
    case nArg::Float:
        return Tcl_NewDoubleObj(double(arg->GetF()));
    case nArg::String:
    {
        const char* str = arg->GetS();
        return Tcl_NewStringObj(str ? str : ":null:", -1);
    }
    case nArg::Bool:
        return Tcl_NewStringObj(arg->GetB() ? "true" : "false", -1);
    case nArg::Object:
    {
        nObject* obj = arg->GetO();
        if (obj && obj->IsA("nroot"))
        {
            const nString name = static_cast<nRoot*>(obj)->GetFullName();
            return Tcl_NewStringObj(name.Get(), name.Length());
        }
        return Tcl_NewStringObj("null", -1);
    }
    case nArg::List:
    {
        nArg* elements = nullptr;
        const int num = arg->GetL(elements);
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        for (int i = 0; i < num; i++)
        {
            Tcl_Obj* elem = ArgToObj(&elements[i], "nTclServer _putOutListArg(): unsupported argument type!");
            if (elem)
            {
                Tcl_ListObjAppendElement(nullptr, list, elem);
            }
        }
        return list;
    }
    default:
        n_fatal_error("%s", unsupportedMsg);
    }
}

/// the out-arguments as the interpreter's result: one value plainly,
/// several as a list
void PutOutArgs(Tcl_Interp* interp, nCmd* cmd)
{
    Tcl_ResetResult(interp);
    const int num = cmd->GetNumOutArgs();
    if (1 == num)
    {
        Tcl_Obj* obj = ArgToObj(cmd->GetArg(0), "nTclServer::_putOutArgs(): unsupported data type!");
        if (obj)
        {
            Tcl_SetObjResult(interp, obj);
        }
    }
    else if (num > 1)
    {
        Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
        for (int i = 0; i < num; i++)
        {
            Tcl_Obj* obj = ArgToObj(cmd->GetArg(i), "nTclServer::_putOutArgs(): unsupported data type!");
            if (obj)
            {
                Tcl_ListObjAppendElement(nullptr, list, obj);
            }
        }
        Tcl_SetObjResult(interp, list);
    }
}

/// fills the command's in-arguments from the words and runs it on the
/// target; false with the error set and logged, kind ("command", "signal")
/// and name saying what failed
bool Invoke(Tcl_Interp* interp, nObject* target, nCmd* cmd, int objc, Tcl_Obj* const objv[], const char* kind,
            const nString& name)
{
    if (!GetInArgs(cmd, objc, objv))
    {
        CmdError(interp, "Broken input args", target, kind, name);
        return false;
    }
    if (!target->Dispatch(cmd))
    {
        CmdError(interp, "Dispatch error", target, kind, name);
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
//  Commands
//------------------------------------------------------------------------------
int PutsCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc < 2)
    {
        return TCL_OK;
    }
    bool newline = true;
    for (int i = 1; i < objc - 1; i++)
    {
        if (0 == strcmp(Tcl_GetString(objv[i]), "-nonewline"))
        {
            newline = false;
        }
    }
    nKernelServer::Instance()->Print(newline ? "%s\n" : "%s", Tcl_GetString(objv[objc - 1]));
    Tcl_SetObjResult(interp, objv[objc - 1]);
    return TCL_OK;
}

int UnknownCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc < 2)
    {
        return Error(interp, "No command.");
    }
    const char* word = Tcl_GetString(objv[1]);
    nString name;
    bool hasDot = false;
    nObject* target = WordTarget(interp, word, name, &hasDot);
    if (!target)
    {
        return TCL_ERROR;
    }
    nCmdProto* proto = target->GetClass()->FindCmdByName(name.Get());
    nString msg;
    if (!proto)
    {
        if (!hasDot)
        {
            msg.Format("unknown command '%s'", word);
            return Error(interp, msg);
        }
        msg.Format("Object '%s' doesn't accept command '%s'", TargetName(target).Get(), name.Get());
        return LoggedError(interp, msg);
    }
    nCmd* cmd = proto->NewCmd();
    const bool ok = Invoke(interp, target, cmd, objc - 2, objv + 2, "command", name);
    if (ok)
    {
        PutOutArgs(interp, cmd);
    }
    proto->RelCmd(cmd);
    return ok ? TCL_OK : TCL_ERROR;
}

int NewCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 3)
    {
        return SyntaxError(interp, "name = new class name");
    }
    nRoot* obj = nKernelServer::Instance()->NewNoFail(Tcl_GetString(objv[1]), Tcl_GetString(objv[2]));
    if (!obj)
    {
        // the kernel has said why
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    SetStringResult(interp, obj->GetFullName());
    return TCL_OK;
}

int DeleteCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2)
    {
        return SyntaxError(interp, "delete name");
    }
    const char* path = Tcl_GetString(objv[1]);
    nKernelServer* ks = nKernelServer::Instance();
    nRoot* obj = ks->Lookup(path);
    if (!obj)
    {
        return NoObjectError(interp, path);
    }
    // what runs this script must outlive it; the refusal is no script
    // error, so the running load goes on
    nRoot* inUse = obj->FindInUse();
    if (inUse)
    {
        const nString name = obj->GetFullName();
        if (inUse == obj)
        {
            ks->Print("delete: '%s' is running a script or a load and is not deleted!\n", name.Get());
        }
        else
        {
            ks->Print("delete: '%s' holds '%s', which is running a script or a load; not deleted!\n", name.Get(),
                      inUse->GetFullName().Get());
        }
        return TCL_OK;
    }
    obj->Release();
    return TCL_OK;
}

int SelCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2)
    {
        return SyntaxError(interp, "name = sel name");
    }
    nKernelServer* ks = nKernelServer::Instance();
    const char* path = Tcl_GetString(objv[1]);
    nRoot* obj = ks->Lookup(path);
    if (!obj)
    {
        return NoObjectError(interp, path);
    }
    ks->SetCwd(obj);
    SetStringResult(interp, obj->GetFullName());
    return TCL_OK;
}

int PselCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const[])
{
    if (objc != 1)
    {
        return SyntaxError(interp, "name = psel");
    }
    SetStringResult(interp, nKernelServer::Instance()->GetCwd()->GetFullName());
    return TCL_OK;
}

int DirCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const[])
{
    if (objc != 1)
    {
        return SyntaxError(interp, "dir");
    }
    nString names;
    for (nRoot* child = nKernelServer::Instance()->GetCwd()->GetHead(); child; child = child->GetSucc())
    {
        names.Append(child->GetName());
        names.Append(" ");
    }
    SetStringResult(interp, names);
    return TCL_OK;
}

int GetCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2)
    {
        return SyntaxError(interp, "name = get filename");
    }
    const char* fileName = Tcl_GetString(objv[1]);
    nObject* obj = nKernelServer::Instance()->Load(fileName);
    nString msg;
    if (!obj)
    {
        msg.Format("Could not load object '%s'", fileName);
        return Error(interp, msg);
    }
    if (!obj->IsA("nroot"))
    {
        // nothing could ever reach it again
        obj->Release();
        msg.Format("Could not load object '%s', not an nRoot", fileName);
        return Error(interp, msg);
    }
    SetStringResult(interp, static_cast<nRoot*>(obj)->GetFullName());
    return TCL_OK;
}

int ExitCmd(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const[])
{
    if (objc != 1)
    {
        return SyntaxError(interp, "exit");
    }
    Server(cd)->SetQuitRequested(true);
    return TCL_OK;
}

int ExistsCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc != 2)
    {
        return SyntaxError(interp, "exists name");
    }
    const bool found = nKernelServer::Instance()->Lookup(Tcl_GetString(objv[1])) != nullptr;
    Tcl_SetObjResult(interp, Tcl_NewStringObj(found ? "1" : "0", 1));
    return TCL_OK;
}

int EmitCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc < 2)
    {
        return SyntaxError(interp, "emit [path].signal ?args...?");
    }
    nString name;
    nObject* target = WordTarget(interp, Tcl_GetString(objv[1]), name);
    if (!target)
    {
        return TCL_ERROR;
    }
    nSignal* signal = target->GetClass()->FindSignalByName(name.Get());
    if (!signal)
    {
        nString msg;
        msg.Format("Object '%s' doesn't accept signal '%s'", TargetName(target).Get(), name.Get());
        return LoggedError(interp, msg);
    }
    nCmd* cmd = signal->NewCmd();
    const bool ok = Invoke(interp, target, cmd, objc - 2, objv + 2, "signal", name);
    if (ok)
    {
        // a signal has no results of its own
        Tcl_ResetResult(interp);
    }
    signal->RelCmd(cmd);
    return ok ? TCL_OK : TCL_ERROR;
}

/// a leading decimal number in the C locale's notation; 0 when there is none
double LeadingNumber(const char* text)
{
    while (isspace(static_cast<unsigned char>(*text)))
    {
        text++;
    }
    if ('+' == *text)
    {
        text++;
    }
    double val = 0.0;
    const std::from_chars_result res = std::from_chars(text, text + strlen(text), val);
    return (res.ec == std::errc()) ? val : 0.0;
}

int PostCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc < 3)
    {
        return SyntaxError(interp, "post seconds [path].name ?args...?");
    }
    const double delay = LeadingNumber(Tcl_GetString(objv[1]));
    nString name;
    nObject* target = WordTarget(interp, Tcl_GetString(objv[2]), name);
    if (!target)
    {
        return TCL_ERROR;
    }
    nCmdProto* proto = target->GetClass()->FindSignalByName(name.Get());
    if (!proto)
    {
        proto = target->GetClass()->FindCmdByName(name.Get());
    }
    if (!proto)
    {
        nString msg;
        msg.Format("Object '%s' doesn't accept signal '%s'", TargetName(target).Get(), name.Get());
        return LoggedError(interp, msg);
    }
    nCmd* cmd = proto->NewCmd();
    if (!GetInArgs(cmd, objc - 3, objv + 3))
    {
        proto->RelCmd(cmd);
        return CmdError(interp, "Broken input args", target, "command/signal", name);
    }
    nSignalServer* signalServer = nSignalServer::InstanceOrNull();
    if (!signalServer)
    {
        proto->RelCmd(cmd);
        return CmdError(interp, "Signal server not available", target, "command/signal", name);
    }
    cmd->Rewind();
    if (!signalServer->PostCmd(delay, target, cmd))
    {
        proto->RelCmd(cmd);
        return CmdError(interp, "Post error", target, "command/signal", name);
    }
    return TCL_OK;
}

/// Tcl's own "source" would read past the file server
int SourceCmd(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    const char* fileName = nullptr;
    if (2 == objc)
    {
        fileName = Tcl_GetString(objv[1]);
    }
    else if (4 == objc && 0 == strcmp(Tcl_GetString(objv[1]), "-encoding"))
    {
        // files are read as they are: UTF-8
        fileName = Tcl_GetString(objv[3]);
    }
    else
    {
        return Error(interp, "wrong # args: should be \"source ?-encoding name? fileName\"");
    }
    return Server(cd)->EvalFile(fileName);
}
}

//------------------------------------------------------------------------------
namespace nTclCmds
{
void Register(Tcl_Interp* interp, nTclServer* server)
{
    n_assert(interp);
    n_assert(server);
    struct Entry
    {
        const char* name;
        Tcl_ObjCmdProc* proc;
    };
    static const Entry entries[] = {
        {"puts", PutsCmd},   {"unknown", UnknownCmd}, {"new", NewCmd},   {"delete", DeleteCmd},
        {"sel", SelCmd},     {"psel", PselCmd},       {"get", GetCmd},   {"exit", ExitCmd},
        {"dir", DirCmd},     {"exists", ExistsCmd},   {"emit", EmitCmd}, {"post", PostCmd},
        {"source", SourceCmd},
    };
    for (const Entry& e : entries)
    {
        Tcl_CreateObjCommand(interp, e.name, e.proc, server, nullptr);
    }
}

bool SplitWord(const char* word, nString& path, nString& name)
{
    n_assert(word);
    path.Clear();
    name.Clear();
    for (const char* p = word; *p; p++)
    {
        // dots of "." and ".." path steps are followed by '.' or '/'
        if ('.' == p[0] && '.' != p[1] && '/' != p[1])
        {
            path.Set(word, int(p - word));
            name = p + 1;
            return true;
        }
    }
    name = word;
    return false;
}

void AppendQuoted(nString& line, const char* text)
{
    line.Append("\"");
    if (text)
    {
        const char* start = text;
        for (const char* p = text; *p; p++)
        {
            if (strchr("\\\"$[", *p))
            {
                line.AppendRange(start, uint(p - start));
                line.Append("\\");
                start = p;
            }
        }
        line.Append(start);
    }
    line.Append("\"");
}

void AppendWord(nString& line, const char* text)
{
    n_assert(text);
    // names are plain words; anything Tcl would read differently is quoted
    // so that loading a file can never run text from a name
    const bool plain = (0 != text[0]) && (0 == strpbrk(text, " \t\r\n\v\f\"$[]\\{};"));
    if (plain)
    {
        line.Append(text);
    }
    else
    {
        AppendQuoted(line, text);
    }
}
}
