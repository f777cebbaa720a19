/*
 * Declares a message with no fields, since stopping needs no parameters; a receiver recognises it
 * by the id from VL_DECLARE_MSGID.
 */
#ifndef MSG_MOVESTOP_H
#define MSG_MOVESTOP_H
//------------------------------------------------------------------------------
//  Message::MoveStop: the entity stops moving and following.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class MoveStop : public Msg
{
    VL_DECLARE_FACTORY(MoveStop)
    VL_DECLARE_MSGID
public:
    MoveStop();
    virtual ~MoveStop();
};
}
#endif
