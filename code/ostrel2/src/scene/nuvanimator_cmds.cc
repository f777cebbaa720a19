//------------------------------------------------------------------------------
//  Script commands of nUvAnimator and its persisted form. The layer comes
//  first; euler angles are given and returned in degrees, the keys hold
//  radians. A layer outside 0 to 3 or an index outside a layer's keys gets
//  a message: adding does nothing, getters answer zeros.
//------------------------------------------------------------------------------
#include "kernel/ncmdargs.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "mathlib/nmath.h"
#include "scene/nuvanimator.h"

namespace
{
using namespace nCmdArgs;

// This is an unchecked cast. The handlers are registered only on nUvAnimator's class.
nUvAnimator* Self(nObject* obj)
{
    return static_cast<nUvAnimator*>(obj);
}

// Selects which of the three key arrays a shared helper reads or appends to.
enum Channel
{
    Pos,
    Euler,
    Scale,
};

// Logs and returns false for a layer outside 0 to NumLayers - 1. For example, layer 4 gives "has
// no uv layer 4, only 0 to 3". The command name is printed before the object's path.
bool IsLayer(nObject* self, const char* cmdName, int layer)
{
    if ((layer < 0) || (layer >= nUvAnimator::NumLayers))
    {
        n_log_print("*** %s: '%s' has no uv layer %d, only 0 to %d\n", cmdName, Self(self)->GetFullName().Get(),
                    layer, nUvAnimator::NumLayers - 1);
        return false;
    }
    return true;
}

// Call this only after IsLayer has passed, because the getters assert on the layer. Any channel
// other than Pos or Euler, which means Scale, falls to the default case.
const nAnimKeyArray<vector2>& Keys(nObject* self, Channel channel, int layer)
{
    switch (channel)
    {
    case Pos:
        return Self(self)->GetPosKeys(layer);
    case Euler:
        return Self(self)->GetEulerKeys(layer);
    default:
        return Self(self)->GetScaleKeys(layer);
    }
}

void AddKey(nObject* self, nCmd* cmd, const char* cmdName, Channel channel)
{
    // Arguments are read in the order layer, time, x, y, matching the ifff of the add commands.
    // They are all read before the layer check.
    const int layer = cmd->In()->GetI();
    const float time = cmd->In()->GetF();
    const vector2 v = InVector2(cmd);
    if (!IsLayer(self, cmdName, layer))
    {
        return;
    }
    switch (channel)
    {
    case Pos:
        Self(self)->AddPosKey(layer, time, v);
        break;
    case Euler:
        // Script euler values are converted from degrees to radians, so 180 is stored as about
        // 3.1416.
        Self(self)->AddEulerKey(layer, time, vector2(n_deg2rad(v.x), n_deg2rad(v.y)));
        break;
    case Scale:
        Self(self)->AddScaleKey(layer, time, v);
        break;
    }
}

void GetNumKeys(nObject* self, nCmd* cmd, const char* cmdName, Channel channel)
{
    const int layer = cmd->In()->GetI();
    // A bad layer answers 0 keys, after IsLayer has logged it.
    cmd->Out()->SetI(IsLayer(self, cmdName, layer) ? Keys(self, channel, layer).Size() : 0);
}

void GetKeyAt(nObject* self, nCmd* cmd, const char* cmdName, Channel channel)
{
    const int layer = cmd->In()->GetI();
    const int index = cmd->In()->GetI();
    // The key stays default-constructed when the layer or the index is bad, and that is the value
    // returned.
    nAnimKey<vector2> key;
    if (IsLayer(self, cmdName, layer))
    {
        const nAnimKeyArray<vector2>& keys = Keys(self, channel, layer);
        // The index must lie in 0 to Size() - 1. For example, index 3 on a layer with 3 keys logs
        // a message and answers the default key.
        if ((index >= 0) && (index < keys.Size()))
        {
            key = keys[index];
        }
        else
        {
            n_log_print("*** %s: no key %d in uv layer %d of '%s', it has %d\n", cmdName, index, layer,
                        Self(self)->GetFullName().Get(), keys.Size());
        }
    }
    vector2 v = key.GetValue();
    // Euler keys are converted back to degrees, so a key added as 45 reads back as 45, up to float
    // rounding.
    if (Euler == channel)
    {
        v = vector2(n_rad2deg(v.x), n_rad2deg(v.y));
    }
    // Output order is time, x, y, matching the fff of the getkeyat prototypes.
    cmd->Out()->SetF(key.GetTime());
    OutVector2(cmd, v);
}

void n_addposkey(nObject* self, nCmd* cmd)
{
    AddKey(self, cmd, "addposkey", Pos);
}

void n_addeulerkey(nObject* self, nCmd* cmd)
{
    AddKey(self, cmd, "addeulerkey", Euler);
}

void n_addscalekey(nObject* self, nCmd* cmd)
{
    AddKey(self, cmd, "addscalekey", Scale);
}

void n_getnumposkeys(nObject* self, nCmd* cmd)
{
    GetNumKeys(self, cmd, "getnumposkeys", Pos);
}

void n_getnumeulerkeys(nObject* self, nCmd* cmd)
{
    GetNumKeys(self, cmd, "getnumeulerkeys", Euler);
}

void n_getnumscalekeys(nObject* self, nCmd* cmd)
{
    GetNumKeys(self, cmd, "getnumscalekeys", Scale);
}

void n_getposkeyat(nObject* self, nCmd* cmd)
{
    GetKeyAt(self, cmd, "getposkeyat", Pos);
}

void n_geteulerkeyat(nObject* self, nCmd* cmd)
{
    GetKeyAt(self, cmd, "geteulerkeyat", Euler);
}

void n_getscalekeyat(nObject* self, nCmd* cmd)
{
    GetKeyAt(self, cmd, "getscalekeyat", Scale);
}

// Writes one add command per key, holding layer, time, x and y, in array order. With inDegrees,
// euler keys are written in degrees, so replaying addeulerkey converts them back to the same
// radians.
void PutKeys(nPersistServer* ps, nObject* obj, nFourCC id, int layer, const nAnimKeyArray<vector2>& keys,
             bool inDegrees)
{
    for (int i = 0; i < keys.Size(); i++)
    {
        vector2 v = keys[i].GetValue();
        if (inDegrees)
        {
            v = vector2(n_rad2deg(v.x), n_rad2deg(v.y));
        }
        nCmd* cmd = ps->GetCmd(obj, id);
        cmd->In()->SetI(layer);
        cmd->In()->SetF(keys[i].GetTime());
        PutVector2(cmd, v);
        ps->PutCmd(cmd);
    }
}
}

