#ifndef N_BLENDSHAPEANIMATOR_H
#define N_BLENDSHAPEANIMATOR_H
//------------------------------------------------------------------------------
//  nBlendShapeAnimator: sets the shape weights of the blend-shape node that
//  lists it from the curves of one group of an animation resource: curve i
//  drives shape i through its x component. Group 0 tells how many curves
//  (shapes) there are; the sampled group's own loop type applies.
//
//  The animation is shared by name through the animation server; unlike the
//  transform-curve animator, the node's resources stay invalid while it
//  does not load, so every frame tries again.
//------------------------------------------------------------------------------
#include "scene/nanimator.h"
#include "scene/nsharedanimation.h"

class nBlendShapeAnimator : public nAnimator
{
public:
    nBlendShapeAnimator();

    bool SaveCmds(nPersistServer* ps) override;
    /// false, and the resources stay invalid, when the animation does not load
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
    ~nBlendShapeAnimator() override;

    int animationGroup;
    nSharedAnimation animation;
};

#endif
