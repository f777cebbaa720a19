//------------------------------------------------------------------------------
//  Script commands of nShapeNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nshapenode.h"

namespace
{
// Casts without a check: these handlers are attached only to the class passed to
// n_initcmds_nShapeNode, so every object reaching them is taken to be an nShapeNode.
nShapeNode* Self(nObject* obj)
{
    return static_cast<nShapeNode*>(obj);
}

void n_setmesh(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A missing string argument becomes an empty name, so SetMesh never receives a null pointer.
    Self(self)->SetMesh(name ? name : "");
}

void n_getmesh(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetMesh());
}

void n_setgroupindex(nObject* self, nCmd* cmd)
{
    Self(self)->SetGroupIndex(cmd->In()->GetI());
}

void n_getgroupindex(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetI(Self(self)->GetGroupIndex());
}

void n_setmeshresourceloader(nObject* self, nCmd* cmd)
{
    // The loader string is passed on unchanged; unlike setmesh, null is not replaced here.
    Self(self)->SetMeshResourceLoader(cmd->In()->GetS());
}

void n_getmeshresourceloader(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetMeshResourceLoader());
}

void n_setneedsvertexshader(nObject* self, nCmd* cmd)
{
    Self(self)->SetNeedsVertexShader(cmd->In()->GetB());
}

void n_getneedsvertexshader(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetNeedsVertexShader());
}
}

void n_initcmds_nShapeNode(nClass* cl)
{
    cl->BeginCmds();
    // Each command pairs a signature (result type, name, argument types) with a four-character
    // code; SaveCmds writes these same codes, so a code changed here no longer matches objects
    // already saved.
    cl->AddCmd("v_setmesh_s", N_FOURCC('S', 'M', 'S', 'H'), n_setmesh);
    cl->AddCmd("s_getmesh_v", N_FOURCC('G', 'M', 'S', 'H'), n_getmesh);
    cl->AddCmd("v_setgroupindex_i", N_FOURCC('S', 'G', 'R', 'I'), n_setgroupindex);
    cl->AddCmd("i_getgroupindex_v", N_FOURCC('G', 'G', 'R', 'I'), n_getgroupindex);
    cl->AddCmd("v_setmeshresourceloader_s", N_FOURCC('S', 'M', 'R', 'L'), n_setmeshresourceloader);
    cl->AddCmd("s_getmeshresourceloader_v", N_FOURCC('G', 'M', 'R', 'L'), n_getmeshresourceloader);
    cl->AddCmd("v_setneedsvertexshader_b", N_FOURCC('S', 'N', 'V', 'S'), n_setneedsvertexshader);
    cl->AddCmd("b_getneedsvertexshader_v", N_FOURCC('G', 'N', 'V', 'S'), n_getneedsvertexshader);
    cl->EndCmds();
}

bool nShapeNode::SaveCmds(nPersistServer* ps)
{
    // The material node's commands are written first, so its state comes before the shape's when
    // loading; a failure there stops the save.
    if (!nMaterialNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'M', 'S', 'H'));
    // The mesh name and group index are always written, even when the name is empty.
    cmd->In()->SetS(this->meshName.Get());
    ps->PutCmd(cmd);

    cmd = ps->GetCmd(this, N_FOURCC('S', 'G', 'R', 'I'));
    cmd->In()->SetI(this->groupIndex);
    ps->PutCmd(cmd);

    // The loader command is written only when a loader is set.
    if (const char* loader = this->GetMeshResourceLoader())
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'M', 'R', 'L'));
        cmd->In()->SetS(loader);
        ps->PutCmd(cmd);
    }

    cmd = ps->GetCmd(this, N_FOURCC('S', 'N', 'V', 'S'));
    cmd->In()->SetB(this->GetNeedsVertexShader());
    ps->PutCmd(cmd);
    return true;
}
