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

// Tcl 8.6 exports its interpreter resolvers without declaring them in
// tcl.h; these are the declarations of its internal header
extern "C" {
struct Tcl_ResolvedVarInfo;
typedef int(Tcl_ResolveCmdProc)(Tcl_Interp* interp, const char* name, Tcl_Namespace* context, int flags,
                                Tcl_Command* rPtr);
typedef int(Tcl_ResolveVarProc)(Tcl_Interp* interp, const char* name, Tcl_Namespace* context, int flags,
                                Tcl_Var* rPtr);
typedef int(Tcl_ResolveCompiledVarProc)(Tcl_Interp* interp, const char* name, int length, Tcl_Namespace* context,
                                        Tcl_ResolvedVarInfo** rPtr);
void Tcl_AddInterpResolvers(Tcl_Interp* interp, const char* name, Tcl_ResolveCmdProc* cmdProc,
                            Tcl_ResolveVarProc* varProc, Tcl_ResolveCompiledVarProc* compiledVarProc);
}

#include <cctype>
#include <charconv>
#include <cstring>
#include <vector>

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
int CmdError(Tcl_Interp* interp, const char* what, nObject* target, const char* kind, const char* name)
{
    nString msg;
    msg.Format("%s, object '%s', %s '%s'", what, TargetName(target).Get(), kind, name);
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
            const char* name)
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

/// the dot that splits "[path].name" as nTclCmds::SplitWord splits it, or null
const char* CommandDot(const char* word)
{
    for (const char* p = word; *p; p++)
    {
        if ('.' == p[0] && '.' != p[1] && '/' != p[1])
        {
            return p;
        }
    }
    return nullptr;
}

/// runs the script command a "[path].name" word names with the words after
/// it as arguments; the path is looked up in place, nothing is copied on
/// the way to the command
int DispatchWord(Tcl_Interp* interp, const char* word, int objc, Tcl_Obj* const objv[])
{
    const char* dot = CommandDot(word);
    const char* name = dot ? dot + 1 : word;
    nObject* target = nullptr;
    if (!dot || dot == word)
    {
        nObject* loadObj = nScriptServer::GetCurrentLoadObject();
        target = loadObj ? loadObj : nKernelServer::Instance()->GetCwd();
    }
    else
    {
        target = nKernelServer::Instance()->Lookup(word, size_t(dot - word));
        if (!target)
        {
            nString path;
            path.Set(word, int(dot - word));
            return NoObjectError(interp, path.Get());
        }
    }
    if (0 == *name)
    {
        return Error(interp, "No command.");
    }
    nCmdProto* proto = target->GetClass()->FindCmdByName(name);
    nString msg;
    if (!proto)
    {
        if (!dot)
        {
            msg.Format("unknown command '%s'", word);
            return Error(interp, msg);
        }
        msg.Format("Object '%s' doesn't accept command '%s'", TargetName(target).Get(), name);
        return LoggedError(interp, msg);
    }
    nCmd* cmd = proto->NewCmd();
    const bool ok = Invoke(interp, target, cmd, objc, objv, "command", name);
    if (ok)
    {
        PutOutArgs(interp, cmd);
    }
    proto->RelCmd(cmd);
    return ok ? TCL_OK : TCL_ERROR;
}

//------------------------------------------------------------------------------
//  Object words without the unknown path. Tcl asks an interpreter resolver
//  first for every command name it has not cached; for a word with a
//  command dot that names no command, the resolver answers the engine's
//  "unknown" command itself, which Tcl then caches in the word like any
//  command. "unknown" sees the word in place of its own name and runs it
//  as it would have through Tcl's unknown-command path. The resolver steps
//  aside when the word names a command after all, when "unknown" is no
//  longer the engine's (renamed or replaced by a script), or when the
//  namespace has an unknown handler of its own: Tcl then does what it
//  always did.
//------------------------------------------------------------------------------
const char* const ResolverKey = "nTclCmds::WordResolver";

