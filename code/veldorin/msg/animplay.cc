//------------------------------------------------------------------------------
//  msg/animplay.cc
//------------------------------------------------------------------------------
#include "msg/animplay.h"

// Defines the factory support behind AnimPlay::RegisterWithFactory, which MsgClasses calls, naming
// Msg as the parent class.
VL_IMPLEMENT_FACTORY(Message::AnimPlay, Message::Msg)
VL_IMPLEMENT_MSGID(Message::AnimPlay)

namespace Message
{
AnimPlay::AnimPlay()
{
}

AnimPlay::~AnimPlay()
{
}
}
