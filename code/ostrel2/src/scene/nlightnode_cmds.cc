//------------------------------------------------------------------------------
//  Script commands of nLightNode and its persisted form. The light's
//  colours and range are shader arguments, saved by the abstract shader
//  node.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "kernel/npersistserver.h"
#include "scene/nlightnode.h"

namespace
{
nLightNode* Self(nObject* obj)
{
    // Unchecked cast; these commands are only registered on the light node class.
    return static_cast<nLightNode*>(obj);
}

void n_settype(nObject* self, nCmd* cmd)
{
    const char* name = cmd->In()->GetS();
    // A missing script string becomes an empty one before conversion, so StringToType never
    // receives a null pointer.
    Self(self)->SetType(nLight::StringToType(name ? name : ""));
}

void n_gettype(nObject* self, nCmd* cmd)
{
    // Reports the type in the same string form settype accepts.
    cmd->Out()->SetS(nLight::TypeToString(Self(self)->GetType()));
}

void n_setcastshadows(nObject* self, nCmd* cmd)
{
    Self(self)->SetCastShadows(cmd->In()->GetB());
}

void n_getcastshadows(nObject* self, nCmd* cmd)
{
    cmd->Out()->SetB(Self(self)->GetCastShadows());
}
}

void n_initcmds_nLightNode(nClass* cl)
{
    cl->BeginCmds();
    // The codes STYP and STCS are reused by SaveCmds, so a saved light restores its type and
    // shadow flag through n_settype and n_setcastshadows.
    cl->AddCmd("v_settype_s", N_FOURCC('S', 'T', 'Y', 'P'), n_settype);
    cl->AddCmd("s_gettype_v", N_FOURCC('G', 'T', 'Y', 'P'), n_gettype);
    cl->AddCmd("v_setcastshadows_b", N_FOURCC('S', 'T', 'C', 'S'), n_setcastshadows);
    cl->AddCmd("b_getcastshadows_v", N_FOURCC('G', 'T', 'C', 'S'), n_getcastshadows);
    cl->EndCmds();
}

bool nLightNode::SaveCmds(nPersistServer* ps)
{
    // Shader arguments, the light's colours and range among them, are written by the base class
    // first; its failure stops the save.
    if (!nAbstractShaderNode::SaveCmds(ps))
    {
        return false;
    }
    nCmd* cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'Y', 'P'));
    // The type is saved as its string name, read from the light itself.
    cmd->In()->SetS(nLight::TypeToString(this->light.GetType()));
    ps->PutCmd(cmd);
    cmd = ps->GetCmd(this, N_FOURCC('S', 'T', 'C', 'S'));
    cmd->In()->SetB(this->light.GetCastShadows());
    ps->PutCmd(cmd);
    return true;
}
