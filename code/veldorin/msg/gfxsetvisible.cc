//------------------------------------------------------------------------------
//  msg/gfxsetvisible.cc
//------------------------------------------------------------------------------
#include "msg/gfxsetvisible.h"

VL_IMPLEMENT_FACTORY(Message::GfxSetVisible, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxSetVisible)

namespace Message
{
// visible starts false, so a default-constructed message hides the graphics; a sender that wants
// them shown must set it to true.
GfxSetVisible::GfxSetVisible() :
    visible(false)
{
}

GfxSetVisible::~GfxSetVisible()
{
}
}
