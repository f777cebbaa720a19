//------------------------------------------------------------------------------
//  msg/cameraorbit.cc
//------------------------------------------------------------------------------
#include "msg/cameraorbit.h"

VL_IMPLEMENT_FACTORY(Message::CameraOrbit, Message::Msg)
VL_IMPLEMENT_MSGID(Message::CameraOrbit)

namespace Message
{
// Both rotations start at zero, so a default message asks for no turn until the sender sets them.
CameraOrbit::CameraOrbit() :
    horizontalRotation(0.0f),
    verticalRotation(0.0f)
{
}

CameraOrbit::~CameraOrbit()
{
}
}
