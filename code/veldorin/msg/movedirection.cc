//------------------------------------------------------------------------------
//  msg/movedirection.cc
//------------------------------------------------------------------------------
#include "msg/movedirection.h"

VL_IMPLEMENT_FACTORY(Message::MoveDirection, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveDirection)

namespace Message
{
// The defaults move along the positive x axis, turn to face that way, and take the direction as
// given rather than relative to the camera.
MoveDirection::MoveDirection() :
    direction(1.0f, 0.0f, 0.0f),
    faceDirection(true),
    cameraRelative(false)
{
}

MoveDirection::~MoveDirection()
{
}
}
