/*
 * Declares the counterpart of GfxAddSkin: the same single skinName field and the same RTTI macros,
 * with the receiver hiding the named skin instead.
 */
#ifndef MSG_GFXREMSKIN_H
#define MSG_GFXREMSKIN_H
//------------------------------------------------------------------------------
//  Message::GfxRemSkin: hides a skin of the character set.
//------------------------------------------------------------------------------
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class GfxRemSkin : public Msg
{
    VL_DECLARE_RTTI(GfxRemSkin)
    VL_DECLARE_MSGID
public:
    GfxRemSkin();
    virtual ~GfxRemSkin();

    nString skinName;
};
}
#endif
