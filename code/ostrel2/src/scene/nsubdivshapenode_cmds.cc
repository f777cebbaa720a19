//------------------------------------------------------------------------------
//  Script commands of nSubdivShapeNode and its persisted form. A segment
//  size or distance not greater than 0 is refused with a message.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nsubdivshapenode.h"

namespace
{
// Each command here is registered only on nSubdivShapeNode, so the object is cast without a type
// check.
nSubdivShapeNode* Self(nObject* obj)
{
    return static_cast<nSubdivShapeNode*>(obj);
}

/// NaN fails too
bool Positive(nObject* self, const char* cmdName, float value)
{
    // A negated comparison: 0.5 passes, while 0 and -2 log the command name, the value and the
    // node's path and return false, so the caller leaves the node's value as it was.
    if (!(value > 0.0f))
    {
        n_log_print("*** %s: %g on '%s' must be greater than 0, value unchanged\n", cmdName, double(value),
                    Self(self)->GetFullName().Get());
        return false;
    }
    return true;
}

void n_setsegmentsize(nObject* self, nCmd* cmd)
{
    const float s = cmd->In()->GetF();
    // The setter runs only after the check, so a refused value never reaches the node.
    if (Positive(self, "setsegmentsize", s))
    {
        Self(self)->SetSegmentSize(s);
    }
}

void n_getsegmentsize(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetSegmentSize());
}

void n_setmaxdistance(nObject* self, nCmd* cmd)
{
    const float d = cmd->In()->GetF();
    if (Positive(self, "setmaxdistance", d))
    {
        Self(self)->SetMaxDistance(d);
    }
}

void n_getmaxdistance(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetF(Self(self)->GetMaxDistance());
}
}

void n_initcmds_nSubdivShapeNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setsegmentsize_f", N_FOURCC('S', 'S', 'G', 'S'), n_setsegmentsize);
    cl->AddCmd("f_getsegmentsize_v", N_FOURCC('G', 'S', 'G', 'S'), n_getsegmentsize);
    cl->AddCmd("v_setmaxdistance_f", N_FOURCC('S', 'M', 'X', 'D'), n_setmaxdistance);
    cl->AddCmd("f_getmaxdistance_v", N_FOURCC('G', 'M', 'X', 'D'), n_getmaxdistance);
    cl->EndCmds();
}

bool nSubdivShapeNode::SaveCmds(nPersistServer* ps)
{
    // The base class writes its commands first; if that fails, nothing of this node is written and
    // the failure is passed on.
    if (!nShapeNode::SaveCmds(ps))
    {
        return false;
    }
    // Each saved command uses the FourCC its setter was registered with, so a reload replays
    // setsegmentsize and setmaxdistance through the same positive check.
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'G', 'S'));
    cmd->In()->SetF(this->segmentSize);
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, N_FOURCC('S', 'M', 'X', 'D'));
    cmd->In()->SetF(this->maxDistance);
    ps->PutCmd(cmd);
    return true;
}
