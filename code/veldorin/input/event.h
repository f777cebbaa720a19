#ifndef INPUT_EVENT_H
#define INPUT_EVENT_H
//------------------------------------------------------------------------------
//  Input::Event
//
//  What a mapping hands to the sinks of its chain: one event per input
//  occurrence its source recognised this frame, plus a begin-frame and an
//  end-frame marker. Sinks get it synchronously, never through a queue.
//  Related events link the pieces of one press (a release and its click
//  relate each other), so a sink can tell that a higher-priority sink took
//  part of it; IsHandled's depth bounds the walk over those cycles.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "mathlib/vector2.h"
#include "message/msg.h"
#include "util/narray.h"

namespace Input
{
class EventPool;
class Mapping;

// A frame hands thousands of events through pools, sources and chains, each
// pass touching every event: the fields every event uses (the base's count,
// type, button, mapping, character, axis value, priority, flags) share the
// first cache line, the positions and the first related events the second,
// which an event that never set them leaves untouched, reuse included.
class alignas(64) Event : public Message::Msg
{
    VL_DECLARE_CLASS(Event)
    VL_DECLARE_MSGID
public:
    enum Type : int
    {
        AxisMoved = 0,
        MouseMoved,
        ButtonDown,
        ButtonUp,
        ButtonClicked,
        ButtonDoubleClicked,
        ButtonPressed,
        Character,
        BeginFrame,
        EndFrame,

        NumEventType,
        /// a fresh event's type
        InvalidType = 11,
    };

    enum ButtonType : int
    {
        LeftButton = 0,
        MiddleButton,
        RightButton,
        NoButton,

        NumButtonTypes,
    };

    Event();
    /// releases the related events
    virtual ~Event();

    void SetType(Type t)
    {
        n_assert(t >= 0 && t < NumEventType);
        this->type = static_cast<signed char>(t);
    }
    Type GetType() const { return Type(this->type); }
    void SetButton(ButtonType b)
    {
        n_assert(b >= 0 && b < NumButtonTypes);
        this->button = static_cast<signed char>(b);
    }
    ButtonType GetButton() const { return ButtonType(this->button); }
    /// the mapping whose source made the event; markers have none
    void SetMapping(Mapping* m)
    {
        n_assert(m);
        this->mapping = m;
    }
    Mapping* GetMapping() const { return this->mapping; }

    /// window-relative position of a mouse-button event (0..1 inside)
    void SetMousePos(const vector2& pos);
    const vector2& GetMousePos() const { return this->mousePos; }
    bool HasMousePos() const { return this->hasMousePos; }
    /// smoothed movement of an axis event
    void SetAxisValue(float v) { this->axisValue = v; }
    float GetAxisValue() const { return this->axisValue; }
    void SetCharacter(int c) { this->character = c; }
    int GetCharacter() const { return this->character; }
    /// window-relative position of a mouse-moved event
    void SetRelMousePos(const vector2& pos)
    {
        this->relMousePos = pos;
        this->secondLineSet = true;
    }
    const vector2& GetRelMousePos() const { return this->relMousePos; }
    /// client-area pixels of a mouse-moved event
    void SetAbsMousePos(int x, int y);
    int GetAbsMousePosX() const { return this->absMouseX; }
    int GetAbsMousePosY() const { return this->absMouseY; }

    void AddRelatedEvent(Event* relatedEvent)
    {
        n_assert(relatedEvent);
        if (this->numRelatedEvents < NumRelatedInPlace)
        {
            this->relatedInPlace[this->numRelatedEvents] = relatedEvent;
        }
        else
        {
            this->moreRelatedEvents.Append(relatedEvent);
        }
        this->numRelatedEvents++;
        this->secondLineSet = true;
    }
    /// releases them in the order they were added
    void ClearRelatedEvents()
    {
        if (this->numRelatedEvents > 0)
        {
            this->ReleaseRelatedEvents();
        }
    }
    int GetNumRelatedEvents() const { return this->numRelatedEvents; }
    Event* GetRelatedEventAt(int index) const
    {
        n_assert2(index >= 0 && index < this->numRelatedEvents, "a related event's index is below their number");
        return index < NumRelatedInPlace ? this->relatedInPlace[index].get()
                                         : this->moreRelatedEvents[index - NumRelatedInPlace].get();
    }

    /// a sink consumed the event; never cleared
    void SetHandled() { this->handled = true; }
    /// the own flag, or a related event's up to `depth` links away
    bool IsHandled(int depth) const;

    /// the chain sets the priority of the sink it delivers to
    void SetPriority(int p) { this->priority = p; }
    int GetPriority() const { return this->priority; }

private:
    friend class EventPool;
    /// a click relates two events, a release or a press one: room for those
    /// in the event itself, so that linking them allocates nothing and
    /// touches no other memory
    static const int NumRelatedInPlace = 4;

    void ReleaseRelatedEvents();

    /// back to the state of a new event, for reuse by a pool; inline, as
    /// every event of a frame goes through it
    void Reset()
    {
        this->type = InvalidType;
        this->button = NoButton;
        this->hasMousePos = false;
        this->handled = false;
        this->character = -1;
        this->axisValue = 0.0f;
        this->mapping = 0;
        this->priority = 0;
        if (this->secondLineSet)
        {
            this->mousePos.Set(-1.0f, -1.0f);
            this->relMousePos.Set(0.0f, 0.0f);
            this->absMouseX = 0;
            this->absMouseY = 0;
            this->ClearRelatedEvents();
            this->secondLineSet = false;
        }
    }

    // first line, after the base's 36 bytes; type and button in a byte each
    signed char type;
    signed char button;
    bool hasMousePos;
    bool handled;
    int character;
    float axisValue;
    Mapping* mapping;
    int priority;
    /// a field of the second line differs from a fresh event's
    bool secondLineSet;
    // second line
    vector2 mousePos;
    vector2 relMousePos;
    int absMouseX;
    int absMouseY;
    int numRelatedEvents;
    Ptr<Event> relatedInPlace[NumRelatedInPlace];
    // third line, used by an event with more related events only
    nArray<Ptr<Event>> moreRelatedEvents;
};
}
#endif
