//------------------------------------------------------------------------------
//  msg/playshakeeffect.cc
//------------------------------------------------------------------------------
#include "msg/playshakeeffect.h"

VL_IMPLEMENT_FACTORY(Message::PlayShakeEffect, Message::Msg)
VL_IMPLEMENT_MSGID(Message::PlayShakeEffect)

namespace Message
{
// range, duration and intensity all start at 1; transform keeps matrix44's default construction,
// so the sender sets it.
PlayShakeEffect::PlayShakeEffect() :
    range(1.0f),
    duration(1.0f),
    intensity(1.0f)
{
}

PlayShakeEffect::~PlayShakeEffect()
{
}
}
