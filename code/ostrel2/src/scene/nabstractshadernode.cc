//------------------------------------------------------------------------------
//  nAbstractShaderNode (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nabstractshadernode.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nAbstractShaderNode, "ntransformnode")

nAbstractShaderNode::nAbstractShaderNode()
{
}

nAbstractShaderNode::~nAbstractShaderNode()
{
}

bool nAbstractShaderNode::IsShaderParamUsed(nShaderState::Param /*param*/)
{
    return true;
}

bool nAbstractShaderNode::CheckParam(nShaderState::Param param) const
{
    if ((param < 0) || (param >= nShaderState::NumParameters))
    {
        n_log_print("WARNING: invalid shader parameter in object '%s'\n", this->GetName());
        return false;
    }
    return true;
}

void nAbstractShaderNode::SetInt(nShaderState::Param param, int val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

void nAbstractShaderNode::SetBool(nShaderState::Param param, bool val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

void nAbstractShaderNode::SetFloat(nShaderState::Param param, float val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

void nAbstractShaderNode::SetVector(nShaderState::Param param, const vector4& val)
{
    if (this->CheckParam(param))
    {
        this->shaderParams.SetArg(param, nShaderArg(val));
    }
}

bool nAbstractShaderNode::HasParam(nShaderState::Param param) const
{
    n_assert2((param >= 0) && (param < nShaderState::NumParameters), "a parameter of the table");
    return this->shaderParams.IsParameterValid(param);
}

const nShaderArg& nAbstractShaderNode::GetShaderArg(nShaderState::Param param) const
{
    return this->shaderParams.GetArg(param);
}
