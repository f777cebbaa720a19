#ifndef MSG_MOVESETVELOCITY_H
#define MSG_MOVESETVELOCITY_H
//------------------------------------------------------------------------------
//  Message::MoveSetVelocity: sets the entity's relative velocity.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class MoveSetVelocity : public Msg
{
    VL_DECLARE_FACTORY(MoveSetVelocity)
    VL_DECLARE_MSGID
public:
    MoveSetVelocity();
    virtual ~MoveSetVelocity();

    float relVelocity; // factor on the maximum velocity
};
}
#endif
