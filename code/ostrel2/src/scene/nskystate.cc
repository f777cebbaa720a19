//------------------------------------------------------------------------------
//  nSkyState
//------------------------------------------------------------------------------
#include "scene/nskystate.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"

N_IMPLEMENT_CLASS(nSkyState, "nabstractshadernode")

nSkyState::nSkyState()
{
}

nSkyState::~nSkyState()
{
}

void nSkyState::Attach(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    // Shader animators run before the base attach, so the state's arguments are current when
    // nSkyNode blends them.
    this->InvokeAnimators(nAnimator::Shader, renderContext);
    nTransformNode::Attach(sceneServer, renderContext);
}

bool nSkyState::HasTransform() const
{
    // A state reports no transform; nSkyNode uses it only for its shader arguments.
    return false;
}
