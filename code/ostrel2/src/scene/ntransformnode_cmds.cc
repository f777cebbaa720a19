//------------------------------------------------------------------------------
//  Script commands of nTransformNode and its persisted form. Scripts give
//  euler angles in degrees; the node keeps radians.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "mathlib/nmath.h"
#include "scene/ntransformnode.h"

namespace
{
using namespace nCmdArgs;

// This is an unchecked cast. The handlers are registered only on nTransformNode's class, so self
// is expected to be one.
nTransformNode* Self(nObject* obj)
{
    return static_cast<nTransformNode*>(obj);
}

void n_setactive(nObject* self, nCmd* cmd)
{
    // Only the Active flag changes; LockViewer keeps its value.
    Self(self)->SetActive(cmd->In()->GetB());
}

void n_getactive(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetActive());
}

void n_setlockviewer(nObject* self, nCmd* cmd)
{
    Self(self)->SetLockViewer(cmd->In()->GetB());
}

void n_getlockviewer(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetLockViewer());
}

void n_setposition(nObject* self, nCmd* cmd)
{
    // InVector3 reads three floats in x, y, z order, matching the fff of v_setposition_fff.
    Self(self)->SetPosition(InVector3(cmd));
}

void n_setposx(nObject* self, nCmd* cmd)
{
    // This is a read-modify-write that changes one component and keeps the others. For example,
    // position (1, 2, 3) followed by setposx 5 gives (5, 2, 3). The y and z variants below work
    // the same way.
    vector3 v = Self(self)->GetPosition();
    v.x = cmd->In()->GetF();
    Self(self)->SetPosition(v);
}

void n_setposy(nObject* self, nCmd* cmd)
{
    vector3 v = Self(self)->GetPosition();
    v.y = cmd->In()->GetF();
    Self(self)->SetPosition(v);
}

void n_setposz(nObject* self, nCmd* cmd)
{
    vector3 v = Self(self)->GetPosition();
    v.z = cmd->In()->GetF();
    Self(self)->SetPosition(v);
}

void n_getposition(nObject* self, nCmd* cmd)
{
    OutVector3(cmd, Self(self)->GetPosition());
}

void n_seteuler(nObject* self, nCmd* cmd)
{
    // Each axis is converted from degrees to radians on its own, so 90 is stored as about 1.5708.
    const vector3 deg = InVector3(cmd);
    Self(self)->SetEuler(vector3(n_deg2rad(deg.x), n_deg2rad(deg.y), n_deg2rad(deg.z)));
}

void n_seteulerx(nObject* self, nCmd* cmd)
{
    // The stored angles are already in radians. Only the new x value is converted, and y and z
    // keep their stored values.
    vector3 v = Self(self)->GetEuler();
    v.x = n_deg2rad(cmd->In()->GetF());
    Self(self)->SetEuler(v);
}

void n_seteulery(nObject* self, nCmd* cmd)
{
    vector3 v = Self(self)->GetEuler();
    v.y = n_deg2rad(cmd->In()->GetF());
    Self(self)->SetEuler(v);
}

void n_seteulerz(nObject* self, nCmd* cmd)
{
    vector3 v = Self(self)->GetEuler();
    v.z = n_deg2rad(cmd->In()->GetF());
    Self(self)->SetEuler(v);
}

void n_geteuler(nObject* self, nCmd* cmd)
{
    // Converting back to degrees means seteuler 90 0 0 followed by geteuler gives 90 0 0, up to
    // float rounding.
    const vector3& rad = Self(self)->GetEuler();
    OutVector3(cmd, vector3(n_rad2deg(rad.x), n_rad2deg(rad.y), n_rad2deg(rad.z)));
}

void n_setquat(nObject* self, nCmd* cmd)
{
    // The quaternion goes through unchanged, with no normalization or unit conversion here.
    Self(self)->SetQuat(InQuaternion(cmd));
}

