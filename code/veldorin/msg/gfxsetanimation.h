#ifndef MSG_GFXSETANIMATION_H
#define MSG_GFXSETANIMATION_H
//------------------------------------------------------------------------------
//  Message::GfxSetAnimation: sets a character's base and overlay animations;
//  empty names change nothing.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class GfxSetAnimation : public Msg
{
    VL_DECLARE_FACTORY(GfxSetAnimation)
    VL_DECLARE_MSGID
public:
    GfxSetAnimation();
    virtual ~GfxSetAnimation();

    double fadeIn; // seconds
    nString baseAnimation;
    nString overlayAnimation;
    double baseAnimTimeOffset;
    double overlayAnimDuration; // seconds; 0 or less: the clip's own length
    bool stopOverlayAnimation;
};
}
#endif
