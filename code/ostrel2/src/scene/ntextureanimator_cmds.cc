//------------------------------------------------------------------------------
//  Script commands of nTextureAnimator and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/ntextureanimator.h"

namespace
{
nTextureAnimator* Self(nObject* obj)
{
    return static_cast<nTextureAnimator*>(obj);
}

void n_addtexture(nObject* self, nCmd* cmd)
{
    // The string from the command goes straight to AddTexture, which logs and keeps the entry when
    // no texture can be made.
    Self(self)->AddTexture(cmd->In()->GetS());
}

void n_setshaderparam(nObject* self, nCmd* cmd)
{
    Self(self)->SetShaderParam(cmd->In()->GetS());
}
}

void n_initcmds_nTextureAnimator(nClass* cl)
{
    // The FourCCs registered here are the ones SaveCmds writes, so saved objects replay through
    // these two commands.
    cl->BeginCmds();
    cl->AddCmd("v_addtexture_s", N_FOURCC('A', 'T', 'E', 'X'), n_addtexture);
    cl->AddCmd("v_setshaderparam_s", N_FOURCC('S', 'H', 'A', 'D'), n_setshaderparam);
    cl->EndCmds();
}

bool nTextureAnimator::SaveCmds(nPersistServer* ps)
{
    if (!nAnimator::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    // One addtexture command per entry, in list order, including entries whose texture failed, so
    // a reload rebuilds the same indices.
    for (int i = 0; i < this->GetNumTextures(); i++)
    {
        cmd = ps->GetCmd(this, N_FOURCC('A', 'T', 'E', 'X'));
        cmd->In()->SetS(this->GetTextureNameAt(i));
        ps->PutCmd(cmd);
    }
    // without a parameter there is nothing a reload could take
    const char* param = this->GetShaderParam();
    if (param)
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'H', 'A', 'D'));
        cmd->In()->SetS(param);
        ps->PutCmd(cmd);
    }
    return true;
}
