//------------------------------------------------------------------------------
//  nClippingCameraNode
//------------------------------------------------------------------------------
#include "scene/nclippingcameranode.h"
#include "kernel/nkernelserver.h"

#include <cmath>

N_IMPLEMENT_CLASS(nClippingCameraNode, "nabstractcameranode")

namespace
{
// Returns 1, -1 or 0 by the sign of f, so a zero component of the normal adds nothing to the clip
// computation below.
float Sign(float f)
{
    return (f > 0.0f) ? 1.0f : ((f < 0.0f) ? -1.0f : 0.0f);
}
}

nClippingCameraNode::nClippingCameraNode()
{
}

nClippingCameraNode::~nClippingCameraNode()
{
}

// Strips the translation from the view, inverts the remaining rotation and runs the view's
// translation through it; with row vectors a camera at c has view translation -c·R, so the result
// is the camera position negated.
vector3 nClippingCameraNode::NegatedEye(const matrix44& view)
{
    matrix44 rotation = view;
    rotation.SetTranslation(vector3(0.0f, 0.0f, 0.0f));
    rotation.Invert();
    return rotation.TransformPoint(view.Translation());
}

bool nClippingCameraNode::RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                                       const matrix44& projectionMatrix)
{
    // The model's Y axis serves as the plane normal and its translation as a point on the plane.
    vector3 normal = modelMatrix.YAxis();
    const vector3 position = modelMatrix.Translation();
    const vector3 eye = NegatedEye(viewMatrix);
    normal.Norm();
    // the eye ends up on the side opposite to the normal (or on the plane)
    if (vector3::Dot(eye + position, normal) < 0.0f)
    {
        normal = -normal;
    }
    // The clip plane is moved 0.2 units against the oriented normal before it enters the
    // projection.
    const vector3 point = position - normal * 0.2f;
    // Stores the oblique projection and the unchanged view in the node's members; the method
    // always reports success.
    this->projectionMatrix = ComputeClipProjection(viewMatrix, projectionMatrix, normal, point);
    this->viewMatrix = viewMatrix;
    return true;
}

matrix44 nClippingCameraNode::ComputeClipProjection(const matrix44& view, const matrix44& projection,
                                                    const vector3& normal, const vector3& point)
{
    // The plane is taken into view space as a unit normal and a distance d, so a view-space point
    // p lies on it when Dot(p, viewNormal) + d is zero.
    const vector3 viewPoint = view.TransformPoint(point);
    vector3 viewNormal = view.TransformDirection(normal);
    viewNormal.Norm();
    const float d = -vector3::Dot(viewPoint, viewNormal);

    // how steeply the view looks up or down, kept from reaching 0
    vector3 up = view.YAxis();
    up.Norm();
    // For example up.y of -0.8 gives s = 0.8, while up.y of 0.05 is raised to 0.1.
    float s = std::fabs(up.y);
    if (s < 0.1f)
    {
        s = 0.1f;
    }
    // e is the reciprocal of the plane (viewNormal, d) dotted with (qx, qy, -1, qw), where qx and
    // qy carry the normal's signs over the projection's x and y scales and every q term is scaled
    // by s.
    const float qx = s * Sign(viewNormal.x) / projection.m[0][0];
    const float qy = s * Sign(viewNormal.y) / projection.m[1][1];
    const float qw = s * (projection.m[2][2] + 1.0f) / projection.m[3][2];
    const float e = 1.0f / (viewNormal.x * qx + viewNormal.y * qy - viewNormal.z + d * qw);

    // Only the third column changes: the depth output of a view-space point becomes e times its
    // plane expression, zero on the plane, while x, y and w still come from the original
    // projection.
    matrix44 result = projection;
    result.m[0][2] = viewNormal.x * e;
    result.m[1][2] = viewNormal.y * e;
    result.m[2][2] = viewNormal.z * e;
    result.m[3][2] = d * e;
    return result;
}
