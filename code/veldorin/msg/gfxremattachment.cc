//------------------------------------------------------------------------------
//  msg/gfxremattachment.cc
//------------------------------------------------------------------------------
#include "msg/gfxremattachment.h"

// Supplies the factory code for GfxRemAttachment; jointName is left to nString's default, so the
// sender must name the joint.
VL_IMPLEMENT_FACTORY(Message::GfxRemAttachment, Message::Msg)
VL_IMPLEMENT_MSGID(Message::GfxRemAttachment)

namespace Message
{
GfxRemAttachment::GfxRemAttachment()
{
}

GfxRemAttachment::~GfxRemAttachment()
{
}
}
