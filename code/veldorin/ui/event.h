#ifndef UI_EVENT_H
#define UI_EVENT_H
//------------------------------------------------------------------------------
//  UI::Event
//
//  What an element of a user-interface window raises (a button click): the
//  event's name, as the element's node names it, and the element itself.
//  The server hands it to the first window, which passes it to its event
//  handler.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "message/msg.h"
#include "util/nstring.h"

namespace UI
{
class Element;

class Event : public Message::Msg
{
    VL_DECLARE_FACTORY(Event)
    VL_DECLARE_MSGID
public:
    Event();
    virtual ~Event();

    void SetEventName(const nString& name) { this->name = name; }
    const nString& GetEventName() const { return this->name; }
    /// the element that raised the event, null when code made it
    void SetElement(Element* elm);
    Element* GetElement() const;

private:
    nString name;
    Ptr<Element> element;
};
}
#endif
