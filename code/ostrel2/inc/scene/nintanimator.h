#ifndef N_INTANIMATOR_H
#define N_INTANIMATOR_H
//------------------------------------------------------------------------------
//  nIntAnimator: sets its shader parameter on the shader node listing it to an integer
//  sampled from its keys at the channel time, for every render context.
//------------------------------------------------------------------------------
#include "scene/nshaderanimator.h"
#include "util/nanimkeyarray.h"

class nIntAnimator : public nShaderAnimator
{
public:
    nIntAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    void AddKey(float time, int value);
    const nAnimKeyArray<int>& GetKeys() const { return this->keyArray; }

protected:
    ~nIntAnimator() override;

    nAnimKeyArray<int> keyArray;
};

#endif
