//------------------------------------------------------------------------------
//  msg/gfxaddskin.cc
//------------------------------------------------------------------------------
#include "msg/gfxaddskin.h"

// Gives GfxAddSkin runtime type information with Msg as parent; it uses the RTTI macro where most
// messages here use the factory one.
VL_IMPLEMENT_RTTI(Message::GfxAddSkin, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxAddSkin)

namespace Message
{
GfxAddSkin::GfxAddSkin()
{
}

GfxAddSkin::~GfxAddSkin()
{
}
}
