//------------------------------------------------------------------------------
//  nOverlookCameraNode
//------------------------------------------------------------------------------
#include "scene/noverlookcameranode.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"

N_IMPLEMENT_CLASS(nOverlookCameraNode, "nabstractcameranode")

nOverlookCameraNode::nOverlookCameraNode()
{
}

nOverlookCameraNode::~nOverlookCameraNode()
{
}

// The view comes from the model's position alone. Both the model's rotation and the incoming view
// matrix are ignored, and only the projection is kept as given.
bool nOverlookCameraNode::RenderCamera(const matrix44& modelMatrix, const matrix44& /*viewMatrix*/,
                                       const matrix44& projectionMatrix)
{
    this->projectionMatrix = projectionMatrix;
    const vector3 position = modelMatrix.Translation();
    matrix44 m;
    // The rotation is a fixed quarter turn about X, so the view direction never follows the
    // model's orientation.
    m.RotateX(N_HALF_PI);
    // translation(-P) x Rx
    m.SetTranslation(m.TransformPoint(vector3(-position.x, -position.y, -position.z)));
    this->viewMatrix = m;
    return true;
}
