#ifndef N_CLIPPINGCAMERANODE_H
#define N_CLIPPINGCAMERANODE_H
//------------------------------------------------------------------------------
//  nClippingCameraNode: keeps the current view and bends the projection's
//  near plane onto the plane through its instance's position with its y
//  axis as normal, so that only what lies beyond the plane is drawn (the
//  refraction of a reflecting surface). The plane is moved 0.2 units
//  towards the eye.
//------------------------------------------------------------------------------
#include "scene/nabstractcameranode.h"

class nClippingCameraNode : public nAbstractCameraNode
{
public:
    nClippingCameraNode();

    bool RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                      const matrix44& projectionMatrix) override;

    /// the projection whose near plane is the plane through the point with
    /// the normal (both in world space, seen through the view)
    static matrix44 ComputeClipProjection(const matrix44& view, const matrix44& projection, const vector3& normal,
                                          const vector3& point);

protected:
    ~nClippingCameraNode() override;
    /// the negated eye position of the view
    static vector3 NegatedEye(const matrix44& view);
};

#endif
