#ifndef UI_EVENTHANDLER_H
#define UI_EVENTHANDLER_H
//------------------------------------------------------------------------------
//  UI::EventHandler
//
//  Placeholder until the user-interface layer is built: a port that accepts
//  user-interface events and hands each to HandleEvent, which subclasses
//  override.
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

    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// the base ignores the event
    virtual void HandleEvent(Event* e);
};
}
#endif
