/*
 * Declares a message that carries nothing but its type; a receiver recognises it through the
 * message id that VL_DECLARE_MSGID declares.
 */
#ifndef MSG_ANIMSTOP_H
#define MSG_ANIMSTOP_H
//------------------------------------------------------------------------------
//  Message::AnimStop: stops a path animation.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class AnimStop : public Msg
{
    VL_DECLARE_FACTORY(AnimStop)
    VL_DECLARE_MSGID
public:
    AnimStop();
    virtual ~AnimStop();
};
}
#endif
