#ifndef N_ANIMATOR_H
#define N_ANIMATOR_H
//------------------------------------------------------------------------------
//  nAnimator: a scene node that changes the node listing it, once per
//  render context, from a value of the context (normally the time).
//
//  A node calls the animators of its list whose type matches the phase it
//  is in: transform animators before a transform node computes its matrix,
//  shader animators before a material node sets its per-instance values.
//
//  Placeholder until its subsystem is built: the type and the two calls,
//  answering InvalidType and animating nothing.
//------------------------------------------------------------------------------
#include "scene/nscenenode.h"

class nAnimator : public nSceneNode
{
public:
    enum Type
    {
        /// never invoked by type
        InvalidType = 0,
        Transform = 1,
        Shader = 2,
        BlendShape = 3,
    };

    nAnimator();

    virtual Type GetAnimatorType() const;
    /// changes the scene node (or the context's overrides) for this context
    virtual void Animate(nSceneNode* sceneNode, nRenderContext* renderContext);

protected:
    ~nAnimator() override;
};

#endif
