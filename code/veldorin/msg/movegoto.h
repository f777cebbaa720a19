#ifndef MSG_MOVEGOTO_H
#define MSG_MOVEGOTO_H
//------------------------------------------------------------------------------
//  Message::MoveGoto: the entity walks a path to a position.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "message/msg.h"

namespace Message
{
class MoveGoto : public Msg
{
    VL_DECLARE_FACTORY(MoveGoto)
    VL_DECLARE_MSGID
public:
    MoveGoto();
    virtual ~MoveGoto();

    vector3 position; // target position
    float distance; // horizontal distance at which a path point counts as reached
};
}
#endif
