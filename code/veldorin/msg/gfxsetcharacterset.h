/*
 * Declares a message carrying one field, the name of the character set to switch to; it is
 * creatable through the factory and registered by MsgClasses like the other framework messages.
 */
#ifndef MSG_GFXSETCHARACTERSET_H
#define MSG_GFXSETCHARACTERSET_H
//------------------------------------------------------------------------------
//  Message::GfxSetCharacterSet: switches a character to another character set.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class GfxSetCharacterSet : public Msg
{
    VL_DECLARE_FACTORY(GfxSetCharacterSet)
    VL_DECLARE_MSGID
public:
    GfxSetCharacterSet();
    virtual ~GfxSetCharacterSet();

    nString characterSetName;
};
}
#endif
