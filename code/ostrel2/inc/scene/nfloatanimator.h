#ifndef N_FLOATANIMATOR_H
#define N_FLOATANIMATOR_H
//------------------------------------------------------------------------------
//  nFloatAnimator: sets its shader parameter on the shader node listing it to a float
//  sampled from its keys at the channel time, for every render context.
//------------------------------------------------------------------------------
#include "scene/nshaderanimator.h"
#include "util/nanimkeyarray.h"

class nFloatAnimator : public nShaderAnimator
{
public:
    nFloatAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    void AddKey(float time, float value);
    const nAnimKeyArray<float>& GetKeys() const { return this->keyArray; }

protected:
    ~nFloatAnimator() override;

    nAnimKeyArray<float> keyArray;
};

#endif
