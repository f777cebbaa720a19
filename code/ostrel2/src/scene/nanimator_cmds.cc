//------------------------------------------------------------------------------
//  Script commands of nAnimator and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nanimator.h"

namespace
{
nAnimator* Self(nObject* obj)
{
    return static_cast<nAnimator*>(obj);
}

void n_setchannel(nObject* self, nCmd* cmd)
{
    // The script string goes straight to SetChannel, which asserts that it is not null.
    Self(self)->SetChannel(cmd->In()->GetS());
}

void n_getchannel(nObject* self, nCmd* cmd)
{
    // The answer is null when the channel has no valid handle.
    cmd->Out()->SetS(Self(self)->GetChannel());
}

void n_setlooptype(nObject* self, nCmd* cmd)
{
    Self(self)->SetLoopType(nAnimLoopType::FromString(cmd->In()->GetS()));
}

void n_getlooptype(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(nAnimLoopType::ToString(Self(self)->GetLoopType()));
}
}

void n_initcmds_nAnimator(nClass* cl)
{
    cl->BeginCmds();
    // SaveCmds writes SCHN and SLPT, so a saved animator replays through n_setchannel and
    // n_setlooptype.
    cl->AddCmd("v_setchannel_s", N_FOURCC('S', 'C', 'H', 'N'), n_setchannel);
    cl->AddCmd("s_getchannel_v", N_FOURCC('G', 'C', 'H', 'N'), n_getchannel);
    cl->AddCmd("v_setlooptype_s", N_FOURCC('S', 'L', 'P', 'T'), n_setlooptype);
    cl->AddCmd("s_getlooptype_v", N_FOURCC('G', 'L', 'P', 'T'), n_getlooptype);
    cl->EndCmds();
}

bool nAnimator::SaveCmds(nPersistServer* ps)
{
    // The scene node's own commands are written first, and a failure there stops the save.
    if (!nSceneNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    const char* channel = this->GetChannel();
    // The channel is written only when it has a valid handle, while the loop type is always
    // written.
    if (channel)
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'C', 'H', 'N'));
        cmd->In()->SetS(channel);
        ps->PutCmd(cmd);
    }
    cmd = ps->GetCmd(this, N_FOURCC('S', 'L', 'P', 'T'));
    cmd->In()->SetS(nAnimLoopType::ToString(this->GetLoopType()));
    ps->PutCmd(cmd);
    return true;
}
