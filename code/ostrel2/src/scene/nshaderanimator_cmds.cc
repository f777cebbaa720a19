//------------------------------------------------------------------------------
//  Script commands of nShaderAnimator and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nshaderanimator.h"

namespace
{
// The cast relies on the kernel calling these commands only on nShaderAnimator objects.
nShaderAnimator* Self(nObject* obj)
{
    return static_cast<nShaderAnimator*>(obj);
}

void n_setparamname(nObject* self, nCmd* cmd)
{
    Self(self)->SetParamName(cmd->In()->GetS());
}

void n_getparamname(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetParamName());
}
}

// Registers the get and set commands under their four-character codes.
void n_initcmds_nShaderAnimator(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setparamname_s", N_FOURCC('S', 'P', 'N', 'M'), n_setparamname);
    cl->AddCmd("s_getparamname_v", N_FOURCC('G', 'P', 'N', 'M'), n_getparamname);
    // an older name of the same command; files are saved with setparamname
    cl->AddCmd("v_setvectorname_s", N_FOURCC('S', 'V', 'C', 'N'), n_setparamname);
    cl->EndCmds();
}

// The base animator state is written first, and a failure there stops the save. The parameter name
// is written with the SPNM command only when one is set, so loading never passes a null name.
bool nShaderAnimator::SaveCmds(nPersistServer* ps)
{
    if (!nAnimator::SaveCmds(ps))
    {
        return false;
    }
    const char* name = this->GetParamName();
    if (name)
    {
        nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'P', 'N', 'M'));
        cmd->In()->SetS(name);
        ps->PutCmd(cmd);
    }
    return true;
}
