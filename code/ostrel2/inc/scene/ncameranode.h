#ifndef N_CAMERANODE_H
#define N_CAMERANODE_H
//------------------------------------------------------------------------------
//  nCameraNode: a camera looking along the z axis of its instance's model
//  matrix, from its position; the projection is the current one.
//------------------------------------------------------------------------------
#include "scene/nabstractcameranode.h"

class nCameraNode : public nAbstractCameraNode
{
public:
    nCameraNode();

    bool RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                      const matrix44& projectionMatrix) override;

protected:
    ~nCameraNode() override;
};

#endif
