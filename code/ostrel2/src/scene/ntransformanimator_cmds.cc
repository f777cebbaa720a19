//------------------------------------------------------------------------------
//  Script commands of nTransformAnimator and its persisted form. Scripts
//  give and get euler angles in degrees; the keys hold radians.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "mathlib/nmath.h"
#include "scene/ntransformanimator.h"

namespace
{
using namespace nCmdArgs;

nTransformAnimator* Self(nObject* obj)
{
    return static_cast<nTransformAnimator*>(obj);
}

// Example: a script euler key of (90, 0, 180) is stored as about (1.5708, 0, 3.1416) radians.
vector3 DegToRad(const vector3& v)
{
    return vector3(n_deg2rad(v.x), n_deg2rad(v.y), n_deg2rad(v.z));
}

vector3 RadToDeg(const vector3& v)
{
    return vector3(n_rad2deg(v.x), n_rad2deg(v.y), n_rad2deg(v.z));
}

/// whether a getter's index names a key; otherwise a message, and the
/// command answers zeros
template <class TYPE>
bool IsKeyIndex(nObject* self, const char* cmdName, const nAnimKeyArray<TYPE>& keys, int index)
{
    // An index equal to Size is already out of range: a 2-key array accepts only 0 and 1.
    if ((index < 0) || (index >= keys.Size()))
    {
        n_log_print("*** %s: no key %d on '%s', it has %d\n", cmdName, index, Self(self)->GetFullName().Get(),
                    keys.Size());
        return false;
    }
    return true;
}

void OutKey(nCmd* cmd, const nAnimKey<vector3>& key, bool inDegrees)
{
    // Only euler keys are converted back to degrees; position and scale go out as stored.
    const vector3 v = inDegrees ? RadToDeg(key.GetValue()) : key.GetValue();
    // Time comes first, then three components, matching the four floats the get…keyat commands
    // declare.
    cmd->Out()->SetF(key.GetTime());
    OutVector3(cmd, v);
}

void OutVectorKeyAt(nObject* self, nCmd* cmd, const char* cmdName, const nAnimKeyArray<vector3>& keys,
                    bool inDegrees)
{
    const int index = cmd->In()->GetI();
    // A bad index still fills all four results, so the script always gets the shape its command
    // declares.
    OutKey(cmd, IsKeyIndex(self, cmdName, keys, index) ? keys[index] : nAnimKey<vector3>(), inDegrees);
}

void n_addposkey(nObject* self, nCmd* cmd)
{
    const float time = cmd->In()->GetF();
    Self(self)->AddPosKey(time, InVector3(cmd));
}

void n_addeulerkey(nObject* self, nCmd* cmd)
{
    const float time = cmd->In()->GetF();
    // The conversion happens before storing, so every euler key in the array is in radians.
    Self(self)->AddEulerKey(time, DegToRad(InVector3(cmd)));
}

void n_addscalekey(nObject* self, nCmd* cmd)
{
    const float time = cmd->In()->GetF();
    Self(self)->AddScaleKey(time, InVector3(cmd));
}

void n_addquatkey(nObject* self, nCmd* cmd)
{
    const float time = cmd->In()->GetF();
    Self(self)->AddQuatKey(time, InQuaternion(cmd));
}

void n_getnumposkeys(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetPosKeys().Size());
}

void n_getnumeulerkeys(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetEulerKeys().Size());
}

void n_getnumscalekeys(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetScaleKeys().Size());
}

void n_getnumquatkeys(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetQuatKeys().Size());
}

void n_getposkeyat(nObject* self, nCmd* cmd)
{
    OutVectorKeyAt(self, cmd, "getposkeyat", Self(self)->GetPosKeys(), false);
}

void n_geteulerkeyat(nObject* self, nCmd* cmd)
{
    OutVectorKeyAt(self, cmd, "geteulerkeyat", Self(self)->GetEulerKeys(), true);
}

void n_getscalekeyat(nObject* self, nCmd* cmd)
{
    OutVectorKeyAt(self, cmd, "getscalekeyat", Self(self)->GetScaleKeys(), false);
}

/// time and all four components: the command declares five results
void n_getquatkeyat(nObject* self, nCmd* cmd)
{
    const nAnimKeyArray<quaternion>& keys = Self(self)->GetQuatKeys();
    const int index = cmd->In()->GetI();
    // The fallback is spelled out as time 0 and an all-zero quaternion, so every result slot is
    // filled with zero.
    const nAnimKey<quaternion> key = IsKeyIndex(self, "getquatkeyat", keys, index)
                                         ? keys[index]
                                         : nAnimKey<quaternion>(0.0f, quaternion(0.0f, 0.0f, 0.0f, 0.0f));
    cmd->Out()->SetF(key.GetTime());
    OutQuaternion(cmd, key.GetValue());
}

