//------------------------------------------------------------------------------
//  Script commands of nFileServer2.
//------------------------------------------------------------------------------
#include "file/nfilenode.h"
#include "file/nfileserver2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
// The cast is unchecked. It holds because these handlers are only registered on the class passed
// to n_initcmds_nFileServer2, so self is an nFileServer2 or a class derived from it.
nFileServer2* Self(nObject* obj)
{
    return static_cast<nFileServer2*>(obj);
}

void n_setassign(nObject* self, nCmd* cmd)
{
    // Arguments are popped in the order the prototype lists them, so the name must be read before
    // the path.
    const char* name = cmd->In()->GetS();
    const char* path = cmd->In()->GetS();
    Self(self)->SetAssign(name, path);
}

void n_getassign(nObject* self, nCmd* cmd)
{
    // The local nString keeps the returned path alive while SetS reads its characters.
    nString path = Self(self)->GetAssign(cmd->In()->GetS());
    cmd->Out()->SetS(path.Get());
}

void n_manglepath(nObject* self, nCmd* cmd)
{
    nString path = Self(self)->ManglePath(cmd->In()->GetS());
    cmd->Out()->SetS(path.Get());
}

void n_fileexists(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->FileExists(cmd->In()->GetS()));
}

void n_createfilenode(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetO(Self(self)->CreateFileNode(cmd->In()->GetS()));
}

void n_copyfile(nObject* self, nCmd* cmd)
{
    const char* from = cmd->In()->GetS();
    const char* to = cmd->In()->GetS();
    cmd->Out()->SetB(Self(self)->CopyFile(from, to));
}

void n_deletefile(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->DeleteFile(cmd->In()->GetS()));
}
}

// In each prototype, the letter before the name matches the Out setter the handler uses (v none, s
// SetS, b SetB, o SetO). Each letter after the name stands for one GetS the handler pops, in that
// order.
void n_initcmds_nFileServer2(nClass* cl)
{
    // All commands must be added between BeginCmds and EndCmds.
    cl->BeginCmds();
    cl->AddCmd("v_setassign_ss", N_FOURCC('S', 'A', 'S', 'S'), n_setassign);
    cl->AddCmd("s_getassign_s", N_FOURCC('G', 'A', 'S', 'S'), n_getassign);
    cl->AddCmd("s_manglepath_s", N_FOURCC('M', 'N', 'G', 'P'), n_manglepath);
    cl->AddCmd("b_fileexists_s", N_FOURCC('F', 'L', 'E', 'X'), n_fileexists);
    cl->AddCmd("o_createfilenode_s", N_FOURCC('C', 'F', 'L', 'N'), n_createfilenode);
    cl->AddCmd("b_copyfile_ss", N_FOURCC('C', 'P', 'F', 'L'), n_copyfile);
    cl->AddCmd("b_deletefile_s", N_FOURCC('D', 'L', 'F', 'L'), n_deletefile);
    cl->EndCmds();
}
