//------------------------------------------------------------------------------
//  audio/listener.cc
//------------------------------------------------------------------------------
#include "audio/listener.h"

// Makes Listener creatable through the factory; the audio server builds its default listener with
// Listener::Create.
VL_IMPLEMENT_FACTORY(Audio::Listener, Foundation::RefCounted)

namespace Audio
{
Listener::Listener()
{
}

Listener::~Listener()
{
}
}