void n_getquat(nObject* self, nCmd* cmd)
{
    OutQuaternion(cmd, Self(self)->GetQuat());
}

void n_setscale(nObject* self, nCmd* cmd)
{
    Self(self)->SetScale(InVector3(cmd));
}

void n_getscale(nObject* self, nCmd* cmd)
{
    OutVector3(cmd, Self(self)->GetScale());
}

// Pivots are passed through as given; HasScalePivot and HasRotatePivot report whether the node has
// one.
void n_setscalepivot(nObject* self, nCmd* cmd)
{
    Self(self)->SetScalePivot(InVector3(cmd));
}

void n_getscalepivot(nObject* self, nCmd* cmd)
{
    OutVector3(cmd, Self(self)->GetScalePivot());
}

void n_setrotatepivot(nObject* self, nCmd* cmd)
{
    Self(self)->SetRotatePivot(InVector3(cmd));
}

void n_getrotatepivot(nObject* self, nCmd* cmd)
{
    OutVector3(cmd, Self(self)->GetRotatePivot());
}

void n_hasscalepivot(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->HasScalePivot());
}

void n_hasrotatepivot(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->HasRotatePivot());
}

// This writes one persisted command whose arguments are the three floats of v in x, y, z order.
void SaveVector3(nPersistServer* ps, nObject* obj, nFourCC id, const vector3& v)
{
    nCmd* cmd = ps->GetCmd(obj, id);
    PutVector3(cmd, v);
    ps->PutCmd(cmd);
}

// The comparison is exact, so a value like 0.0001 counts as non-zero and is saved.
bool IsZero(const vector3& v)
{
    return (0.0f == v.x) && (0.0f == v.y) && (0.0f == v.z);
}
}

// Each prototype string reads as output types, name and input types (b bool, f float, v void). The
// fourcc ids are what SaveCmds writes, so both must stay in step.
void n_initcmds_nTransformNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setactive_b", N_FOURCC('S', 'A', 'C', 'T'), n_setactive);
    cl->AddCmd("b_getactive_v", N_FOURCC('G', 'A', 'C', 'T'), n_getactive);
    cl->AddCmd("v_setlockviewer_b", N_FOURCC('S', 'L', 'K', 'V'), n_setlockviewer);
    cl->AddCmd("b_getlockviewer_v", N_FOURCC('G', 'L', 'K', 'V'), n_getlockviewer);
    cl->AddCmd("v_setposition_fff", N_FOURCC('S', 'P', 'O', 'S'), n_setposition);
    cl->AddCmd("v_setposx_f", N_FOURCC('S', 'P', 'O', 'X'), n_setposx);
    cl->AddCmd("v_setposy_f", N_FOURCC('S', 'P', 'O', 'Y'), n_setposy);
    cl->AddCmd("v_setposz_f", N_FOURCC('S', 'P', 'O', 'Z'), n_setposz);
    cl->AddCmd("fff_getposition_v", N_FOURCC('G', 'P', 'O', 'S'), n_getposition);
    cl->AddCmd("v_seteuler_fff", N_FOURCC('S', 'E', 'U', 'L'), n_seteuler);
    cl->AddCmd("v_seteulerx_f", N_FOURCC('S', 'E', 'U', 'X'), n_seteulerx);
    cl->AddCmd("v_seteulery_f", N_FOURCC('S', 'E', 'U', 'Y'), n_seteulery);
    cl->AddCmd("v_seteulerz_f", N_FOURCC('S', 'E', 'U', 'Z'), n_seteulerz);
    cl->AddCmd("fff_geteuler_v", N_FOURCC('G', 'E', 'U', 'L'), n_geteuler);
    cl->AddCmd("v_setquat_ffff", N_FOURCC('S', 'Q', 'U', 'T'), n_setquat);
    cl->AddCmd("ffff_getquat_v", N_FOURCC('G', 'Q', 'U', 'T'), n_getquat);
    cl->AddCmd("v_setscale_fff", N_FOURCC('S', 'S', 'C', 'L'), n_setscale);
    cl->AddCmd("fff_getscale_v", N_FOURCC('G', 'S', 'C', 'L'), n_getscale);
    cl->AddCmd("v_setscalepivot_fff", N_FOURCC('S', 'S', 'C', 'P'), n_setscalepivot);
    cl->AddCmd("fff_getscalepivot_v", N_FOURCC('G', 'S', 'C', 'P'), n_getscalepivot);
    cl->AddCmd("v_setrotatepivot_fff", N_FOURCC('S', 'R', 'T', 'P'), n_setrotatepivot);
    cl->AddCmd("fff_getrotatepivot_v", N_FOURCC('G', 'R', 'T', 'P'), n_getrotatepivot);
    cl->AddCmd("b_hasscalepivot_v", N_FOURCC('H', 'S', 'C', 'P'), n_hasscalepivot);
    cl->AddCmd("b_hasrotatepivot_v", N_FOURCC('H', 'R', 'T', 'P'), n_hasrotatepivot);
    cl->EndCmds();
}

