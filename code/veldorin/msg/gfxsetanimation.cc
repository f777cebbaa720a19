//------------------------------------------------------------------------------
//  msg/gfxsetanimation.cc
//------------------------------------------------------------------------------
#include "msg/gfxsetanimation.h"

VL_IMPLEMENT_FACTORY(Message::GfxSetAnimation, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxSetAnimation)

namespace Message
{
// The defaults give a 0.2 second fade-in, no time offset and an overlay duration of 0, which means
// the clip's own length; the overlay is not stopped.
GfxSetAnimation::GfxSetAnimation() :
    fadeIn(0.2),
    baseAnimTimeOffset(0.0),
    overlayAnimDuration(0.0),
    stopOverlayAnimation(false)
{
}

GfxSetAnimation::~GfxSetAnimation()
{
}
}
