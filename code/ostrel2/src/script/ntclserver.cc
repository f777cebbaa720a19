//------------------------------------------------------------------------------
//  nTclServer: interpreter, script runs and the Tcl object file writer.
//------------------------------------------------------------------------------
#include "script/ntclserver.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "script/ntclcmds.h"

#include <tcl.h>

#include <cstdio>
#include <mutex>
#include <vector>

N_IMPLEMENT_CLASS(nTclServer, "nscriptserver")

namespace
{
// Shared by every server in the process, so Tcl_FindExecutable runs once even when several servers
// are built.
std::once_flag tclLibraryInit;

/// a "return" at the top level of a file ends the file the way Tcl's own
/// file evaluation does: one level of the return is used up here
int FinishReturn(Tcl_Interp* interp, int code)
{
    // The return options are a dict. The reference is held while its -level entry is rewritten and
    // dropped at the end.
    Tcl_Obj* options = Tcl_GetReturnOptions(interp, code);
    Tcl_IncrRefCount(options);
    Tcl_Obj* levelKey = Tcl_NewStringObj("-level", -1);
    Tcl_IncrRefCount(levelKey);
    Tcl_Obj* levelObj = nullptr;
    // A missing -level entry counts as 1, so a bare return ends up with level 0.
    int level = 1;
    if (TCL_OK == Tcl_DictObjGet(nullptr, options, levelKey, &levelObj) && levelObj)
    {
        Tcl_GetIntFromObj(nullptr, levelObj, &level);
    }
    // A plain return has level 1, rewritten to 0, so Tcl_SetReturnOptions hands back its -code
    // (TCL_OK for a bare return) and the file simply finishes. A "return -level 2" becomes level 1
    // and still returns from the caller.
    Tcl_DictObjPut(nullptr, options, levelKey, Tcl_NewIntObj(level > 0 ? level - 1 : 0));
    code = Tcl_SetReturnOptions(interp, options);
    Tcl_DecrRefCount(levelKey);
    Tcl_DecrRefCount(options);
    return code;
}
}

nTclServer::nTclServer() : interp(nullptr), indentLevel(0), writeFailed(false)
{
    // Tcl finds its encodings through the executable's location once per
    // process, before the first interpreter
    std::call_once(tclLibraryInit, [] { Tcl_FindExecutable(nullptr); });
    this->interp = Tcl_CreateInterp();
    n_assert(this->interp);
    // Passes this server along with the interpreter, so the registered commands can reach the
    // server that owns them.
    nTclCmds::Register(this->interp, this);
}

nTclServer::~nTclServer()
{
    n_assert(this->interp);
    Tcl_DeleteInterp(this->interp);
    this->interp = nullptr;
}

//------------------------------------------------------------------------------
bool nTclServer::Run(const char* str, nString& result)
{
    n_assert(str);
    n_assert(this->interp);
    // deleting the interpreter while it evaluates aborts Tcl
    nRoot::InUse inUse(this);
    // A length of -1 evaluates up to the terminating NUL. TCL_EVAL_DIRECT evaluates the text
    // directly instead of compiling it first.
    const int code = Tcl_EvalEx(this->interp, str, -1, TCL_EVAL_DIRECT);
    // Copied before the code is checked, so the caller gets the script's value on success and the
    // error message on failure.
    result = Tcl_GetStringResult(this->interp);
    if (TCL_ERROR == code)
    {
        if (this->failOnError)
        {
            n_fatal_error("*** Tcl error '%s'\n", result.Get());
        }
        nKernelServer::Instance()->Print("*** Tcl error '%s'\n", result.Get());
        return false;
    }
    return true;
}

bool nTclServer::RunFunction(const char* funcName, nString& result)
{
    n_assert(funcName);
    // The name is evaluated as a whole script, so a string such as "foo 1 2" runs with its
    // arguments.
    return this->Run(funcName, result);
}

