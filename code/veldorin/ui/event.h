#ifndef UI_EVENT_H
#define UI_EVENT_H
//------------------------------------------------------------------------------
//  UI::Event
//
//  Placeholder until the user-interface layer is built: a named event that a
//  window passes to its event handler.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace UI
{
class Event : public Message::Msg
{
    VL_DECLARE_FACTORY(Event)
    VL_DECLARE_MSGID
public:
    Event();
    virtual ~Event();

    void SetEventName(const nString& name) { this->eventName = name; }
    const nString& GetEventName() const { return this->eventName; }

private:
    nString eventName;
};
}
#endif
