#ifndef N_UVANIMATOR_H
#define N_UVANIMATOR_H
//------------------------------------------------------------------------------
//  nUvAnimator: scrolls, rotates and scales the texture coordinates of up
//  to four texture layers of the shader node listing it. Each layer has its
//  own position, euler (radians) and scale keys; a layer or channel with
//  fewer than two keys leaves the node's value alone.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "mathlib/vector2.h"
#include "scene/nanimator.h"
#include "util/nanimkeyarray.h"

class nUvAnimator : public nAnimator
{
public:
    enum
    {
        NumLayers = nGfxServer2::MaxTextureStages,
    };

    nUvAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    Type GetAnimatorType() const override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    /// the layer must be in 0 .. NumLayers - 1
    void AddPosKey(int layer, float time, const vector2& pos);
    /// angles in radians
    void AddEulerKey(int layer, float time, const vector2& euler);
    void AddScaleKey(int layer, float time, const vector2& scale);
    const nAnimKeyArray<vector2>& GetPosKeys(int layer) const;
    const nAnimKeyArray<vector2>& GetEulerKeys(int layer) const;
    const nAnimKeyArray<vector2>& GetScaleKeys(int layer) const;

protected:
    ~nUvAnimator() override;

    nAnimKeyArray<vector2> posArray[NumLayers];
    nAnimKeyArray<vector2> eulerArray[NumLayers];
    nAnimKeyArray<vector2> scaleArray[NumLayers];
};

#endif
