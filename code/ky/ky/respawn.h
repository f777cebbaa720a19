#ifndef KY_RESPAWN_H
#define KY_RESPAWN_H
//------------------------------------------------------------------------------
//  Message::Respawn: tells a respawn point to make a new enemy. One message
//  may be sent to several respawn points in turn.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class Respawn : public Msg
{
    VL_DECLARE_FACTORY(Respawn)
    VL_DECLARE_MSGID
public:
    Respawn();
    virtual ~Respawn();
};
}
#endif
