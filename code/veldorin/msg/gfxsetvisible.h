/*
 * Declares a message with one flag, visible, that both shows and hides, so a single message type
 * serves both directions; MsgClasses registers it with the factory.
 */
#ifndef MSG_GFXSETVISIBLE_H
#define MSG_GFXSETVISIBLE_H
//------------------------------------------------------------------------------
//  Message::GfxSetVisible: shows or hides an entity's graphics.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"

namespace Message
{
class GfxSetVisible : public Msg
{
    VL_DECLARE_FACTORY(GfxSetVisible)
    VL_DECLARE_MSGID
public:
    GfxSetVisible();
    virtual ~GfxSetVisible();

    bool visible;
};
}
#endif
