//------------------------------------------------------------------------------
//  msg/movesetvelocity.cc
//------------------------------------------------------------------------------
#include "msg/movesetvelocity.h"

VL_IMPLEMENT_FACTORY(Message::MoveSetVelocity, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveSetVelocity)

namespace Message
{
// relVelocity starts at 1, a factor of one on the maximum velocity, so a default message asks for
// full speed.
MoveSetVelocity::MoveSetVelocity() :
    relVelocity(1.0f)
{
}

MoveSetVelocity::~MoveSetVelocity()
{
}
}
