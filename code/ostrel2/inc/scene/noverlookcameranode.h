#ifndef N_OVERLOOKCAMERANODE_H
#define N_OVERLOOKCAMERANODE_H
//------------------------------------------------------------------------------
//  nOverlookCameraNode: a camera looking straight along the y axis from its
//  instance's position; its orientation is ignored. The projection is the
//  current one.
//------------------------------------------------------------------------------
#include "scene/nabstractcameranode.h"

class nOverlookCameraNode : public nAbstractCameraNode
{
public:
    nOverlookCameraNode();

    bool RenderCamera(const matrix44& modelMatrix, const matrix44& viewMatrix,
                      const matrix44& projectionMatrix) override;

protected:
    ~nOverlookCameraNode() override;
};

#endif
