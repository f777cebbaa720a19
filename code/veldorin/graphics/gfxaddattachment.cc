//------------------------------------------------------------------------------
//  graphics/gfxaddattachment.cc
//------------------------------------------------------------------------------
#include "graphics/gfxaddattachment.h"

// The sender fills jointName and offset, and either gfxEntity or gfxResName.
VL_IMPLEMENT_FACTORY(Message::GfxAddAttachment, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxAddAttachment)

namespace Message
{
GfxAddAttachment::GfxAddAttachment()
{
}

// Destroying the message drops its counted reference to gfxEntity.
GfxAddAttachment::~GfxAddAttachment()
{
}
}
