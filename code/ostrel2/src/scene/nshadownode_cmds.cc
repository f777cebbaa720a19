//------------------------------------------------------------------------------
//  Script commands of nShadowNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nshadownode.h"

namespace
{
nShadowNode* Self(nObject* obj)
{
    return static_cast<nShadowNode*>(obj);
}

// A missing argument becomes an empty name, so SetMesh's assert is not hit.
void n_setmesh(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    Self(self)->SetMesh(name ? name : "");
}

void n_getmesh(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetMesh());
}

// The group index picks the mesh group that LoadResources hands to the shadow caster. A new value
// takes effect at the next load.
void n_setgroupindex(nObject* self, nCmd* cmd)
{
    Self(self)->SetGroupIndex(cmd->In()->GetI());
}

void n_getgroupindex(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetGroupIndex());
}
}

void n_initcmds_nShadowNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setmesh_s", N_FOURCC('S', 'S', 'H', 'M'), n_setmesh);
    cl->AddCmd("s_getmesh_v", N_FOURCC('G', 'S', 'H', 'M'), n_getmesh);
    cl->AddCmd("v_setgroupindex_i", N_FOURCC('S', 'S', 'M', 'G'), n_setgroupindex);
    cl->AddCmd("i_getgroupindex_v", N_FOURCC('G', 'S', 'M', 'G'), n_getgroupindex);
    cl->EndCmds();
}

// Writes the transform node state first and stops if that fails. It then always writes the mesh
// name and group index, even when the name is empty, so a loaded node gets both values back.
bool nShadowNode::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'H', 'M'));
    cmd->In()->SetS(this->meshName.Get());
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'M', 'G'));
    cmd->In()->SetI(this->groupIndex);
    ps->PutCmd(cmd);
    return true;
}