/// the engine's "unknown" of one interpreter; held by the command and by
/// the interpreter, freed by the later of the two to go
struct WordResolver
{
    Tcl_Command unknownCmd = nullptr;
    int holders = 2;
};

/// set while the resolver itself asks Tcl for a command: Tcl's own lookup
/// must answer then (an interpreter belongs to one thread)
thread_local bool resolvingWord = false;

void ReleaseResolver(WordResolver* resolver)
{
    if (0 == --resolver->holders)
    {
        delete resolver;
    }
}

void UnknownDeleted(ClientData cd)
{
    WordResolver* resolver = static_cast<WordResolver*>(cd);
    resolver->unknownCmd = nullptr;
    ReleaseResolver(resolver);
}

void ResolverDataDeleted(ClientData cd, Tcl_Interp*)
{
    ReleaseResolver(static_cast<WordResolver*>(cd));
}

int ResolveObjectWord(Tcl_Interp* interp, const char* name, Tcl_Namespace* context, int flags, Tcl_Command* rPtr)
{
    if (resolvingWord || !CommandDot(name))
    {
        return TCL_CONTINUE;
    }
    WordResolver* resolver = static_cast<WordResolver*>(Tcl_GetAssocData(interp, ResolverKey, nullptr));
    if (!resolver || !resolver->unknownCmd)
    {
        return TCL_CONTINUE;
    }
    // a command of that name wins, as it always did
    resolvingWord = true;
    const Tcl_Command existing = Tcl_FindCommand(interp, name, context, flags & ~TCL_LEAVE_ERR_MSG);
    resolvingWord = false;
    if (existing)
    {
        return TCL_CONTINUE;
    }
    if (0 != strcmp(Tcl_GetCommandName(interp, resolver->unknownCmd), "unknown"))
    {
        return TCL_CONTINUE;
    }
    Tcl_Obj* handler = Tcl_GetNamespaceUnknownHandler(interp, context ? context : Tcl_GetCurrentNamespace(interp));
    if (handler && 0 != strcmp(Tcl_GetString(handler), "::unknown"))
    {
        return TCL_CONTINUE;
    }
    *rPtr = resolver->unknownCmd;
    return TCL_OK;
}

/// whether a command of the word's name exists, as Tcl looks it up
bool CommandNamed(Tcl_Interp* interp, Tcl_Obj* word)
{
    resolvingWord = true;
    const Tcl_Command command = Tcl_FindCommand(interp, Tcl_GetString(word), nullptr, 0);
    resolvingWord = false;
    return command != nullptr;
}

/// runs the command a word names now; Tcl forgets where it sent the word
int RunCommandNamed(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    static const Tcl_ObjType* stringType = Tcl_GetObjType("string");
    if (stringType)
    {
        Tcl_ConvertToType(nullptr, objv[0], stringType);
    }
    std::vector<Tcl_Obj*> words(objv, objv + objc);
    words[0] = Tcl_NewStringObj(Tcl_GetString(objv[0]), -1);
    Tcl_IncrRefCount(words[0]);
    const int code = Tcl_EvalObjv(interp, objc, words.data(), 0);
    Tcl_DecrRefCount(words[0]);
    return code;
}

/// "unknown word args..." through whatever "unknown" is now
int ForwardToUnknown(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (!Tcl_FindCommand(interp, "::unknown", nullptr, TCL_GLOBAL_ONLY))
    {
        nString msg;
        msg.Format("invalid command name \"%s\"", Tcl_GetString(objv[0]));
        return Error(interp, msg);
    }
    std::vector<Tcl_Obj*> words;
    words.push_back(Tcl_NewStringObj("::unknown", -1));
    words.insert(words.end(), objv, objv + objc);
    for (Tcl_Obj* w : words)
    {
        Tcl_IncrRefCount(w);
    }
    const int code = Tcl_EvalObjv(interp, int(words.size()), words.data(), 0);
    for (Tcl_Obj* w : words)
    {
        Tcl_DecrRefCount(w);
    }
    return code;
}

