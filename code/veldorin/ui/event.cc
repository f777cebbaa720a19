//------------------------------------------------------------------------------
//  ui/event.cc
//------------------------------------------------------------------------------
#include "ui/event.h"
#include "ui/element.h"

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

void Event::SetElement(Element* elm)
{
    // The Ptr keeps the element alive for as long as the event holds it.
    this->element = elm;
}

Element* Event::GetElement() const
{
    // Null when SetElement was never called or was given null.
    return this->element.isvalid() ? this->element.get() : 0;
}
}
