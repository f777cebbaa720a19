//------------------------------------------------------------------------------
//  msg/animrewind.cc
//------------------------------------------------------------------------------
#include "msg/animrewind.h"

// Defines the factory support behind AnimRewind::RegisterWithFactory, called from MsgClasses, with
// Msg as the parent class.
VL_IMPLEMENT_FACTORY(Message::AnimRewind, Message::Msg)
VL_IMPLEMENT_MSGID(Message::AnimRewind)

namespace Message
{
AnimRewind::AnimRewind()
{
}

AnimRewind::~AnimRewind()
{
}
}
