#ifndef N_VECTORANIMATOR_H
#define N_VECTORANIMATOR_H
//------------------------------------------------------------------------------
//  nVectorAnimator: sets its shader parameter on the shader node listing it to a vector
//  sampled from its keys at the channel time, for every render context.
//------------------------------------------------------------------------------
#include "mathlib/vector4.h"
#include "scene/nshaderanimator.h"
#include "util/nanimkeyarray.h"

class nVectorAnimator : public nShaderAnimator
{
public:
    nVectorAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    void AddKey(float time, const vector4& value);
    const nAnimKeyArray<vector4>& GetKeys() const { return this->keyArray; }

protected:
    ~nVectorAnimator() override;

    nAnimKeyArray<vector4> keyArray;
};

#endif
