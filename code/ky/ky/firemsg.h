#ifndef KY_FIREMSG_H
#define KY_FIREMSG_H
//------------------------------------------------------------------------------
//  Message::FireMsg: switches one weapon of the receiving entity on or off.
//  Slot 0 is the chain gun, 1 the rocket launcher; a fresh message names no
//  weapon (-1), so no weapon reacts to it until the sender sets the slot.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class FireMsg : public Msg
{
    VL_DECLARE_FACTORY(FireMsg)
    VL_DECLARE_MSGID
public:
    FireMsg();
    virtual ~FireMsg();

    /// true: start firing; false: stop
    bool firing;
    int weaponSlot;
};
}
#endif
