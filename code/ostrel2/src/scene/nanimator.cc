//------------------------------------------------------------------------------
//  nAnimator (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nanimator.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nAnimator, "nscenenode")

nAnimator::nAnimator()
{
}

nAnimator::~nAnimator()
{
}

nAnimator::Type nAnimator::GetAnimatorType() const
{
    return InvalidType;
}

void nAnimator::Animate(nSceneNode* /*sceneNode*/, nRenderContext* /*renderContext*/)
{
}
