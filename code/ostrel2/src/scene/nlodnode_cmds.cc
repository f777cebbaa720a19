//------------------------------------------------------------------------------
//  Script commands of nLodNode and its persisted form. The prototype of
//  the maximum distance's getter is spelled "getmaydistance".
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nlodnode.h"

namespace
{
nLodNode* Self(nObject* obj)
{
    // Unchecked cast; the table below is registered only for the LOD node class.
    return static_cast<nLodNode*>(obj);
}

void n_appendthreshold(nObject* self, nCmd* cmd)
{
    // Appends without checking the order of values, and the returned count is dropped.
    Self(self)->AppendThreshold(cmd->In()->GetF());
}

void n_getthreshold(nObject* self, nCmd* cmd)
{
    const int index = cmd->In()->GetI();
    nLodNode* node = Self(self);
    // E.g. a node with two thresholds asked for index 2 logs the message and returns 0.
    if ((index < 0) || (index >= node->GetNumThresholds()))
    {
        // a script's wrong index is reported, not fatal
        n_log_print("*** getthreshold: no threshold %d on '%s', it has %d\n", index, node->GetFullName().Get(),
                    node->GetNumThresholds());
        cmd->Out()->SetF(0.0f);
        return;
    }
    cmd->Out()->SetF(node->GetThreshold(index));
}

void n_setmindistance(nObject* self, nCmd* cmd)
{
    Self(self)->SetMinDistance(cmd->In()->GetF());
}

void n_getmindistance(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetMinDistance());
}

void n_setmaxdistance(nObject* self, nCmd* cmd)
{
    Self(self)->SetMaxDistance(cmd->In()->GetF());
}

void n_getmaxdistance(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetMaxDistance());
}

// Writes one single-float command for obj into the persist stream.
void PutFloat(nPersistServer* ps, nObject* obj, nFourCC id, float f)
{
    nCmd* cmd = ps->GetCmd(obj, id);
    cmd->In()->SetF(f);
    ps->PutCmd(cmd);
}
}

void n_initcmds_nLodNode(nClass* cl)
{
    cl->BeginCmds();
    // ATHR, SMID and SMAD are the codes SaveCmds emits, so loading replays appendthreshold and the
    // two distance setters.
    cl->AddCmd("v_appendthreshold_f", N_FOURCC('A', 'T', 'H', 'R'), n_appendthreshold);
    cl->AddCmd("f_getthreshold_i", N_FOURCC('G', 'T', 'H', 'R'), n_getthreshold);
    cl->AddCmd("v_setmindistance_f", N_FOURCC('S', 'M', 'I', 'D'), n_setmindistance);
    cl->AddCmd("f_getmindistance_v", N_FOURCC('G', 'M', 'I', 'D'), n_getmindistance);
    cl->AddCmd("v_setmaxdistance_f", N_FOURCC('S', 'M', 'A', 'D'), n_setmaxdistance);
    // The function bound here is n_getmaxdistance; only the name in the prototype differs.
    cl->AddCmd("f_getmaydistance_v", N_FOURCC('G', 'M', 'A', 'D'), n_getmaxdistance);
    cl->EndCmds();
}

bool nLodNode::SaveCmds(nPersistServer* ps)
{
    // the node's transform takes no part, so only the scene node's commands
    if (!nSceneNode::SaveCmds(ps))
    {
        return false;
    }
    // Every threshold is saved in order, including those Attach added, so loading rebuilds the
    // same list by appending.
    for (int i = 0; i < this->thresholds.Size(); i++)
    {
        PutFloat(ps, this, N_FOURCC('A', 'T', 'H', 'R'), this->thresholds[i]);
    }
    // Distances follow the thresholds and are written even when they hold their defaults.
    PutFloat(ps, this, N_FOURCC('S', 'M', 'I', 'D'), this->minDistance);
    PutFloat(ps, this, N_FOURCC('S', 'M', 'A', 'D'), this->maxDistance);
    return true;
}
