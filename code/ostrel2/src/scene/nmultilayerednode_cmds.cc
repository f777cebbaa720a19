//------------------------------------------------------------------------------
//  Script commands of nMultiLayeredNode and its persisted form. A layer
//  outside 0..5 or a layer count above 6 is refused with a message.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nmultilayerednode.h"

namespace
{
// Every caller is a command registered in n_initcmds_nMultiLayeredNode, so the object is cast to
// nMultiLayeredNode without a runtime check.
nMultiLayeredNode* Self(nObject* obj)
{
    return static_cast<nMultiLayeredNode*>(obj);
}

// Accepts layers 0..MaxLayers-1. Any other layer is logged with the command name, the layer, the
// node's full name and the highest valid layer, and false tells the caller to skip the setter. For
// example, layer MaxLayers fails the `>=` test and is refused.
bool ValidLayer(nObject* self, const char* cmdName, int layer)
{
    if ((layer < 0) || (layer >= nMultiLayeredNode::MaxLayers))
    {
        n_log_print("*** %s: no texture layer %d on '%s', layers are 0..%d\n", cmdName, layer,
                    Self(self)->GetFullName().Get(), nMultiLayeredNode::MaxLayers - 1);
        return false;
    }
    return true;
}

void n_setuvstretch(nObject* self, nCmd* cmd)
{
    // Both arguments are read before the check, in the order the "_if" signature gives them, so a
    // refused command still consumes its whole input.
    const int layer = cmd->In()->GetI();
    const float f = cmd->In()->GetF();
    if (ValidLayer(self, "setuvstretch", layer))
    {
        Self(self)->SetUVStretch(layer, f);
    }
}

void n_setdx7uvstretch(nObject* self, nCmd* cmd)
{
    const int layer = cmd->In()->GetI();
    const float f = cmd->In()->GetF();
    if (ValidLayer(self, "setdx7uvstretch", layer))
    {
        Self(self)->SetDx7UVStretch(layer, f);
    }
}

void n_settexcount(nObject* self, nCmd* cmd)
{
    const int num = cmd->In()->GetI();
    // The bound is inclusive here, unlike ValidLayer's, because a count of MaxLayers means layers
    // 0..MaxLayers-1 are all in use. A negative count or MaxLayers+1 is refused.
    if ((num < 0) || (num > nMultiLayeredNode::MaxLayers))
    {
        n_log_print("*** settexcount: %d texture layers on '%s', at most %d\n", num,
                    Self(self)->GetFullName().Get(), int(nMultiLayeredNode::MaxLayers));
        return;
    }
    Self(self)->SetTexCount(num);
}

void n_setpartindex(nObject* self, nCmd* cmd)
{
    // The part index is passed through with no range check.
    Self(self)->SetPartIndex(cmd->In()->GetI());
}
}

// The fourccs registered here are the ones SaveCmds writes, so a saved node is rebuilt by
// replaying these same handlers.
void n_initcmds_nMultiLayeredNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setuvstretch_if", N_FOURCC('S', 'T', 'U', 'S'), n_setuvstretch);
    cl->AddCmd("v_setdx7uvstretch_if", N_FOURCC('S', 'D', 'U', 'S'), n_setdx7uvstretch);
    cl->AddCmd("v_settexcount_i", N_FOURCC('S', 'T', 'X', 'C'), n_settexcount);
    cl->AddCmd("v_setpartindex_i", N_FOURCC('S', 'T', 'P', 'I'), n_setpartindex);
    cl->EndCmds();
}

// Writes the base class's commands first, then the part index, then the texture count, then one
// stretch command per layer for each of the two stretch kinds. Only layers below texCount are
// saved. For texCount 2 the stream is STUS 0, STUS 1, SDUS 0, SDUS 1.
bool nMultiLayeredNode::SaveCmds(nPersistServer* ps)
{
    // If the base fails to save, nothing of this class is written and the failure is passed up.
    if (!nShapeNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'P', 'I'));
    cmd->In()->SetI(this->partIndex);
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'X', 'C'));
    cmd->In()->SetI(this->texCount);
    ps->PutCmd(cmd);
    for (int i = 0; i < this->texCount; i++)
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'U', 'S'));
        cmd->In()->SetI(i);
        cmd->In()->SetF(this->uvStretch[i]);
        ps->PutCmd(cmd);
    }
    for (int i = 0; i < this->texCount; i++)
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'D', 'U', 'S'));
        cmd->In()->SetI(i);
        cmd->In()->SetF(this->dx7uvStretch[i]);
        ps->PutCmd(cmd);
    }
    return true;
}
