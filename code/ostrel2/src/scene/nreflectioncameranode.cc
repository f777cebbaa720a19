//------------------------------------------------------------------------------
//  nReflectionCameraNode
//------------------------------------------------------------------------------
#include "scene/nreflectioncameranode.h"
#include "kernel/nkernelserver.h"
#include "mathlib/polar.h"

// Sets up a camera that renders the scene mirrored in a plane. The plane passes through the model
// matrix's translation, and the model's Y axis is its normal. RenderCamera flips the normal to
// suit the eye's side. It builds the mirrored view with ComputeReflectionViewMatrix, then passes
// that view and the plane to ComputeClipProjection.
N_IMPLEMENT_CLASS(nReflectionCameraNode, "nclippingcameranode")

nReflectionCameraNode::nReflectionCameraNode()
{
}

nReflectionCameraNode::~nReflectionCameraNode()
{
}

bool nReflectionCameraNode::RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                                         const matrix44& projectionMatrix)
{
    vector3 normal = modelMatrix.YAxis();
    const vector3 position = modelMatrix.Translation();
    const vector3 eye = NegatedEye(viewMatrix);
    vector3 unitNormal = normal;
    unitNormal.Norm();
    // the opposite choice to the clipping camera: the eye is on the
    // normal's side of the plane
    if (vector3::Dot(eye + position, unitNormal) >= 0.0f)
    {
        // Flipping the normal turns the clip plane around, so the projection clips away the other
        // half-space.
        normal = -normal;
    }
    // The view must be computed first, because the clip projection is derived from the reflected
    // view and not from the incoming one.
    this->viewMatrix = ComputeReflectionViewMatrix(viewMatrix, position);
    this->projectionMatrix = ComputeClipProjection(this->viewMatrix, projectionMatrix, normal, position);
    return true;
}

matrix44 nReflectionCameraNode::ComputeReflectionViewMatrix(const matrix44& view, const vector3& point)
{
    matrix44 w = view;
    w.SetTranslation(vector3(0.0f, 0.0f, 0.0f));
    vector3 up = w.YAxis();
    up.Norm();
    w.m[1][0] = up.x;
    w.m[1][1] = up.y;
    w.m[1][2] = up.z;
    const polar2 angles(up);
    // Mirroring the view about the plane tilts it by twice the up vector's theta; the sign follows
    // the z part of the original view's Y row.
    w.RotateX((view.m[1][2] > 0.0f) ? -2.0f * angles.theta : 2.0f * angles.theta);

    vector3 u(0.0f, -point.y, 0.0f);
    u.Rotate(vector3(1.0f, 0.0f, 0.0f), angles.theta);
    u.Rotate(vector3(0.0f, 1.0f, 0.0f), angles.rho);
    const vector3 t = view.Translation();
    // The Y part is mirrored (2*u.y minus t.y) while X and Z are offset, which moves the eye to
    // the far side of the plane.
    w.SetTranslation(vector3(t.x - 2.0f * u.x, 2.0f * u.y - t.y, t.z - 2.0f * u.z));
    return w;
}
