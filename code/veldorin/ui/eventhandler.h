#ifndef UI_EVENTHANDLER_H
#define UI_EVENTHANDLER_H
//------------------------------------------------------------------------------
//  UI::EventHandler
//
//  A port that takes user-interface events and hands each to HandleEvent,
//  which the base ignores: subclasses say what an event means (a window's
//  handler, the GUI state's handler).
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/port.h"
#include "ui/event.h"

namespace UI
{
class EventHandler : public Message::Port
{
    VL_DECLARE_FACTORY(EventHandler)
public:
    EventHandler();
    virtual ~EventHandler();

    /// exactly the UI::Event messages
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base ignores the event
    virtual void HandleEvent(Event* e);
};
}
#endif
