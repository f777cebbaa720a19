//------------------------------------------------------------------------------
//  nAbstractCameraNode
//------------------------------------------------------------------------------
#include "scene/nabstractcameranode.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nAbstractCameraNode, "ntransformnode")

nAbstractCameraNode::nAbstractCameraNode()
{
}

nAbstractCameraNode::~nAbstractCameraNode()
{
}

bool nAbstractCameraNode::HasCamera() const
{
    // Reports a camera with no check of any state, so every nAbstractCameraNode answers true here.
    return true;
}

bool nAbstractCameraNode::RenderCamera(const matrix44& /*modelMatrix*/, const matrix44& /*viewMatrix*/,
                                       const matrix44& /*projectionMatrix*/)
{
    // None of the three matrices is read, and the false result tells the caller that this class
    // renders no camera of its own.
    return false;
}
