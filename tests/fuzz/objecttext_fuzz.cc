//------------------------------------------------------------------------------
//  Tcl object files ("o2"): the bytes as a file loaded through the persist
//  server, which reads the head, picks the loader and runs the file with a
//  new object as the working object.
//
//  The interpreter keeps only the engine's commands (object files use
//  nothing else), and the fuzz input may not reach the disk or the
//  kernel's servers: commands that write, copy or delete files or change
//  assigns are refused, "new" makes only plain objects, and "delete" stays
//  off /sys except where the engine refuses by itself (the kernel's
//  objects, what holds them, the script server running the load). Heads naming a server class are skipped. nEnv values
//  are only set and read as strings: another type than the value's stops
//  the program by design.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "file/nfileserver2.h"
#include "kernel/nenv.h"
#include "kernel/npersistserver.h"
#include "script/nbinscriptserver.h"
#include "script/ntclcmds.h"
#include "script/ntclserver.h"

#include <tcl.h>

#include <cstring>

N_DECLARE_CLASS(nTclServer)
N_DECLARE_CLASS(nBinScriptServer)

namespace
{
Tcl_CmdInfo engineUnknown;
Tcl_CmdInfo engineNew;
Tcl_CmdInfo engineDelete;

int Refuse(Tcl_Interp* interp)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj("refused while fuzzing", -1));
    return TCL_ERROR;
}

int UnknownCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    // a renamed script server would make the persist server create a new,
    // unrestricted interpreter; nEnv values stay strings, since a setter or
    // getter of another type than the value's stops the program by design
    static const char* const refused[] = {"save",     "saveas",         "setassign", "copyfile", "deletefile",
                                          "createfilenode", "open",     "puts",      "setname",  "parsedirectory",
                                          "waitdeltat", "seti",         "setf",      "setb",     "seto",
                                          "setf4",    "geti",           "getf",      "getb",     "geto",
                                          "getf4"};
    if (objc >= 2)
    {
        nString path;
        nString name;
        nTclCmds::SplitWord(Tcl_GetString(objv[1]), path, name);
        for (const char* r : refused)
        {
            if (name == r)
            {
                return Refuse(interp);
            }
        }
        if (name == "gets")
        {
            nKernelServer* ks = nKernelServer::Instance();
            nObject* target = path.IsEmpty() ? nScriptServer::GetCurrentLoadObject() : ks->Lookup(path.Get());
            if (!target && path.IsEmpty())
            {
                target = ks->GetCwd();
            }
            if (target && target->IsA("nenv") && static_cast<nEnv*>(target)->GetType() != nArg::String)
            {
                return Refuse(interp);
            }
        }
    }
    return engineUnknown.objProc(engineUnknown.objClientData, interp, objc, objv);
}

int NewCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc == 3 && strcmp(Tcl_GetString(objv[1]), "nroot") != 0 && strcmp(Tcl_GetString(objv[1]), "nenv") != 0)
    {
        return Refuse(interp);
    }
    return engineNew.objProc(engineNew.objClientData, interp, objc, objv);
}

int DeleteCmd(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[])
{
    if (objc == 2)
    {
        nKernelServer* ks = nKernelServer::Instance();
        nRoot* obj = ks->Lookup(Tcl_GetString(objv[1]));
        nRoot* sys = ks->Lookup("/sys");
        // the engine refuses to delete its kernel's objects, what holds
        // them and the script server running the load
        const bool mayDelete =
            obj && (obj == ks->Lookup("/sys/servers/script") || ks->FindKernelObject(obj) != nullptr);
        for (nRoot* up = obj; up && !mayDelete; up = up->GetParent())
        {
            // nor anything inside it
            if (up == sys)
            {
                return Refuse(interp);
            }
        }
    }
    return engineDelete.objProc(engineDelete.objClientData, interp, objc, objv);
}

nPersistServer* Setup()
{
    nKernelServer* ks = fuzzenv::Kernel();
    ks->AddModule("ntclserver", n_init_nTclServer, n_new_nTclServer);
    ks->AddModule("nbinscriptserver", n_init_nBinScriptServer, n_new_nBinScriptServer);
    nTclServer* tcl = static_cast<nTclServer*>(ks->New("ntclserver", "/sys/servers/script"));
    tcl->SetFailOnError(false);
    Tcl_Interp* interp = tcl->GetInterp();

    Tcl_MakeSafe(interp);
    static const char* const keep[] = {"puts", "unknown", "new", "delete", "sel", "psel", "get",
                                       "exit", "dir",     "exists", "emit", "post",  "source"};
    Tcl_Eval(interp, "info commands");
    Tcl_Obj* names = Tcl_GetObjResult(interp);
    Tcl_IncrRefCount(names);
    int numNames = 0;
    Tcl_Obj** nameObjs = nullptr;
    Tcl_ListObjGetElements(nullptr, names, &numNames, &nameObjs);
    for (int i = 0; i < numNames; i++)
    {
        const char* name = Tcl_GetString(nameObjs[i]);
        bool kept = false;
        for (const char* k : keep)
        {
            kept = kept || (0 == strcmp(name, k));
        }
        if (!kept)
        {
            Tcl_DeleteCommand(interp, name);
        }
    }
    Tcl_DecrRefCount(names);

    Tcl_GetCommandInfo(interp, "unknown", &engineUnknown);
    Tcl_GetCommandInfo(interp, "new", &engineNew);
    Tcl_GetCommandInfo(interp, "delete", &engineDelete);
    Tcl_CreateObjCommand(interp, "unknown", UnknownCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "new", NewCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "delete", DeleteCmd, nullptr, nullptr);

    nFileServer2::Instance()->SetAssign("home", fuzzenv::Home().c_str());
    fuzzenv::ResetTree();
    return ks->GetPersistServer();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static nPersistServer* ps = Setup();
    // a head naming a server class would make a second server, which the
    // servers refuse by assertion (as they do for "new")
    const std::string head(reinterpret_cast<const char*>(data), size < 256 ? size : 256);
    for (size_t at = head.find("$class:"); at != std::string::npos; at = head.find("$class:", at + 1))
    {
        if (head.substr(at, head.find('$', at + 1) - at).find("server") != std::string::npos)
        {
            return 0;
        }
    }
    const std::string path = fuzzenv::WriteInput("input.o2", data, size);
    ps->LoadObject(path.c_str(), "/loaded");
    fuzzenv::ResetTree();
    return 0;
}