void PutVectorKeys(nPersistServer* ps, nObject* obj, nFourCC id, const nAnimKeyArray<vector3>& keys,
                   bool inDegrees)
{
    // One command is written per key, in array order, and a reload appends the keys in that same
    // order.
    for (int i = 0; i < keys.Size(); i++)
    {
        const vector3 v = inDegrees ? RadToDeg(keys[i].GetValue()) : keys[i].GetValue();
        nCmd* cmd = ps->GetCmd(obj, id);
        cmd->In()->SetF(keys[i].GetTime());
        PutVector3(cmd, v);
        ps->PutCmd(cmd);
    }
}
}

void n_initcmds_nTransformAnimator(nClass* cl)
{
    cl->BeginCmds();
    // Each add command takes a time plus three components (four floats); the quaternion command
    // takes a time plus four.
    cl->AddCmd("v_addposkey_ffff", N_FOURCC('A', 'D', 'P', 'K'), n_addposkey);
    cl->AddCmd("v_addeulerkey_ffff", N_FOURCC('A', 'D', 'E', 'K'), n_addeulerkey);
    cl->AddCmd("v_addscalekey_ffff", N_FOURCC('A', 'D', 'S', 'K'), n_addscalekey);
    cl->AddCmd("v_addquatkey_fffff", N_FOURCC('A', 'D', 'Q', 'K'), n_addquatkey);
    cl->AddCmd("i_getnumposkeys_v", N_FOURCC('G', 'N', 'P', 'K'), n_getnumposkeys);
    cl->AddCmd("i_getnumeulerkeys_v", N_FOURCC('G', 'N', 'E', 'K'), n_getnumeulerkeys);
    cl->AddCmd("i_getnumscalekeys_v", N_FOURCC('G', 'N', 'S', 'K'), n_getnumscalekeys);
    cl->AddCmd("i_getnumquatkeys_v", N_FOURCC('G', 'N', 'Q', 'K'), n_getnumquatkeys);
    // The getters return four floats (time and three components), or five for the quaternion; a
    // bad index gives zeros and a log message.
    cl->AddCmd("ffff_getposkeyat_i", N_FOURCC('G', 'P', 'K', 'A'), n_getposkeyat);
    cl->AddCmd("ffff_geteulerkeyat_i", N_FOURCC('G', 'E', 'K', 'A'), n_geteulerkeyat);
    cl->AddCmd("ffff_getscalekeyat_i", N_FOURCC('G', 'S', 'K', 'A'), n_getscalekeyat);
    cl->AddCmd("fffff_getquatkeyat_i", N_FOURCC('G', 'Q', 'K', 'A'), n_getquatkeyat);
    cl->EndCmds();
}

bool nTransformAnimator::SaveCmds(nPersistServer* ps)
{
    if (!nAnimator::SaveCmds(ps))
    {
        return false;
    }
    // Position keys are written first; the arrays are independent, so the order of sections only
    // sets the order commands are replayed.
    PutVectorKeys(ps, this, N_FOURCC('A', 'D', 'P', 'K'), this->posArray, false);
    // Euler keys that animate override the quaternion keys, which are then
    // dropped; quaternion keys beside euler keys that cannot animate (a
    // single key) still turn the node and are kept, or a reload would lose
    // the rotation.
    if (!this->eulerArray.CanSample())
    {
        // Each quaternion key is written with its time and four components through the same
        // argument helper the getter uses.
        for (int i = 0; i < this->quatArray.Size(); i++)
        {
            const quaternion& q = this->quatArray[i].GetValue();
            nCmd* cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'Q', 'K'));
            cmd->In()->SetF(this->quatArray[i].GetTime());
            nCmdArgs::PutQuaternion(cmd, q);
            ps->PutCmd(cmd);
        }
    }
    // Euler keys are saved in degrees, so they replay through addeulerkey's conversion back to
    // radians.
    PutVectorKeys(ps, this, N_FOURCC('A', 'D', 'E', 'K'), this->eulerArray, true);
    PutVectorKeys(ps, this, N_FOURCC('A', 'D', 'S', 'K'), this->scaleArray, false);
    return true;
}
