//------------------------------------------------------------------------------
//  msg/moverotate.cc
//------------------------------------------------------------------------------
#include "msg/moverotate.h"

VL_IMPLEMENT_FACTORY(Message::MoveRotate, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveRotate)

namespace Message
{
// angles is left to vector3's default construction, so the sender sets the rotation in radians
// before sending.
MoveRotate::MoveRotate()
{
}

MoveRotate::~MoveRotate()
{
}
}
