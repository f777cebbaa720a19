//------------------------------------------------------------------------------
//  nVectorAnimator
//------------------------------------------------------------------------------
#include "scene/nvectoranimator.h"
#include "kernel/nkernelserver.h"
#include "scene/nabstractshadernode.h"

// Registered as a subclass of nshaderanimator, which provides param, loopType and the channel
// lookup used in Animate.
N_IMPLEMENT_CLASS_CMDS(nVectorAnimator, "nshaderanimator")

nVectorAnimator::nVectorAnimator() :
    keyArray(0, 4)
{
}

nVectorAnimator::~nVectorAnimator()
{
    // The key array is released with the animator.
    this->keyArray.Delete();
}

void nVectorAnimator::AddKey(float time, const vector4& value)
{
    // Keys are appended in call order and not sorted.
    this->keyArray.Append(nAnimKey<vector4>(time, value));
}

void nVectorAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    nAbstractShaderNode* node = this->NodeAs<nAbstractShaderNode>(sceneNode, "shader node");
    float time = 0.0f;
    // A node that is not a shader node, or a context with no channel time, gets no update.
    if (!node || !this->GetChannelFloat(renderContext, time))
    {
        return;
    }
    // static scratch key: animation runs on the main thread only
    static nAnimKey<vector4> key;
    // When Sample returns false, for example with no keys, the shader parameter keeps its previous
    // value.
    if (this->keyArray.Sample(time, this->loopType, key))
    {
        // an invalid parameter makes the node warn
        node->SetVector(this->param, key.GetValue());
    }
}
