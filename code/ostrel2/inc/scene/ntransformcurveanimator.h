#ifndef N_TRANSFORMCURVEANIMATOR_H
#define N_TRANSFORMCURVEANIMATOR_H
//------------------------------------------------------------------------------
//  nTransformCurveAnimator: moves, rotates and scales the transform node
//  that lists it from curves 0, 1 and 2 (position, rotation quaternion,
//  scale) of one group of an animation resource. The group's own loop type
//  applies; the animator's is not used.
//
//  The animation is shared by name through the animation server: acquired
//  at the first LoadResources(), dropped at UnloadResources() and when the
//  name changes.
//------------------------------------------------------------------------------
#include "scene/nanimator.h"
#include "scene/nsharedanimation.h"

class nTransformCurveAnimator : public nAnimator
{
public:
    nTransformCurveAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    /// loads the animation; the resources count as valid even when it fails
    bool LoadResources() override;
    void UnloadResources() override;
    Type GetAnimatorType() const override;
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    /// drops the current animation; the next LoadResources() loads the new one
    void SetAnimation(const char* name);
    const char* GetAnimation() const { return this->animation.GetName().Get(); }
    void SetAnimationGroup(int group) { this->animationGroup = group; }
    int GetAnimationGroup() const { return this->animationGroup; }
    /// null while no animation is loaded
    nAnimation* GetAnimationObject() const { return this->animation.Get(); }

protected:
    ~nTransformCurveAnimator() override;

    int animationGroup;
    nSharedAnimation animation;
};

#endif
