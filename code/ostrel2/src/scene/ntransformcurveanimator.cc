//------------------------------------------------------------------------------
//  nTransformCurveAnimator
//------------------------------------------------------------------------------
#include "scene/ntransformcurveanimator.h"
#include "anim2/nanimation.h"
#include "kernel/nkernelserver.h"
#include "scene/nrendercontext.h"
#include "scene/ntransformnode.h"

// Registers nTransformCurveAnimator with the kernel as a subclass of nanimator. Its script
// commands are set up by n_initcmds_nTransformCurveAnimator in the commands file.
N_IMPLEMENT_CLASS_CMDS(nTransformCurveAnimator, "nanimator")

namespace
{
/// position, rotation and scale
const int NumCurves = 3;
}

// The group index starts at 0. A script can change it through setanimationgroup, and Animate
// checks it against the loaded animation on each frame.
nTransformCurveAnimator::nTransformCurveAnimator() :
    animationGroup(0)
{
}

nTransformCurveAnimator::~nTransformCurveAnimator()
{
}

nAnimator::Type nTransformCurveAnimator::GetAnimatorType() const
{
    // nTransformNode::RenderTransform calls InvokeAnimators with nAnimator::Transform, so
    // animators of this type run right before the node builds its model matrix.
    return Transform;
}

void nTransformCurveAnimator::SetAnimation(const char* name)
{
    // This only records the resource name. Nothing loads until LoadResources runs, which Animate
    // does on its own while the resources are not valid.
    this->animation.SetName(name);
}

bool nTransformCurveAnimator::LoadResources()
{
    // an animation that does not load leaves the resources valid all the same
    this->animation.Load("nTransformCurveAnimator");
    // The result comes from the base class alone. A failed animation load is caught later, by the
    // IsLoaded check in Animate.
    return nAnimator::LoadResources();
}

void nTransformCurveAnimator::UnloadResources()
{
    nAnimator::UnloadResources();
    // The base resources are released first, then the animation, which is the reverse of the order
    // LoadResources uses.
    this->animation.Unload();
}

void nTransformCurveAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    // NodeAs gives null for a node that is not an nTransformNode. Such a node is left untouched.
    nTransformNode* node = this->NodeAs<nTransformNode>(sceneNode, "transform node");
    if (!node)
    {
        return;
    }
    if (!this->AreResourcesValid())
    {
        // Resources load lazily on the first frame that needs them. Since the load result is not
        // checked here, the null and IsLoaded test below is what keeps sampling off an unloaded
        // animation.
        this->LoadResources();
    }
    // no name, or a file that did not load (reported when loading)
    nAnimation* anim = this->animation.Get();
    if (!anim || !anim->IsLoaded())
    {
        return;
    }
    float time = 0.0f;
    // With no float on the render context's channel there is no time to sample at, so the node
    // keeps its previous pose.
    if (!this->GetChannelFloat(renderContext, time))
    {
        return;
    }
    // The group must exist and hold at least three curves, and only the first three are used. For
    // example, group 2 in an animation with 2 groups, or a group with only 2 curves, logs a
    // message and skips the frame, once per frame.
    if ((this->animationGroup < 0) || (this->animationGroup >= anim->GetNumGroups()) ||
        (anim->GetGroupAt(this->animationGroup).GetNumCurves() < NumCurves))
    {
        n_log_print("*** %s: animation '%s' has no group %d with position, rotation and scale curves, "
                    "frame skipped\n",
                    this->GetFullName().Get(), this->animation.GetName().Get(), this->animationGroup);
        return;
    }
    // static scratch values: animation runs on the main thread only
    static vector4 values[NumCurves];
    // Every frame starts from zeros rather than from the previous frame's samples, which the
    // static array would otherwise keep.
    for (vector4& v : values)
    {
        v = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Curves 0, 1 and 2 of the group are sampled at the channel time. Curve 0 is read as position,
    // curve 1 as a quaternion in x, y, z, w order, and curve 2 as scale; the w of position and
    // scale is dropped.
    anim->SampleCurves(time, this->animationGroup, 0, NumCurves, values);
    node->SetPosition(vector3(values[0].x, values[0].y, values[0].z));
    node->SetQuat(quaternion(values[1].x, values[1].y, values[1].z, values[1].w));
    node->SetScale(vector3(values[2].x, values[2].y, values[2].z));
}
