//------------------------------------------------------------------------------
//  Script commands of nFileNode.
//------------------------------------------------------------------------------
#include "file/nfilenode.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
nFileNode* Self(nObject* obj)
{
    // Unchecked cast: these handlers are registered only on nFileNode, so self is always one.
    return static_cast<nFileNode*>(obj);
}

void n_open(nObject* self, nCmd* cmd)
{
    // The arguments are read in prototype order, file name first and access mode second.
    const char* filename = cmd->In()->GetS();
    const char* mode = cmd->In()->GetS();
    cmd->Out()->SetB(Self(self)->Open(filename, mode));
}

void n_close(nObject* self, nCmd*)
{
    // Closing a node that is not open asserts inside Close().
    Self(self)->Close();
}

void n_isopen(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->IsOpen());
}

void n_puts(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->PutS(cmd->In()->GetS()));
}
}

void n_initcmds_nFileNode(nClass* cl)
{
    cl->BeginCmds();
    // Each prototype gives the result type, the command name and the argument types, matching what
    // its handler reads and writes; each command also gets its own four-character id.
    cl->AddCmd("b_open_ss", N_FOURCC('O', 'P', 'E', 'N'), n_open);
    cl->AddCmd("v_close_v", N_FOURCC('C', 'L', 'O', 'S'), n_close);
    cl->AddCmd("b_isopen_v", N_FOURCC('I', 'S', 'O', 'P'), n_isopen);
    cl->AddCmd("b_puts_s", N_FOURCC('P', 'U', 'T', 'S'), n_puts);
    cl->EndCmds();
}
