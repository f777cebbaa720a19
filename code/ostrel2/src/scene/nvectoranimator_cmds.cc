//------------------------------------------------------------------------------
//  Script commands of nVectorAnimator and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nvectoranimator.h"

namespace
{
using namespace nCmdArgs;

// This is an unchecked cast. The handlers are registered only on nVectorAnimator's class.
nVectorAnimator* Self(nObject* obj)
{
    return static_cast<nVectorAnimator*>(obj);
}

void n_addkey(nObject* self, nCmd* cmd)
{
    // Time is read before the vector, so the order is time, x, y, z, w, matching v_addkey_fffff.
    const float time = cmd->In()->GetF();
    const vector4 v = InVector4(cmd);
    Self(self)->AddKey(time, v);
}

void n_getnumkeys(nObject* self, nCmd* cmd)
{
    // Counts every key added by addkey or by a reloaded file.
    cmd->Out()->SetI(Self(self)->GetKeys().Size());
}

/// an index outside the keys gets a message and zeros
void n_getkeyat(nObject* self, nCmd* cmd)
{
    const nAnimKeyArray<vector4>& keys = Self(self)->GetKeys();
    const int index = cmd->In()->GetI();
    nAnimKey<vector4> key(0.0f, vector4());
    if ((index >= 0) && (index < keys.Size()))
    {
        key = keys[index];
    }
    else
    {
        n_log_print("*** getkeyat: no key %d on '%s', it has %d\n", index, Self(self)->GetFullName().Get(),
                    keys.Size());
    }
    const vector4& v = key.GetValue();
    // Output order is time, then the four components, matching fffff_getkeyat_i.
    cmd->Out()->SetF(key.GetTime());
    OutVector4(cmd, v);
}
}

// Each prototype string reads as output types, name and input types. ADDK is the id SaveCmds
// writes for each key.
void n_initcmds_nVectorAnimator(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_addkey_fffff", N_FOURCC('A', 'D', 'D', 'K'), n_addkey);
    cl->AddCmd("i_getnumkeys_v", N_FOURCC('G', 'N', 'K', 'S'), n_getnumkeys);
    cl->AddCmd("fffff_getkeyat_i", N_FOURCC('G', 'K', 'A', 'T'), n_getkeyat);
    cl->EndCmds();
}

bool nVectorAnimator::SaveCmds(nPersistServer* ps)
{
    // Base shader animator commands, which include the parameter, are written first.
    if (!nShaderAnimator::SaveCmds(ps))
    {
        return false;
    }
    // One addkey is written per key, in array order. Reloading appends the keys in the same order,
    // so the array comes back as it was.
    for (int i = 0; i < this->keyArray.Size(); i++)
    {
        const vector4& v = this->keyArray[i].GetValue();
        nCmd* cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'D', 'K'));
        cmd->In()->SetF(this->keyArray[i].GetTime());
        PutVector4(cmd, v);
        ps->PutCmd(cmd);
    }
    return true;
}
