//------------------------------------------------------------------------------
//  msg/gfxaddattachment.cc
//------------------------------------------------------------------------------
#include "msg/gfxaddattachment.h"

VL_IMPLEMENT_FACTORY(Message::GfxAddAttachment, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxAddAttachment)

namespace Message
{
// gfxEntity starts null, so unless the sender sets it the attachment is built from gfxResName;
// offset keeps matrix44's default construction.
GfxAddAttachment::GfxAddAttachment() :
    gfxEntity(0)
{
}

GfxAddAttachment::~GfxAddAttachment()
{
}
}
