#ifndef N_REFLECTIONCAMERANODE_H
#define N_REFLECTIONCAMERANODE_H
//------------------------------------------------------------------------------
//  nReflectionCameraNode: mirrors the current view at the height of its
//  instance and clips at the plane through its position, so that the
//  mirrored scene above a reflecting surface is drawn.
//------------------------------------------------------------------------------
#include "scene/nclippingcameranode.h"

class nReflectionCameraNode : public nClippingCameraNode
{
public:
    nReflectionCameraNode();

    bool RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                      const matrix44& projectionMatrix) override;

    /// the view mirrored at the horizontal plane through the point
    static matrix44 ComputeReflectionViewMatrix(const matrix44& view, const vector3& point);

protected:
    ~nReflectionCameraNode() override;
};

#endif
