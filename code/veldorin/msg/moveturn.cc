//------------------------------------------------------------------------------
//  msg/moveturn.cc
//------------------------------------------------------------------------------
#include "msg/moveturn.h"

VL_IMPLEMENT_FACTORY(Message::MoveTurn, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveTurn)

namespace Message
{
// The defaults face the positive x axis, taken as given rather than rotated by the current camera.
MoveTurn::MoveTurn() :
    direction(1.0f, 0.0f, 0.0f),
    cameraRelative(false)
{
}

MoveTurn::~MoveTurn()
{
}
}
