//------------------------------------------------------------------------------
//  msg/cameradistance.cc
//------------------------------------------------------------------------------
#include "msg/cameradistance.h"

VL_IMPLEMENT_FACTORY(Message::CameraDistance, Message::Msg)
VL_IMPLEMENT_MSGID(Message::CameraDistance)

namespace Message
{
// The change starts at zero, so a sender must set relativeDistanceChange for the message to ask
// for any change of distance.
CameraDistance::CameraDistance() :
    relativeDistanceChange(0.0f)
{
}

CameraDistance::~CameraDistance()
{
}
}
