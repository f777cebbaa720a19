#ifndef MSG_MOVETURN_H
#define MSG_MOVETURN_H
//------------------------------------------------------------------------------
//  Message::MoveTurn: the entity turns to face a direction without moving.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "message/msg.h"

namespace Message
{
class MoveTurn : public Msg
{
    VL_DECLARE_FACTORY(MoveTurn)
    VL_DECLARE_MSGID
public:
    MoveTurn();
    virtual ~MoveTurn();

    vector3 direction; // direction to face
    bool cameraRelative; // rotate it by the current camera first
};
}
#endif
