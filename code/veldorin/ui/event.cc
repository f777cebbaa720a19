//------------------------------------------------------------------------------
//  ui/event.cc
//------------------------------------------------------------------------------
#include "ui/event.h"

VL_IMPLEMENT_FACTORY(UI::Event, Message::Msg)
VL_IMPLEMENT_MSGID(UI::Event)

namespace UI
{
Event::Event()
{
}

Event::~Event()
{
}
}
