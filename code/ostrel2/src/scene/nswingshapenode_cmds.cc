//------------------------------------------------------------------------------
//  Script commands of nSwingShapeNode and its persisted form. Angles are in
//  degrees on the script side; a swing time not greater than 0 is refused
//  with a message.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "mathlib/nmath.h"
#include "scene/nswingshapenode.h"

namespace
{
nSwingShapeNode* Self(nObject* obj)
{
    return static_cast<nSwingShapeNode*>(obj);
}

void n_setswingangle(nObject* self, nCmd* cmd)
{
    Self(self)->SetSwingAngle(n_deg2rad(cmd->In()->GetF()));
}

void n_getswingangle(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(n_rad2deg(Self(self)->GetSwingAngle()));
}

void n_setswingtime(nObject* self, nCmd* cmd)
{
    const float t = cmd->In()->GetF();
    // the period divides the phase: 0 would turn every vertex into NaN
    if (!(t > 0.0f))
    {
        n_log_print("*** setswingtime: %g s on '%s' is no period, it must be greater than 0; time unchanged\n",
                    double(t), Self(self)->GetFullName().Get());
        return;
    }
    Self(self)->SetSwingTime(t);
}

void n_getswingtime(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetSwingTime());
}
}

void n_initcmds_nSwingShapeNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setswingangle_f", N_FOURCC('S', 'S', 'W', 'A'), n_setswingangle);
    cl->AddCmd("f_getswingangle_v", N_FOURCC('G', 'S', 'W', 'A'), n_getswingangle);
    cl->AddCmd("v_setswingtime_f", N_FOURCC('S', 'S', 'W', 'T'), n_setswingtime);
    cl->AddCmd("f_getswingtime_v", N_FOURCC('G', 'S', 'W', 'T'), n_getswingtime);
    cl->EndCmds();
}

bool nSwingShapeNode::SaveCmds(nPersistServer* ps)
{
    if (!nShapeNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'W', 'A'));
    cmd->In()->SetF(n_rad2deg(this->swingAngle));
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'W', 'T'));
    cmd->In()->SetF(this->swingTime);
    ps->PutCmd(cmd);
    return true;
}