bool nTclServer::RunScript(const char* fileName, nString& result)
{
    n_assert(fileName);
    n_assert(this->interp);
    nRoot::InUse inUse(this);
    const int code = this->EvalFile(fileName);
    result = Tcl_GetStringResult(this->interp);
    if (TCL_ERROR == code)
    {
        const int line = Tcl_GetErrorLine(this->interp);
        if (this->failOnError)
        {
            n_fatal_error("*** Tcl error '%s' in file %s line %d.\n", result.Get(), fileName, line);
        }
        nKernelServer::Instance()->Print("*** Tcl error '%s' in file %s line %d.\n", result.Get(), fileName, line);
        return false;
    }
    return true;
}

int nTclServer::EvalFile(const char* fileName)
{
    n_assert(fileName);
    // The file object is released on both paths before any evaluation starts.
    nFile* file = nFileServer2::Instance()->NewFileObject();
    n_assert(file);
    std::vector<char> buffer;
    bool readAll = false;
    if (file->Open(fileName, "r"))
    {
        const int fileSize = file->GetSize();
        // The buffer is one byte longer than the file and zero-filled, so the text stays
        // NUL-terminated. The length given to Tcl_EvalEx is size - 1, so a 10-byte file gets an
        // 11-byte buffer and 10 bytes are evaluated.
        buffer.assign(size_t(fileSize) + 1, 0);
        // An empty file skips Read. bytesRead 0 then equals fileSize 0, so an empty script counts
        // as read and evaluates to nothing.
        const int bytesRead = (fileSize > 0) ? file->Read(buffer.data(), fileSize) : 0;
        file->Close();
        // a folder opens on Linux but reads nothing: it is no script
        readAll = (bytesRead == fileSize);
    }
    file->Release();
    if (!readAll)
    {
        if (this->failOnError)
        {
            n_fatal_error("Tcl_Eval(): could not open tcl script '%s'\n", fileName);
        }
        nString msg;
        msg.Format("Tcl_Eval(): could not open tcl script '%s'", fileName);
        // Sets a result and error line so that RunScript reports an unreadable file the same way
        // as a script error.
        Tcl_SetObjResult(this->interp, Tcl_NewStringObj(msg.Get(), -1));
        Tcl_SetErrorLine(this->interp, 0);
        return TCL_ERROR;
    }

    nRoot::InUse inUse(this);
    // Flags 0 let Tcl compile the file as usual, unlike Run. The buffer's trailing NUL is left out
    // of the length.
    int code = Tcl_EvalEx(this->interp, buffer.data(), int(buffer.size()) - 1, 0);
    if (TCL_RETURN == code)
    {
        code = FinishReturn(this->interp, code);
    }
    if (TCL_ERROR == code)
    {
        char info[256];
        // %.150s caps the file name, so the fixed text plus an int always fits in the 256-byte
        // buffer.
        snprintf(info, sizeof(info), "\n    (file \"%.150s\" line %d)", fileName, Tcl_GetErrorLine(this->interp));
        Tcl_AddErrorInfo(this->interp, info);
    }
    return code;
}

nString nTclServer::Prompt()
{
    // The prompt is the full name of the kernel's current working object followed by "> ".
    nString prompt = nKernelServer::Instance()->GetCwd()->GetFullName();
    prompt.Append("> ");
    return prompt;
}

//------------------------------------------------------------------------------
bool nTclServer::PutLine(nFile* file, const nString& text)
{
    // Writes one tab per indentLevel before the text. A failed PutS sets writeFailed, which stays
    // set until the next WriteBegin, so WriteEnd still reports it even when callers ignore the
    // return value.
    n_assert(file);
    nString line;
    for (int i = 0; i < this->indentLevel; i++)
    {
        line.Append("\t");
    }
    line.Append(text);
    line.Append("\n");
    if (!file->PutS(line))
    {
        this->writeFailed = true;
        return false;
    }
    return true;
}

nFile* nTclServer::WriteBegin(const char* fileName, nObject* obj)
{
    n_assert(fileName);
    n_assert(obj);
    this->writeFailed = false;
    this->indentLevel = 0;
    // When BeginSave gives no file, nothing is written and null is returned.
    nFile* file = this->BeginSave("nTclServer", fileName);
    if (!file)
    {
        return nullptr;
    }
    nString head;
    // The header names the parser and the root object's class, between two "# ---" lines.
    head.Format("# $parser:ntclserver$ $class:%s$", obj->GetClass()->GetName());
    this->PutLine(file, "# ---");
    this->PutLine(file, head);
    this->PutLine(file, "# ---");
    return file;
}

