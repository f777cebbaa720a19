//------------------------------------------------------------------------------
//  Script commands of nOpkFileServer.
//------------------------------------------------------------------------------
#include "file/nopkfileserver.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
void n_parsedirectory(nObject* self, nCmd* cmd)
{
    // The arguments are popped in the prototype's order, directory first and then extension, and
    // copied into nString for ParseDirectory.
    const nString dirName = cmd->In()->GetS();
    const nString extension = cmd->In()->GetS();
    cmd->Out()->SetI(static_cast<nOpkFileServer*>(self)->ParseDirectory(dirName, extension));
}
}

void n_initcmds_nOpkFileServer(nClass* cl)
{
    cl->BeginCmds();
    // The result is the number of archives mounted, returned through SetI.
    cl->AddCmd("i_parsedirectory_ss", N_FOURCC('P', 'R', 'S', 'D'), n_parsedirectory);
    cl->EndCmds();
}
