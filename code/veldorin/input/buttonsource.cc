//------------------------------------------------------------------------------
//  input/buttonsource.cc
//------------------------------------------------------------------------------
#include "input/buttonsource.h"
#include "input/ninputevent.h"

// Keeps one button's downs, ups and double clicks as events and pairs each up with a down: an up
// that balances the counts makes a click related to the pair, and a double click also counts as a
// down. BeginFrame forgets the paired events and all but the latest unpaired one, drops clicks and
// double clicks and clears the frame's flags. EndFrame raises a pressed event while downs
// outnumber ups, and a focus change closes held presses with ups that have no position.
VL_IMPLEMENT_CLASS(Input::ButtonSource, Input::Source)

namespace Input
{
namespace
{
/// a release and its click relate each other: the links go first, so the
/// pair does not keep itself alive
void DropFirst(nArray<Ptr<Event>>& events, int count)
{
    if (0 == count)
    {
        return;
    }
    const int size = events.Size();
    // Related events are cleared, the survivors moved forward, then the tail erased from the back;
    // with size 5 and count 2, entries 2 to 4 move to 0 to 2 and entries 4 and 3 are erased.
    for (int i = 0; i < count; i++)
    {
        events[i]->ClearRelatedEvents();
    }
    for (int i = count; i < size; i++)
    {
        events[i - count] = events[i];
    }
    for (int i = size - 1; i >= size - count; i--)
    {
        events.Erase(i);
    }
}

void DropAll(nArray<Ptr<Event>>& events)
{
    for (int i = 0; i < events.Size(); i++)
    {
        events[i]->ClearRelatedEvents();
    }
    events.Clear();
}

Event::ButtonType WindowButton(int engineButton)
{
    // Engine buttons 0, 1 and 2 are left, right and middle; any other number is NoButton.
    switch (engineButton)
    {
    case 0: return Event::LeftButton;
    case 1: return Event::RightButton;
    case 2: return Event::MiddleButton;
    default: return Event::NoButton;
    }
}
}

ButtonSource::ButtonSource() :
    button(-1),
    buttonDownEvents(0, 16),
    buttonUpEvents(0, 16),
    clickEvents(0, 16),
    doubleClickEvents(0, 16),
    down(false),
    up(false),
    clicked(false),
    doubleClicked(false)
{
}

ButtonSource::~ButtonSource()
{
    DropAll(this->buttonDownEvents);
    DropAll(this->buttonUpEvents);
    DropAll(this->clickEvents);
    DropAll(this->doubleClickEvents);
}

void ButtonSource::BeginFrame()
{
    Source::BeginFrame();
    // a press and its release are forgotten together, then all but the
    // last unpaired one
    const int numPairs = n_min(this->buttonDownEvents.Size(), this->buttonUpEvents.Size());
    DropFirst(this->buttonDownEvents, numPairs);
    DropFirst(this->buttonUpEvents, numPairs);
    DropFirst(this->buttonDownEvents, n_max(0, this->buttonDownEvents.Size() - 1));
    DropFirst(this->buttonUpEvents, n_max(0, this->buttonUpEvents.Size() - 1));
    DropAll(this->clickEvents);
    DropAll(this->doubleClickEvents);
    this->down = false;
    this->up = false;
    this->clicked = false;
    this->doubleClicked = false;
}

void ButtonSource::OnButtonEvent(const nInputEvent* rawEvent)
{
    vector2 pos(0.0f, 0.0f);
    bool hasPos = false;
    Event::ButtonType btn = Event::NoButton;
    // Only mouse events carry a position and a button type; other devices get NoButton and no
    // position.
    if (nInputEvent::Mouse == this->deviceId)
    {
        pos.Set(rawEvent->GetRelXPos(), rawEvent->GetRelYPos());
        hasPos = true;
        btn = WindowButton(rawEvent->GetButton());
    }
    switch (rawEvent->GetType())
    {
    case nInputEvent::ButtonUp: this->OnButtonUp(pos, hasPos, btn); break;
    case nInputEvent::ButtonDown: this->OnButtonDown(pos, hasPos, btn); break;
    case nInputEvent::ButtonDoubleClick: this->OnButtonDoubleClicked(pos, hasPos, btn); break;
    default: break;
    }
}

void ButtonSource::EndFrame()
{
    if (this->GetButtonPressed())
    {
        this->AddEvent(this->NewEvent(Event::ButtonPressed));
    }
}

bool ButtonSource::GetButtonPressed() const
{
    return this->buttonDownEvents.Size() > this->buttonUpEvents.Size();
}

void ButtonSource::ReleaseHeld()
{
    // Each synthetic up adds one up, so the loop runs once per excess down, and the balancing up
    // also makes a click.
    while (this->GetButtonPressed())
    {
        this->OnButtonUp(vector2(0.0f, 0.0f), false, Event::NoButton);
    }
}

Event* ButtonSource::NewButtonEvent(Event::Type type, const vector2& pos, bool hasPos, Event::ButtonType btn)
{
    Event* event = this->NewEvent(type);
    event->SetButton(btn);
    if (hasPos)
    {
        event->SetMousePos(pos);
    }
    return event;
}

Event* ButtonSource::OnButtonDown(const vector2& pos, bool hasPos, Event::ButtonType btn)
{
    Event* event = this->NewButtonEvent(Event::ButtonDown, pos, hasPos, btn);
    this->AddEvent(event);
    this->buttonDownEvents.Append(event);
    n_assert(this->buttonDownEvents.Size() >= 1);
    // Ups beyond the downs before this one cannot pair and go; with no earlier down and one up
    // left over, 1 - 0 = 1 up is dropped.
    const int numUnpairedUps = this->buttonUpEvents.Size() - (this->buttonDownEvents.Size() - 1);
    DropFirst(this->buttonUpEvents, n_max(0, numUnpairedUps));
    this->down = true;
    return event;
}

Event* ButtonSource::OnButtonUp(const vector2& pos, bool hasPos, Event::ButtonType btn)
{
    Event* event = this->NewButtonEvent(Event::ButtonUp, pos, hasPos, btn);
    this->AddEvent(event);
    this->buttonUpEvents.Append(event);
    const int numDoubleClicks = this->doubleClickEvents.Size();
    // Equal counts mean this up ends a press, which makes a click.
    if (this->buttonDownEvents.Size() == this->buttonUpEvents.Size())
    {
        event->AddRelatedEvent(this->OnButtonClicked(pos, hasPos, btn));
    }
    else if (numDoubleClicks > 0 && numDoubleClicks >= this->buttonUpEvents.Size())
    {
        event->AddRelatedEvent(this->doubleClickEvents.Back());
    }
    this->up = true;
    return event;
}

Event* ButtonSource::OnButtonClicked(const vector2& pos, bool hasPos, Event::ButtonType btn)
{
    Event* event = this->NewButtonEvent(Event::ButtonClicked, pos, hasPos, btn);
    // Called from OnButtonUp, the latest up and down are the pair this click closes.
    if (this->buttonUpEvents.Size() > 0)
    {
        event->AddRelatedEvent(this->buttonUpEvents.Back());
    }
    if (this->buttonDownEvents.Size() > 0)
    {
        event->AddRelatedEvent(this->buttonDownEvents.Back());
    }
    this->AddEvent(event);
    this->clickEvents.Append(event);
    this->clicked = true;
    return event;
}

Event* ButtonSource::OnButtonDoubleClicked(const vector2& pos, bool hasPos, Event::ButtonType btn)
{
    // held here: until then the pool counts it free
    Ptr<Event> event = this->NewButtonEvent(Event::ButtonDoubleClicked, pos, hasPos, btn);
    // The double click also counts as a down, and that down relates to it.
    this->OnButtonDown(pos, hasPos, btn)->AddRelatedEvent(event);
    this->AddEvent(event);
    this->doubleClickEvents.Append(event);
    this->doubleClicked = true;
    return event.get();
}
}