bool nTransformNode::SaveCmds(nPersistServer* ps)
{
    // Base node commands are written first, so they are replayed before the transform values.
    if (!nSceneNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd;
    // Only states that differ from the defaults are written. The constructor sets Active, so only
    // an inactive node writes setactive false, and LockViewer is written only when set. A reloaded
    // node therefore depends on those defaults.
    if (!this->GetActive())
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'A', 'C', 'T'));
        cmd->In()->SetB(false);
        ps->PutCmd(cmd);
    }
    if (this->GetLockViewer())
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'L', 'K', 'V'));
        cmd->In()->SetB(true);
        ps->PutCmd(cmd);
    }
    // A position of exactly (0, 0, 0) is left out.
    if (!IsZero(this->GetPosition()))
    {
        SaveVector3(ps, this, N_FOURCC('S', 'P', 'O', 'S'), this->GetPosition());
    }
    // Rotation is saved in whichever form the transform currently uses. Euler angles are converted
    // to degrees to match what seteuler expects; otherwise the quaternion is written unless it is
    // exactly (0, 0, 0, 1).
    if (this->transform.IsUsingEuler())
    {
        const vector3& rad = this->GetEuler();
        if (!IsZero(rad))
        {
            SaveVector3(ps, this, N_FOURCC('S', 'E', 'U', 'L'),
                       vector3(n_rad2deg(rad.x), n_rad2deg(rad.y), n_rad2deg(rad.z)));
        }
    }
    else
    {
        const quaternion& q = this->GetQuat();
        if ((0.0f != q.x) || (0.0f != q.y) || (0.0f != q.z) || (1.0f != q.w))
        {
            cmd = ps->GetCmd(this, N_FOURCC('S', 'Q', 'U', 'T'));
            nCmdArgs::PutQuaternion(cmd, q);
            ps->PutCmd(cmd);
        }
    }
    const vector3& scale = this->GetScale();
    // Scale is left out only when it is exactly (1, 1, 1). For example, (1, 1, 2) is saved.
    if ((1.0f != scale.x) || (1.0f != scale.y) || (1.0f != scale.z))
    {
        SaveVector3(ps, this, N_FOURCC('S', 'S', 'C', 'L'), scale);
    }
    // A pivot is written only when the node has one and it is not exactly zero, so a pivot set to
    // (0, 0, 0) is not restored on reload.
    if (this->HasRotatePivot() && !IsZero(this->GetRotatePivot()))
    {
        SaveVector3(ps, this, N_FOURCC('S', 'R', 'T', 'P'), this->GetRotatePivot());
    }
    if (this->HasScalePivot() && !IsZero(this->GetScalePivot()))
    {
        SaveVector3(ps, this, N_FOURCC('S', 'S', 'C', 'P'), this->GetScalePivot());
    }
    return true;
}