bool nTclServer::WriteSelChild(nFile* file, nRoot* obj, nRoot* owner)
{
    // Indents before writing, so the sel line and everything up to the matching WriteEndObject
    // sits one tab deeper than the line that made the object.
    this->indentLevel++;
    nString line("sel ");
    nTclCmds::AppendWord(line, owner->GetRelPath(obj).Get());
    return this->PutLine(file, line);
}

bool nTclServer::WriteBeginNewObject(nFile* file, nRoot* obj, nRoot* owner)
{
    n_assert(file && obj && owner);
    nString line("new ");
    line.Append(obj->GetClass()->GetName());
    line.Append(" ");
    nTclCmds::AppendWord(line, obj->GetName());
    const bool ok = this->PutLine(file, line);
    // ok is taken first so the sel line is written even if the new line failed. WriteSelChild
    // always runs, which keeps the indent balanced against WriteEndObject.
    return this->WriteSelChild(file, obj, owner) && ok;
}

bool nTclServer::WriteBeginNewObjectCmd(nFile* file, nRoot* obj, nRoot* owner, nCmd* cmd)
{
    n_assert(file && obj && owner && cmd);
    // The given command is written in place of a "new" line, then the child is selected as usual.
    const bool ok = this->WriteCmd(file, cmd);
    return this->WriteSelChild(file, obj, owner) && ok;
}

bool nTclServer::WriteBeginSelObject(nFile* file, nRoot* obj, nRoot* owner)
{
    n_assert(file && obj && owner);
    return this->WriteSelChild(file, obj, owner);
}

bool nTclServer::WriteCmd(nFile* file, nCmd* cmd)
{
    n_assert(file);
    n_assert(cmd);
    nCmdProto* proto = cmd->GetProto();
    nString line(".");
    line.Append(proto->GetName());
    // In-args follow the out-args in the command's argument list. With 1 out-arg and 2 in-args,
    // args 1 and 2 are written.
    const int first = cmd->GetNumOutArgs();
    const int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        nArg* arg = cmd->GetArg(first + i);
        line.Append(" ");
        switch (arg->GetType())
        {
        case nArg::Int:
            line.AppendInt(arg->GetI());
            break;
        case nArg::Float:
        {
            nString f;
            // Floats are always written with six decimals.
            f.Format("%.6f", arg->GetF());
            line.Append(f);
            break;
        }
        case nArg::String:
            nTclCmds::AppendQuoted(line, arg->GetS());
            break;
        case nArg::Bool:
            line.Append(arg->GetB() ? "true" : "false");
            break;
        case nArg::Object:
        {
            nObject* o = arg->GetO();
            // Only nroot objects have a path to write. Any other object, and null, is written as
            // the word null.
            if (o && o->IsA("nroot"))
            {
                nTclCmds::AppendWord(line, static_cast<nRoot*>(o)->GetFullName().Get());
            }
            else
            {
                line.Append("null");
            }
            break;
        }
        default:
            line.Append("???");
            break;
        }
    }
    return this->PutLine(file, line);
}

bool nTclServer::WriteEndObject(nFile* file, nRoot* obj, nRoot* owner)
{
    n_assert(file && obj && owner);
    // Clamped at 0 so an unmatched end never gives a negative indent. The path runs from obj back
    // to owner, selecting the owner again.
    this->indentLevel--;
    if (this->indentLevel < 0)
    {
        this->indentLevel = 0;
    }
    nString line("sel ");
    nTclCmds::AppendWord(line, obj->GetRelPath(owner).Get());
    return this->PutLine(file, line);
}

bool nTclServer::WriteEnd(nFile* file)
{
    n_assert(file);
    // Resets the indent so the footer starts at column 0. EndSave is told the save failed if any
    // line failed since WriteBegin.
    this->indentLevel = 0;
    this->PutLine(file, "# ---");
    this->PutLine(file, "# Eof");
    return this->EndSave("nTclServer", file, !this->writeFailed);
}
