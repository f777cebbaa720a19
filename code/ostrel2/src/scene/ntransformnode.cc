//------------------------------------------------------------------------------
//  nTransformNode
//------------------------------------------------------------------------------
#include "scene/ntransformnode.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nkernelserver.h"
#include "scene/nanimator.h"
#include "scene/nsceneserver.h"

N_IMPLEMENT_CLASS_CMDS(nTransformNode, "nscenenode")

nTransformNode::nTransformNode() :
    transformNodeFlags(Active)
{
}

nTransformNode::~nTransformNode()
{
}

// Only the Active bit changes; LockViewer and any other flags keep their state. SetLockViewer
// works the same way on its own bit.
void nTransformNode::SetActive(bool b)
{
    if (b)
    {
        this->transformNodeFlags |= Active;
    }
    else
    {
        this->transformNodeFlags &= ~Active;
    }
}

void nTransformNode::SetLockViewer(bool b)
{
    if (b)
    {
        this->transformNodeFlags |= LockViewer;
    }
    else
    {
        this->transformNodeFlags &= ~LockViewer;
    }
}

bool nTransformNode::HasTransform() const
{
    return true;
}

void nTransformNode::Attach(nSceneServer* sceneServer, nRenderContext* renderContext)
{
    n_assert(sceneServer);
    // An inactive node attaches neither itself nor, through the base Attach, any of its children,
    // so its whole subtree drops out of the frame.
    if (this->GetActive())
    {
        // BeginGroup and EndGroup bracket the base Attach, so the children are attached inside
        // this node's group.
        sceneServer->BeginGroup(this, renderContext);
        nSceneNode::Attach(sceneServer, renderContext);
        sceneServer->EndGroup();
    }
}

bool nTransformNode::RenderTransform(nSceneServer* sceneServer, nRenderContext* renderContext,
                                     const matrix44& parentMatrix)
{
    n_assert(sceneServer);
    n_assert(renderContext);
    // Transform animators run first, so the matrix below already uses this frame's position,
    // rotation and scale.
    this->InvokeAnimators(nAnimator::Transform, renderContext);
    matrix44 model = this->transform.GetMatrix() * parentMatrix;
    if (this->GetLockViewer())
    {
        // only the translation follows the viewer
        const matrix44& invView = nGfxServer2::Instance()->GetTransform(nGfxServer2::InvView);
        // Only the translation is replaced, by the camera position taken from the inverse view
        // matrix. Rotation and scale from the node and its parents stay as they are.
        model.SetTranslation(invView.Translation());
    }
    sceneServer->SetModelTransform(model);
    // This implementation always returns true.
    return true;
}