/// called as "unknown word args...", or under the word itself when the
/// resolver answered it
int UnknownCmd(ClientData cd, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    WordResolver* resolver = static_cast<WordResolver*>(cd);
    const char* called = Tcl_GetString(objv[0]);
    const char* ownName = resolver->unknownCmd ? Tcl_GetCommandName(interp, resolver->unknownCmd) : "unknown";
    if (0 == strncmp(called, "::", 2))
    {
        called += 2;
    }
    if (0 != strcmp(called, ownName))
    {
        if (0 != strcmp(ownName, "unknown"))
        {
            // a word Tcl had cached before a script renamed this command:
            // the word goes where Tcl sends it now, to the current "unknown"
            return ForwardToUnknown(interp, objc, objv);
        }
        if (CommandNamed(interp, objv[0]))
        {
            // the word became a command after Tcl had cached it here
            return RunCommandNamed(interp, objc, objv);
        }
        return DispatchWord(interp, Tcl_GetString(objv[0]), objc - 1, objv + 1);
    }
    if (objc < 2)
    {
        return Error(interp, "No command.");
    }
    return DispatchWord(interp, Tcl_GetString(objv[1]), objc - 2, objv + 2);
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

/// why "delete" left the object, or the object inside it, alone
void PrintDeleteRefused(nRoot* obj, nRoot* why, const char* reason)
{
    nKernelServer* ks = nKernelServer::Instance();
    const nString name = obj->GetFullName();
    if (why == obj)
    {
        ks->Print("delete: '%s' %s and is not deleted!\n", name.Get(), reason);
    }
    else
    {
        ks->Print("delete: '%s' holds '%s', which %s; not deleted!\n", name.Get(), why->GetFullName().Get(), reason);
    }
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
    // what runs this script must outlive it, and the kernel's own servers
    // and variables the kernel; the refusal is no script error, so a
    // running load goes on
    nRoot* inUse = obj->FindInUse();
    if (inUse)
    {
        if (nRoot::InUse* deferring = obj->FindDeferringUse())
        {
            // a widget command closing its own window: gone once the
            // dispatch that runs it has returned
            deferring->ReleaseAtEnd(obj);
            return TCL_OK;
        }
        PrintDeleteRefused(obj, inUse, "is running a script or a load");
        return TCL_OK;
    }
    nRoot* kept = ks->FindKernelObject(obj);
    if (kept)
    {
        PrintDeleteRefused(obj, kept, "belongs to the kernel");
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
    const bool ok = Invoke(interp, target, cmd, objc - 2, objv + 2, "signal", name.Get());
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
        return CmdError(interp, "Broken input args", target, "command/signal", name.Get());
    }
    nSignalServer* signalServer = nSignalServer::InstanceOrNull();
    if (!signalServer)
    {
        proto->RelCmd(cmd);
        return CmdError(interp, "Signal server not available", target, "command/signal", name.Get());
    }
    cmd->Rewind();
    if (!signalServer->PostCmd(delay, target, cmd))
    {
        proto->RelCmd(cmd);
        return CmdError(interp, "Post error", target, "command/signal", name.Get());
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
        {"puts", PutsCmd}, {"new", NewCmd},       {"delete", DeleteCmd}, {"sel", SelCmd},
        {"psel", PselCmd}, {"get", GetCmd},       {"exit", ExitCmd},     {"dir", DirCmd},
        {"exists", ExistsCmd}, {"emit", EmitCmd}, {"post", PostCmd},     {"source", SourceCmd},
    };
    for (const Entry& e : entries)
    {
        Tcl_CreateObjCommand(interp, e.name, e.proc, server, nullptr);
    }
    WordResolver* resolver = new WordResolver;
    resolver->unknownCmd = Tcl_CreateObjCommand(interp, "unknown", UnknownCmd, resolver, UnknownDeleted);
    Tcl_SetAssocData(interp, ResolverKey, ResolverDataDeleted, resolver);
    Tcl_AddInterpResolvers(interp, ResolverKey, ResolveObjectWord, nullptr, nullptr);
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
