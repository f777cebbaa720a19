/*
 * Declares a message with a transform and three floats, range, duration and intensity, each
 * defaulting to 1; it is creatable through the factory and registered by MsgClasses.
 */
#ifndef MSG_PLAYSHAKEEFFECT_H
#define MSG_PLAYSHAKEEFFECT_H
//------------------------------------------------------------------------------
//  Message::PlayShakeEffect: starts a camera shake effect.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/matrix.h"
#include "message/msg.h"

namespace Message
{
class PlayShakeEffect : public Msg
{
    VL_DECLARE_FACTORY(PlayShakeEffect)
    VL_DECLARE_MSGID
public:
    PlayShakeEffect();
    virtual ~PlayShakeEffect();

    matrix44 transform;
    float range;
    float duration;
    float intensity;
};
}
#endif
