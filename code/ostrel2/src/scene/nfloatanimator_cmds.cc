//------------------------------------------------------------------------------
//  Script commands of nFloatAnimator and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nfloatanimator.h"

namespace
{
nFloatAnimator* Self(nObject* obj)
{
    // The cast is unchecked; these commands are registered only on the float animator class, so
    // self is taken to be one.
    return static_cast<nFloatAnimator*>(obj);
}

void n_addkey(nObject* self, nCmd* cmd)
{
    // Time is read before value, the same order SaveCmds writes them.
    const float time = cmd->In()->GetF();
    const float v = cmd->In()->GetF();
    Self(self)->AddKey(time, v);
}

void n_getnumkeys(nObject* self, nCmd* cmd)
{
    // Reports how many keys were added, whether by script or by loading.
    cmd->Out()->SetI(Self(self)->GetKeys().Size());
}

/// an index outside the keys gets a message and zeros
void n_getkeyat(nObject* self, nCmd* cmd)
{
    const nAnimKeyArray<float>& keys = Self(self)->GetKeys();
    const int index = cmd->In()->GetI();
    // Defaults to time and value 0, which are returned when the index check fails; e.g. index 3 on
    // a node with three keys logs and yields 0, 0.
    nAnimKey<float> key(0.0f, 0.0f);
    if ((index >= 0) && (index < keys.Size()))
    {
        key = keys[index];
    }
    else
    {
        n_log_print("*** getkeyat: no key %d on '%s', it has %d\n", index, Self(self)->GetFullName().Get(),
                    keys.Size());
    }
    const float v = key.GetValue();
    // Time goes out first, then value, matching the "ff" output of the prototype.
    cmd->Out()->SetF(key.GetTime());
    cmd->Out()->SetF(v);
}
}

void n_initcmds_nFloatAnimator(nClass* cl)
{
    cl->BeginCmds();
    // Each prototype reads output types, name, input types; the code ADDK is also what SaveCmds
    // emits, so saved keys replay through n_addkey.
    cl->AddCmd("v_addkey_ff", N_FOURCC('A', 'D', 'D', 'K'), n_addkey);
    cl->AddCmd("i_getnumkeys_v", N_FOURCC('G', 'N', 'K', 'S'), n_getnumkeys);
    cl->AddCmd("ff_getkeyat_i", N_FOURCC('G', 'K', 'A', 'T'), n_getkeyat);
    cl->EndCmds();
}

bool nFloatAnimator::SaveCmds(nPersistServer* ps)
{
    // The base animator's commands come first; if they fail nothing of this class is written.
    if (!nShaderAnimator::SaveCmds(ps))
    {
        return false;
    }
    for (int i = 0; i < this->keyArray.Size(); i++)
    {
        const float v = this->keyArray[i].GetValue();
        // One addkey command per key, in array order, so loading rebuilds the same key sequence.
        nCmd* cmd = ps->GetCmd(this, N_FOURCC('A', 'D', 'D', 'K'));
        cmd->In()->SetF(this->keyArray[i].GetTime());
        cmd->In()->SetF(v);
        ps->PutCmd(cmd);
    }
    return true;
}
