/*
 * Declares a message with no fields: receivers act on its type alone, told apart from other
 * messages by the id VL_DECLARE_MSGID adds.
 */
#ifndef MSG_ANIMPLAY_H
#define MSG_ANIMPLAY_H
//------------------------------------------------------------------------------
//  Message::AnimPlay: starts a path animation.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class AnimPlay : public Msg
{
    VL_DECLARE_FACTORY(AnimPlay)
    VL_DECLARE_MSGID
public:
    AnimPlay();
    virtual ~AnimPlay();
};
}
#endif
