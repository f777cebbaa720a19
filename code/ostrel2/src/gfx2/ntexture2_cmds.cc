//------------------------------------------------------------------------------
//  Script commands of nTexture2.
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"

namespace
{
/// saves the texture as a JPG file; the result of SaveTextureToFile()
void n_savetexturetofile(nObject* self, nCmd* cmd)
{
    nTexture2* texture = static_cast<nTexture2*>(self);
    const char* name = cmd->In()->GetS();
    cmd->Out()->SetB(texture->SaveTextureToFile(nString(name ? name : ""), nTexture2::JPG));
}
}

void n_initcmds_nTexture2(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("b_savetexturetofile_s", N_FOURCC('S', 'T', 'T', 'F'), n_savetexturetofile);
    cl->EndCmds();
}
