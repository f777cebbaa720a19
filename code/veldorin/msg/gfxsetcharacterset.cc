//------------------------------------------------------------------------------
//  msg/gfxsetcharacterset.cc
//------------------------------------------------------------------------------
#include "msg/gfxsetcharacterset.h"

// Supplies the factory code for GfxSetCharacterSet; characterSetName starts as nString's default,
// so the sender must fill in the set to switch to.
VL_IMPLEMENT_FACTORY(Message::GfxSetCharacterSet, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxSetCharacterSet)

namespace Message
{
GfxSetCharacterSet::GfxSetCharacterSet()
{
}

GfxSetCharacterSet::~GfxSetCharacterSet()
{
}
}
