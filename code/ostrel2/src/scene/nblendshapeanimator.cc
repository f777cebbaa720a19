//------------------------------------------------------------------------------
//  nBlendShapeAnimator
//------------------------------------------------------------------------------
#include "scene/nblendshapeanimator.h"
#include "anim2/nanimation.h"
#include "kernel/nkernelserver.h"
#include "scene/nblendshapenode.h"
#include "scene/nrendercontext.h"

N_IMPLEMENT_CLASS_CMDS(nBlendShapeAnimator, "nanimator")

nBlendShapeAnimator::nBlendShapeAnimator() :
    animationGroup(0)
{
}

nBlendShapeAnimator::~nBlendShapeAnimator()
{
}

nAnimator::Type nBlendShapeAnimator::GetAnimatorType() const
{
    return BlendShape;
}

void nBlendShapeAnimator::SetAnimation(const char* name)
{
    this->animation.SetName(name);
}

bool nBlendShapeAnimator::LoadResources()
{
    // The animation file loads before the base resources, and when it fails the base LoadResources
    // is never called.
    if (!this->animation.Load("nBlendShapeAnimator"))
    {
        return false;
    }
    return nAnimator::LoadResources();
}

void nBlendShapeAnimator::UnloadResources()
{
    // Undoes LoadResources in reverse order, base part first and then the animation file.
    nAnimator::UnloadResources();
    this->animation.Unload();
}

void nBlendShapeAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    nBlendShapeNode* node = this->NodeAs<nBlendShapeNode>(sceneNode, "blend-shape node");
    if (!node)
    {
        return;
    }
    if (!this->AreResourcesValid())
    {
        // Loads lazily on the first Animate. The result is not checked because the test on the
        // animation right after covers a failed load.
        this->LoadResources();
    }
    // no name, or a file that did not load (reported when loading)
    nAnimation* anim = this->animation.Get();
    if (!anim || !anim->IsLoaded())
    {
        return;
    }
    float time = 0.0f;
    if (!this->GetChannelFloat(renderContext, time))
    {
        return;
    }
    const char* name = this->animation.GetName().Get();
    // Each check below logs and skips the frame instead of asserting, so the node keeps the
    // weights it had and a bad file only stops them changing.
    if ((0 == anim->GetNumGroups()) || (this->animationGroup < 0) || (this->animationGroup >= anim->GetNumGroups()))
    {
        n_log_print("*** %s: animation '%s' has no group %d, frame skipped\n", this->GetFullName().Get(), name,
                    this->animationGroup);
        return;
    }
    // Group 0 fixes the curve count. For example, if group 0 has 3 curves and animationGroup is 2,
    // group 2 must have at least 3 curves, and the first 3 are sampled.
    const int numCurves = anim->GetGroupAt(0).GetNumCurves();
    if (numCurves > nBlendShapeNode::MaxShapes)
    {
        n_log_print("*** %s: animation '%s' has %d curves for at most %d shapes, frame skipped\n",
                    this->GetFullName().Get(), name, numCurves, int(nBlendShapeNode::MaxShapes));
        return;
    }
    if (anim->GetGroupAt(this->animationGroup).GetNumCurves() < numCurves)
    {
        n_log_print("*** %s: group %d of animation '%s' has fewer than the %d curves of group 0, frame skipped\n",
                    this->GetFullName().Get(), this->animationGroup, name, numCurves);
        return;
    }
    // static scratch values: animation runs on the main thread only
    static vector4 values[nBlendShapeNode::MaxShapes];
    for (vector4& v : values)
    {
        // The array is static and shared across calls, so it is cleared every frame to keep values
        // from an earlier node out of it.
        v = vector4(0.0f, 0.0f, 0.0f, 0.0f);
    }
    anim->SampleCurves(time, this->animationGroup, 0, numCurves, values);
    for (int i = 0; i < numCurves; i++)
    {
        // Only the x component of curve i is used, as the weight of target i.
        node->SetWeightAt(i, values[i].x);
    }
}