// Each prototype string reads as output types, name and input types (i int, f float, v void). The
// add ids are the ones SaveCmds writes.
void n_initcmds_nUvAnimator(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_addposkey_ifff", N_FOURCC('A', 'D', 'P', 'K'), n_addposkey);
    cl->AddCmd("v_addeulerkey_ifff", N_FOURCC('A', 'D', 'E', 'K'), n_addeulerkey);
    cl->AddCmd("v_addscalekey_ifff", N_FOURCC('A', 'D', 'S', 'K'), n_addscalekey);
    cl->AddCmd("i_getnumposkeys_i", N_FOURCC('G', 'N', 'P', 'K'), n_getnumposkeys);
    cl->AddCmd("i_getnumeulerkeys_i", N_FOURCC('G', 'N', 'E', 'K'), n_getnumeulerkeys);
    cl->AddCmd("i_getnumscalekeys_i", N_FOURCC('G', 'N', 'S', 'K'), n_getnumscalekeys);
    cl->AddCmd("fff_getposkeyat_ii", N_FOURCC('G', 'P', 'K', 'A'), n_getposkeyat);
    cl->AddCmd("fff_geteulerkeyat_ii", N_FOURCC('G', 'E', 'K', 'A'), n_geteulerkeyat);
    cl->AddCmd("fff_getscalekeyat_ii", N_FOURCC('G', 'S', 'K', 'A'), n_getscalekeyat);
    cl->EndCmds();
}

bool nUvAnimator::SaveCmds(nPersistServer* ps)
{
    if (!nAnimator::SaveCmds(ps))
    {
        return false;
    }
    // Keys are written layer by layer in the order pos, euler, scale. Because reloading appends
    // them in that order, every array keeps its key order.
    for (int layer = 0; layer < NumLayers; layer++)
    {
        PutKeys(ps, this, N_FOURCC('A', 'D', 'P', 'K'), layer, this->posArray[layer], false);
        PutKeys(ps, this, N_FOURCC('A', 'D', 'E', 'K'), layer, this->eulerArray[layer], true);
        PutKeys(ps, this, N_FOURCC('A', 'D', 'S', 'K'), layer, this->scaleArray[layer], false);
    }
    return true;
}
