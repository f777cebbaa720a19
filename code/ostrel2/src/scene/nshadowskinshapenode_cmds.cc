//------------------------------------------------------------------------------
//  Script commands of nShadowSkinShapeNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nshadowskinshapenode.h"

namespace
{
nShadowSkinShapeNode* Self(nObject* obj)
{
    return static_cast<nShadowSkinShapeNode*>(obj);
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

// Unlike setmesh, a null argument is passed straight through and trips the assert in
// SetSkinAnimator.
void n_setskinanimator(nObject* self, nCmd* cmd)
{
    Self(self)->SetSkinAnimator(cmd->In()->GetS());
}

void n_getskinanimator(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetSkinAnimator());
}
}

// Registers the mesh and skin animator commands under their four-character codes.
void n_initcmds_nShadowSkinShapeNode(nClass* cl)
{
    cl->BeginCmds();
    cl->AddCmd("v_setmesh_s", N_FOURCC('S', 'S', 'H', 'M'), n_setmesh);
    cl->AddCmd("s_getmesh_v", N_FOURCC('G', 'S', 'H', 'M'), n_getmesh);
    cl->AddCmd("v_setskinanimator_s", N_FOURCC('S', 'S', 'K', 'A'), n_setskinanimator);
    cl->AddCmd("s_getskinanimator_v", N_FOURCC('G', 'S', 'K', 'A'), n_getskinanimator);
    cl->EndCmds();
}

// Writes the transform node state first and stops if that fails. The mesh name is always written.
// The animator path is written only when one is set.
bool nShadowSkinShapeNode::SaveCmds(nPersistServer* ps)
{
    if (!nTransformNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'H', 'M'));
    cmd->In()->SetS(this->meshName.Get());
    ps->PutCmd(cmd);

    // a node without an animator path writes none: reading a null path back
    // would be fatal
    if (const char* path = this->GetSkinAnimator())
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'K', 'A'));
        cmd->In()->SetS(path);
        ps->PutCmd(cmd);
    }
    return true;
}
