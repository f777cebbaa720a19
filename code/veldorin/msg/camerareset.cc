//------------------------------------------------------------------------------
//  msg/camerareset.cc
//------------------------------------------------------------------------------
#include "msg/camerareset.h"

// Provides the factory code for CameraReset, which MsgClasses registers; the message needs no
// fields, so the constructor is empty.
VL_IMPLEMENT_FACTORY(Message::CameraReset, Message::Msg)
VL_IMPLEMENT_MSGID(Message::CameraReset)

namespace Message
{
CameraReset::CameraReset()
{
}

CameraReset::~CameraReset()
{
}
}
