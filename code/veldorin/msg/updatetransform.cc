//------------------------------------------------------------------------------
//  msg/updatetransform.cc
//------------------------------------------------------------------------------
#include "msg/updatetransform.h"

// Pairs with the header's factory and message-id declarations; SetTransform derives from this
// class yet implements an id of its own.
VL_IMPLEMENT_FACTORY(Message::UpdateTransform, Message::Msg)
VL_IMPLEMENT_MSGID(Message::UpdateTransform)

namespace Message
{
UpdateTransform::UpdateTransform()
{
}

UpdateTransform::~UpdateTransform()
{
}
}
