//------------------------------------------------------------------------------
//  ky/respawn.cc
//------------------------------------------------------------------------------
#include "ky/respawn.h"

// The message carries no data: its id alone makes a RespawnProperty create its entity.
VL_IMPLEMENT_FACTORY(Message::Respawn, Message::Msg)
VL_IMPLEMENT_MSGID(Message::Respawn)

namespace Message
{
Respawn::Respawn()
{
}

Respawn::~Respawn()
{
}
}
