//------------------------------------------------------------------------------
//  ui/eventhandler.cc
//------------------------------------------------------------------------------
#include "ui/eventhandler.h"

VL_IMPLEMENT_FACTORY(UI::EventHandler, Message::Port)

namespace UI
{
EventHandler::EventHandler()
{
}

EventHandler::~EventHandler()
{
}

bool EventHandler::Accepts(Message::Msg* msg)
{
    n_assert2(msg, "a port is asked about a message");
    // Only UI::Event messages are accepted, so HandleMessage can cast without looking further.
    return msg->CheckId(Event::Id);
}

void EventHandler::HandleMessage(Message::Msg* msg)
{
    n_assert2(msg->CheckId(UI::Event::Id), "an event handler handles user-interface events only");
    // The id check is what makes this cast valid; subclasses override HandleEvent rather than
    // this.
    this->HandleEvent(static_cast<Event*>(msg));
}

void EventHandler::HandleEvent(Event* /*e*/)
{
}
}
