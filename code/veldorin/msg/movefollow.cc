//------------------------------------------------------------------------------
//  msg/movefollow.cc
//------------------------------------------------------------------------------
#include "msg/movefollow.h"

VL_IMPLEMENT_FACTORY(Message::MoveFollow, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveFollow)

namespace Message
{
// targetEntityId starts at 0 and distance at 1; the sender sets the id of the entity to follow.
MoveFollow::MoveFollow() :
    targetEntityId(0),
    distance(1.0f)
{
}

MoveFollow::~MoveFollow()
{
}
}
