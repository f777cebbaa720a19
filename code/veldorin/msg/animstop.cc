//------------------------------------------------------------------------------
//  msg/animstop.cc
//------------------------------------------------------------------------------
#include "msg/animstop.h"

// Supplies the factory code used by AnimStop::RegisterWithFactory in MsgClasses, naming Msg as the
// parent class.
VL_IMPLEMENT_FACTORY(Message::AnimStop, Message::Msg)
VL_IMPLEMENT_MSGID(Message::AnimStop)

namespace Message
{
AnimStop::AnimStop()
{
}

AnimStop::~AnimStop()
{
}
}
