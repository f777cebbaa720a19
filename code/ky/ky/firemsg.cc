//------------------------------------------------------------------------------
//  ky/firemsg.cc
//------------------------------------------------------------------------------
#include "ky/firemsg.h"

// Registers FireMsg with the factory and its message id; a new message means stop firing, with no
// weapon slot (-1).
VL_IMPLEMENT_FACTORY(Message::FireMsg, Message::Msg)
VL_IMPLEMENT_MSGID(Message::FireMsg)

namespace Message
{
FireMsg::FireMsg() :
    firing(false),
    weaponSlot(-1)
{
}

FireMsg::~FireMsg()
{
}
}
