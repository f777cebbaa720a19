//------------------------------------------------------------------------------
//  nCameraNode
//------------------------------------------------------------------------------
#include "scene/ncameranode.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"
#include "mathlib/polar.h"

N_IMPLEMENT_CLASS(nCameraNode, "nabstractcameranode")

nCameraNode::nCameraNode()
{
}

nCameraNode::~nCameraNode()
{
}

bool nCameraNode::RenderCamera(const matrix44& modelMatrix, const matrix44& /*viewMatrix*/,
                               const matrix44& projectionMatrix)
{
    // The view matrix argument is ignored. The view is rebuilt from the model matrix's z axis and
    // translation alone, so any roll about that axis is lost.
    this->projectionMatrix = projectionMatrix;
    const vector3 position = modelMatrix.Translation();
    vector3 zAxis = modelMatrix.ZAxis();
    // Normalized so that polar2 reads clean angles from a pure direction.
    zAxis.Norm();
    const polar2 angles(zAxis);
    matrix44 m;
    m.RotateX(angles.theta - N_HALF_PI);
    // theta, less a quarter turn, tilts the view about x, and rho turns it about y.
    m.RotateY(angles.rho);
    // translation(P) x Rx x Ry
    m.SetTranslation(m.TransformPoint(position));
    this->viewMatrix = m;
    return true;
}
