//------------------------------------------------------------------------------
//  msg/gfxremskin.cc
//------------------------------------------------------------------------------
#include "msg/gfxremskin.h"

// Gives GfxRemSkin runtime type information with Msg as parent, through the RTTI macro rather than
// the factory macro.
VL_IMPLEMENT_RTTI(Message::GfxRemSkin, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxRemSkin)

namespace Message
{
GfxRemSkin::GfxRemSkin()
{
}

GfxRemSkin::~GfxRemSkin()
{
}
}
