#ifndef MSG_MOVEDIRECTION_H
#define MSG_MOVEDIRECTION_H
//------------------------------------------------------------------------------
//  Message::MoveDirection: the entity moves along a direction.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "message/msg.h"

namespace Message
{
class MoveDirection : public Msg
{
    VL_DECLARE_FACTORY(MoveDirection)
    VL_DECLARE_MSGID
public:
    MoveDirection();
    virtual ~MoveDirection();

    vector3 direction; // direction of movement
    bool faceDirection; // also turn to face it
    bool cameraRelative; // rotate it by the current camera first
};
}
#endif
