//------------------------------------------------------------------------------
//  msg/settransform.cc
//------------------------------------------------------------------------------
#include "msg/settransform.h"

// The factory base follows the class declaration, UpdateTransform rather than Msg; the id macro
// that follows belongs to this class alone.
VL_IMPLEMENT_FACTORY(Message::SetTransform, Message::UpdateTransform)
VL_IMPLEMENT_MSGID(Message::SetTransform)

namespace Message
{
SetTransform::SetTransform()
{
}

SetTransform::~SetTransform()
{
}
}
