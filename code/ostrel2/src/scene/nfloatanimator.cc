//------------------------------------------------------------------------------
//  nFloatAnimator
//------------------------------------------------------------------------------
#include "scene/nfloatanimator.h"
#include "kernel/nkernelserver.h"
#include "scene/nabstractshadernode.h"

N_IMPLEMENT_CLASS_CMDS(nFloatAnimator, "nshaderanimator")

nFloatAnimator::nFloatAnimator() :
    keyArray(0, 4)
{
}

// Frees the keys the animator owns.
nFloatAnimator::~nFloatAnimator()
{
    this->keyArray.Delete();
}

void nFloatAnimator::AddKey(float time, float value)
{
    // Keys are appended as given, in call order; nothing sorts them or rejects a repeated time.
    this->keyArray.Append(nAnimKey<float>(time, value));
}

void nFloatAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    // A node that is not a shader node, or a render context without a usable channel value, leaves
    // the node unchanged.
    nAbstractShaderNode* node = this->NodeAs<nAbstractShaderNode>(sceneNode, "shader node");
    float time = 0.0f;
    if (!node || !this->GetChannelFloat(renderContext, time))
    {
        return;
    }
    // static scratch key: animation runs on the main thread only
    static nAnimKey<float> key;
    // Sample fills key for the channel time under the loop type; when it fails the parameter keeps
    // its last value.
    if (this->keyArray.Sample(time, this->loopType, key))
    {
        // an invalid parameter makes the node warn
        node->SetFloat(this->param, key.GetValue());
    }
}
