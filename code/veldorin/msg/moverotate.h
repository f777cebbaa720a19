#ifndef MSG_MOVEROTATE_H
#define MSG_MOVEROTATE_H
//------------------------------------------------------------------------------
//  Message::MoveRotate: rotates the entity's look-at direction.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "message/msg.h"

namespace Message
{
class MoveRotate : public Msg
{
    VL_DECLARE_FACTORY(MoveRotate)
    VL_DECLARE_MSGID
public:
    MoveRotate();
    virtual ~MoveRotate();

    vector3 angles; // radians; the y component turns about the up axis
};
}
#endif
