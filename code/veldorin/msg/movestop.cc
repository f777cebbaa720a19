//------------------------------------------------------------------------------
//  msg/movestop.cc
//------------------------------------------------------------------------------
#include "msg/movestop.h"

// Supplies the factory code for MoveStop, which MsgClasses registers; the message carries no data.
VL_IMPLEMENT_FACTORY(Message::MoveStop, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveStop)

namespace Message
{
MoveStop::MoveStop()
{
}

MoveStop::~MoveStop()
{
}
}
