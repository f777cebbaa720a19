//------------------------------------------------------------------------------
//  Script commands of nTransformCurveAnimator and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/ntransformcurveanimator.h"

namespace
{
// This is an unchecked cast. These handlers are registered only on this class's nClass, so every
// self passed in is expected to be an nTransformCurveAnimator.
nTransformCurveAnimator* Self(nObject* obj)
{
    return static_cast<nTransformCurveAnimator*>(obj);
}

void n_setanimation(nObject* self, nCmd* cmd)
{
    // Only the name is stored; loading waits for LoadResources or the next Animate.
    Self(self)->SetAnimation(cmd->In()->GetS());
}

void n_getanimation(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetAnimation());
}

void n_setanimationgroup(nObject* self, nCmd* cmd)
{
    // The group is not range-checked here. Animate checks it against the loaded animation on each
    // frame and logs when it does not fit.
    Self(self)->SetAnimationGroup(cmd->In()->GetI());
}

void n_getanimationgroup(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetAnimationGroup());
}
}

void n_initcmds_nTransformCurveAnimator(nClass* cl)
{
    cl->BeginCmds();
    // Each prototype string reads as output type, name and input types (v void, s string, i int).
    // The fourcc is the id that SaveCmds uses to write the same command.
    cl->AddCmd("v_setanimation_s", N_FOURCC('S', 'A', 'N', 'I'), n_setanimation);
    cl->AddCmd("s_getanimation_v", N_FOURCC('G', 'A', 'N', 'I'), n_getanimation);
    cl->AddCmd("v_setanimationgroup_i", N_FOURCC('S', 'A', 'G', 'R'), n_setanimationgroup);
    cl->AddCmd("i_getanimationgroup_v", N_FOURCC('G', 'A', 'G', 'R'), n_getanimationgroup);
    cl->EndCmds();
}

bool nTransformCurveAnimator::SaveCmds(nPersistServer* ps)
{
    // Base class commands are written first, so on reading they run before these.
    if (!nAnimator::SaveCmds(ps))
    {
        return false;
    }
    // Both commands are always written, even for an empty name or group 0, so a reloaded object
    // gets exactly these values.
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'A', 'N', 'I'));
    cmd->In()->SetS(this->GetAnimation());
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'A', 'G', 'R'));
    cmd->In()->SetI(this->GetAnimationGroup());
    ps->PutCmd(cmd);
    return true;
}
