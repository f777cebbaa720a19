//------------------------------------------------------------------------------
//  msg/playvisualeffect.cc
//------------------------------------------------------------------------------
#include "msg/playvisualeffect.h"

// These two macros pair with VL_DECLARE_FACTORY and VL_DECLARE_MSGID in the header, naming
// Message::Msg as the factory base.
VL_IMPLEMENT_FACTORY(Message::PlayVisualEffect, Message::Msg)
VL_IMPLEMENT_MSGID(Message::PlayVisualEffect)

namespace Message
{
PlayVisualEffect::PlayVisualEffect()
{
}

PlayVisualEffect::~PlayVisualEffect()
{
}
}
