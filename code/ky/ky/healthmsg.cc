//------------------------------------------------------------------------------
//  ky/healthmsg.cc
//------------------------------------------------------------------------------
#include "ky/healthmsg.h"

VL_IMPLEMENT_FACTORY(Message::HealthMsg, Message::Msg)
VL_IMPLEMENT_MSGID(Message::HealthMsg)

namespace Message
{
// Defaults to no change: an amount of 0 adds nothing to health, whether or not relative is set.
HealthMsg::HealthMsg() :
    amount(0.0f),
    relative(false)
{
}

HealthMsg::~HealthMsg()
{
}
}
