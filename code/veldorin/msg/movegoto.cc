//------------------------------------------------------------------------------
//  msg/movegoto.cc
//------------------------------------------------------------------------------
#include "msg/movegoto.h"

VL_IMPLEMENT_FACTORY(Message::MoveGoto, Message::Msg)
VL_IMPLEMENT_MSGID(Message::MoveGoto)

namespace Message
{
// By default a path point counts as reached within 0.5 horizontally; position keeps vector3's
// default construction.
MoveGoto::MoveGoto() :
    distance(0.5f)
{
}

MoveGoto::~MoveGoto()
{
}
}
