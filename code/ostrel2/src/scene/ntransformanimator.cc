//------------------------------------------------------------------------------
//  nTransformAnimator
//------------------------------------------------------------------------------
#include "scene/ntransformanimator.h"
#include "kernel/nkernelserver.h"
#include "scene/nrendercontext.h"
#include "scene/ntransformnode.h"

N_IMPLEMENT_CLASS_CMDS(nTransformAnimator, "nanimator")

nTransformAnimator::nTransformAnimator() :
    posArray(0, 4),
    eulerArray(0, 4),
    scaleArray(0, 4),
    quatArray(0, 4)
{
}

nTransformAnimator::~nTransformAnimator()
{
    this->posArray.Delete();
    this->eulerArray.Delete();
    this->scaleArray.Delete();
    this->quatArray.Delete();
}

nAnimator::Type nTransformAnimator::GetAnimatorType() const
{
    return Transform;
}

void nTransformAnimator::AddPosKey(float time, const vector3& pos)
{
    // Keys are appended in call order; each of the four arrays is sampled on its own in Animate.
    this->posArray.Append(nAnimKey<vector3>(time, pos));
}

void nTransformAnimator::AddEulerKey(float time, const vector3& euler)
{
    this->eulerArray.Append(nAnimKey<vector3>(time, euler));
}

void nTransformAnimator::AddScaleKey(float time, const vector3& scale)
{
    this->scaleArray.Append(nAnimKey<vector3>(time, scale));
}

void nTransformAnimator::AddQuatKey(float time, const quaternion& quat)
{
    this->quatArray.Append(nAnimKey<quaternion>(time, quat));
}

void nTransformAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    n_assert2(renderContext, "animators animate for a render context");
    nTransformNode* node = this->NodeAs<nTransformNode>(sceneNode, "transform node");
    if (!node)
    {
        return;
    }
    float time = 0.0f;
    // When the channel variable is missing, the warning is printed and every array is sampled at
    // time 0. Only a channel that exists but cannot be read as a float skips the frame.
    const nVariable* var = renderContext->GetVariable(this->channelVarHandle);
    if (!var)
    {
        n_log_print("Warning: nTransformAnimator::Animate() ChannelVariable '%s' not found!\n",
                    this->GetChannelForMessage());
    }
    else if (!this->GetChannelFloat(renderContext, time))
    {
        return;
    }

    // static scratch keys: animation runs on the main thread only
    static nAnimKey<vector3> key;
    static nAnimKey<quaternion> quatKey;
    // An array that Sample cannot use leaves that part of the node's transform untouched.
    if (this->posArray.Sample(time, this->loopType, key))
    {
        node->SetPosition(key.GetValue());
    }
    if (this->quatArray.Sample(time, this->loopType, quatKey))
    {
        node->SetQuat(quatKey.GetValue());
    }
    // Euler keys are applied after the quaternion keys, so when both sample, the euler rotation is
    // the one left on the node; SaveCmds relies on this order.
    if (this->eulerArray.Sample(time, this->loopType, key))
    {
        node->SetEuler(key.GetValue());
    }
    if (this->scaleArray.Sample(time, this->loopType, key))
    {
        // Scale is set last and is independent of the rotation keys.
        node->SetScale(key.GetValue());
    }
}
