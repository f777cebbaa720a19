//------------------------------------------------------------------------------
//  Script commands of nMaterialNode and its persisted form.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nmaterialnode.h"

namespace
{
nMaterialNode* Self(nObject* obj)
{
    // Unchecked cast; the commands are only registered for the material node class.
    return static_cast<nMaterialNode*>(obj);
}

void n_setshader(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A null script string becomes empty, which SetShader accepts and GetShader reports back as
    // null.
    Self(self)->SetShader(name ? name : "");
}

void n_getshader(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetShader());
}

void n_setmayashadername(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // Same null handling as for the shader alias.
    Self(self)->SetMayaShaderName(name ? name : "");
}

void n_getmayashadername(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetS(Self(self)->GetMayaShaderName());
}
}

void n_initcmds_nMaterialNode(nClass* cl)
{
    cl->BeginCmds();
    // SSHD and SMSN are the codes SaveCmds emits, so loading restores both names through these
    // setters.
    cl->AddCmd("v_setshader_s", N_FOURCC('S', 'S', 'H', 'D'), n_setshader);
    cl->AddCmd("s_getshader_v", N_FOURCC('G', 'S', 'H', 'D'), n_getshader);
    cl->AddCmd("v_setmayashadername_s", N_FOURCC('S', 'M', 'S', 'N'), n_setmayashadername);
    cl->AddCmd("s_getmayashadername_v", N_FOURCC('G', 'M', 'S', 'N'), n_getmayashadername);
    cl->EndCmds();
}

bool nMaterialNode::SaveCmds(nPersistServer* ps)
{
    // The base writes the shader arguments first; its failure stops the save.
    if (!nAbstractShaderNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = nullptr;
    // Empty names are not written, so a loaded node keeps them unset and the getters return null.
    if (!this->mayaShaderName.IsEmpty())
    {
        // The tool shader name is written before the alias.
        cmd = ps->GetCmd(this, N_FOURCC('S', 'M', 'S', 'N'));
        cmd->In()->SetS(this->mayaShaderName.Get());
        ps->PutCmd(cmd);
    }
    if (!this->shaderName.IsEmpty())
    {
        cmd = ps->GetCmd(this, N_FOURCC('S', 'S', 'H', 'D'));
        cmd->In()->SetS(this->shaderName.Get());
        ps->PutCmd(cmd);
    }
    return true;
}
