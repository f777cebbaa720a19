/*
 * Declares a message without fields, so the message id from VL_DECLARE_MSGID is all a receiving
 * port has to go on.
 */
#ifndef MSG_ANIMREWIND_H
#define MSG_ANIMREWIND_H
//------------------------------------------------------------------------------
//  Message::AnimRewind: rewinds a path animation to its start.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class AnimRewind : public Msg
{
    VL_DECLARE_FACTORY(AnimRewind)
    VL_DECLARE_MSGID
public:
    AnimRewind();
    virtual ~AnimRewind();
};
}
#endif
