/*
 * Declares a message that carries a single joint name; the receiver removes every attachment at
 * that joint rather than one chosen attachment, so there is no entity or offset field.
 */
#ifndef MSG_GFXREMATTACHMENT_H
#define MSG_GFXREMATTACHMENT_H
//------------------------------------------------------------------------------
//  Message::GfxRemAttachment: removes every attachment at a character joint.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class GfxRemAttachment : public Msg
{
    VL_DECLARE_FACTORY(GfxRemAttachment)
    VL_DECLARE_MSGID
public:
    GfxRemAttachment();
    virtual ~GfxRemAttachment();

    nString jointName;
};
}
#endif
