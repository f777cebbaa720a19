#ifndef N_SHADERANIMATOR_H
#define N_SHADERANIMATOR_H
//------------------------------------------------------------------------------
//  nShaderAnimator: base of the animators that drive one shader parameter
//  of the shader node listing them (nVectorAnimator, nIntAnimator,
//  nFloatAnimator). It holds the parameter; the subclasses hold the keys
//  and animate.
//------------------------------------------------------------------------------
#include "gfx2/nshaderstate.h"
#include "scene/nanimator.h"

class nShaderAnimator : public nAnimator
{
public:
    nShaderAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    Type GetAnimatorType() const override;

    /// a name nShaderState does not know gives the invalid parameter; the
    /// node then warns every frame
    void SetParamName(const char* name);
    /// null while the parameter is invalid
    const char* GetParamName() const;
    nShaderState::Param GetParam() const { return this->param; }

protected:
    ~nShaderAnimator() override;

    nShaderState::Param param;
};

#endif
