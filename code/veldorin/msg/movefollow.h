#ifndef MSG_MOVEFOLLOW_H
#define MSG_MOVEFOLLOW_H
//------------------------------------------------------------------------------
//  Message::MoveFollow: the entity follows another entity.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class MoveFollow : public Msg
{
    VL_DECLARE_FACTORY(MoveFollow)
    VL_DECLARE_MSGID
public:
    MoveFollow();
    virtual ~MoveFollow();

    int targetEntityId; // unique id of the entity to follow
    float distance; // distance to keep
};
}
#endif
