//------------------------------------------------------------------------------
//  nIntAnimator
//------------------------------------------------------------------------------
#include "scene/nintanimator.h"
#include "kernel/nkernelserver.h"
#include "scene/nabstractshadernode.h"

N_IMPLEMENT_CLASS_CMDS(nIntAnimator, "nshaderanimator")

nIntAnimator::nIntAnimator() :
    keyArray(0, 4)
{
}

nIntAnimator::~nIntAnimator()
{
    // Frees the integer keys the animator owns.
    this->keyArray.Delete();
}

void nIntAnimator::AddKey(float time, int value)
{
    // Appended in call order with no sorting and no check for repeated times.
    this->keyArray.Append(nAnimKey<int>(time, value));
}

void nIntAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    // Without a shader node or a channel time from the render context the method returns and the
    // node is not touched.
    nAbstractShaderNode* node = this->NodeAs<nAbstractShaderNode>(sceneNode, "shader node");
    float time = 0.0f;
    if (!node || !this->GetChannelFloat(renderContext, time))
    {
        return;
    }
    // static scratch key: animation runs on the main thread only
    static nAnimKey<int> key;
    // On a successful sample the integer value goes to the node's parameter; otherwise the
    // parameter is left as it was.
    if (this->keyArray.Sample(time, this->loopType, key))
    {
        // an invalid parameter makes the node warn
        node->SetInt(this->param, key.GetValue());
    }
}
