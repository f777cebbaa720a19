//------------------------------------------------------------------------------
//  Script commands of nAttachmentNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nattachmentnode.h"

namespace
{
// Casts with no runtime check, so it relies on these handlers being registered only on
// nAttachmentNode's class.
nAttachmentNode* Self(nObject* obj)
{
    return static_cast<nAttachmentNode*>(obj);
}

void n_setjointbyname(nObject* self, nCmd* cmd)
{
    Self(self)->SetJointByName(cmd->In()->GetS());
}

void n_setjointbyindex(nObject* self, nCmd* cmd)
{
    Self(self)->SetJointByIndex(cmd->In()->GetI());
}
}

void n_initcmds_nAttachmentNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setjointbyname_s", N_FOURCC('S', 'J', 'B', 'N'), n_setjointbyname);
    cl->AddCmd("v_setjointbyindex_i", N_FOURCC('S', 'J', 'B', 'I'), n_setjointbyindex);
    cl->EndCmds();
}

// The transform node's commands are written first, and a failure there stops the save before any
// joint command is written.
bool nAttachmentNode::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
    {
        return false;
    }
    // The joint is persisted as jointIndex through SJBI, so a reload replays SetJointByIndex; with
    // jointSet false no joint command is written at all.
    if (this->jointSet)
    {
        nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'J', 'B', 'I'));
        cmd->In()->SetI(this->jointIndex);
        ps->PutCmd(cmd);
    }
    return true;
}
