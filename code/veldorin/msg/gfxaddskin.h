/*
 * Declares a message that carries one skin name; like GfxRemSkin it uses the RTTI macros, not the
 * factory ones most other messages here use.
 */
#ifndef MSG_GFXADDSKIN_H
#define MSG_GFXADDSKIN_H
//------------------------------------------------------------------------------
//  Message::GfxAddSkin: shows a skin of the character set.
//------------------------------------------------------------------------------
#include "message/msg.h"
#include "util/nstring.h"

namespace Message
{
class GfxAddSkin : public Msg
{
    VL_DECLARE_RTTI(GfxAddSkin)
    VL_DECLARE_MSGID
public:
    GfxAddSkin();
    virtual ~GfxAddSkin();

    nString skinName;
};
}
#endif
