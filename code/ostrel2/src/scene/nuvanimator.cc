//------------------------------------------------------------------------------
//  nUvAnimator
//------------------------------------------------------------------------------
#include "scene/nuvanimator.h"
#include "kernel/nkernelserver.h"
#include "scene/nabstractshadernode.h"

N_IMPLEMENT_CLASS_CMDS(nUvAnimator, "nanimator")

namespace
{
// This guards the C++ interface with an assertion. The script commands test the layer with IsLayer
// first and log instead, so a bad script layer never reaches this check.
void CheckLayer(int layer)
{
    n_assert2((layer >= 0) && (layer < nUvAnimator::NumLayers), "uv layers are 0 to 3");
}
}

nUvAnimator::nUvAnimator()
{
    // Each of the NumLayers layers gets its own position, euler and scale key arrays.
    for (int layer = 0; layer < NumLayers; layer++)
    {
        this->posArray[layer].Reallocate(0, 16);
        this->eulerArray[layer].Reallocate(0, 16);
        this->scaleArray[layer].Reallocate(0, 16);
    }
}

nUvAnimator::~nUvAnimator()
{
    for (int layer = 0; layer < NumLayers; layer++)
    {
        // All three arrays of every layer are released with the animator.
        this->posArray[layer].Delete();
        this->eulerArray[layer].Delete();
        this->scaleArray[layer].Delete();
    }
}

nAnimator::Type nUvAnimator::GetAnimatorType() const
{
    // Shader animators run on shader nodes, not in nTransformNode::RenderTransform.
    return Shader;
}

void nUvAnimator::AddPosKey(int layer, float time, const vector2& pos)
{
    CheckLayer(layer);
    // Keys are appended in call order and not sorted here.
    this->posArray[layer].Append(nAnimKey<vector2>(time, pos));
}

void nUvAnimator::AddEulerKey(int layer, float time, const vector2& euler)
{
    CheckLayer(layer);
    // Angles are stored as given, in radians. The script command addeulerkey converts from degrees
    // before calling this.
    this->eulerArray[layer].Append(nAnimKey<vector2>(time, euler));
}

void nUvAnimator::AddScaleKey(int layer, float time, const vector2& scale)
{
    CheckLayer(layer);
    this->scaleArray[layer].Append(nAnimKey<vector2>(time, scale));
}

// The returned reference points into the animator and stays valid only as long as it does.
const nAnimKeyArray<vector2>& nUvAnimator::GetPosKeys(int layer) const
{
    CheckLayer(layer);
    return this->posArray[layer];
}

const nAnimKeyArray<vector2>& nUvAnimator::GetEulerKeys(int layer) const
{
    CheckLayer(layer);
    return this->eulerArray[layer];
}

const nAnimKeyArray<vector2>& nUvAnimator::GetScaleKeys(int layer) const
{
    CheckLayer(layer);
    return this->scaleArray[layer];
}

void nUvAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    nAbstractShaderNode* node = this->NodeAs<nAbstractShaderNode>(sceneNode, "shader node");
    float time = 0.0f;
    // A node that is not a shader node, or a context with no channel time, changes nothing.
    if (!node || !this->GetChannelFloat(renderContext, time))
    {
        return;
    }
    // static scratch key: animation runs on the main thread only
    static nAnimKey<vector2> key;
    // A channel whose Sample returns false leaves that node value alone. For example, a layer with
    // only position keys changes only its uv offset, and its rotation and scale keep their last
    // values.
    for (int layer = 0; layer < NumLayers; layer++)
    {
        if (this->posArray[layer].Sample(time, this->loopType, key))
        {
            node->SetUvPos(layer, key.GetValue());
        }
        if (this->eulerArray[layer].Sample(time, this->loopType, key))
        {
            node->SetUvEuler(layer, key.GetValue());
        }
        if (this->scaleArray[layer].Sample(time, this->loopType, key))
        {
            node->SetUvScale(layer, key.GetValue());
        }
    }
}
