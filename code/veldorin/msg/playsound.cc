//------------------------------------------------------------------------------
//  msg/playsound.cc
//------------------------------------------------------------------------------
#include "msg/playsound.h"

// volume starts at 1, which leaves the sound's own volume unchanged; name, position and velocity
// keep their types' default construction.
VL_IMPLEMENT_FACTORY(Message::PlaySound, Message::Msg)
VL_IMPLEMENT_MSGID(Message::PlaySound)

namespace Message
{
PlaySound::PlaySound() :
    volume(1.0f)
{
}

PlaySound::~PlaySound()
{
}
}
