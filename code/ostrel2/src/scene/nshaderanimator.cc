//------------------------------------------------------------------------------
//  nShaderAnimator
//------------------------------------------------------------------------------
#include "scene/nshaderanimator.h"
#include "kernel/nkernelserver.h"

// Registers the class with nanimator as its parent.
N_IMPLEMENT_CLASS_CMDS(nShaderAnimator, "nanimator")

nShaderAnimator::nShaderAnimator() :
    param(nShaderState::InvalidParameter)
{
}

nShaderAnimator::~nShaderAnimator()
{
}

nAnimator::Type nShaderAnimator::GetAnimatorType() const
{
    return Shader;
}

// The name is turned into a shader parameter once, here, and only the parameter is stored.
void nShaderAnimator::SetParamName(const char* name)
{
    n_assert2(name, "a shader parameter is set by its name");
    this->param = nShaderState::StringToParam(name);
}

// Returns null while no valid parameter is set, and SaveCmds then writes no name.
const char* nShaderAnimator::GetParamName() const
{
    if (nShaderState::InvalidParameter == this->param)
    {
        return nullptr;
    }
    return nShaderState::ParamToString(this->param);
}
