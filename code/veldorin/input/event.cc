//------------------------------------------------------------------------------
//  input/event.cc
//------------------------------------------------------------------------------
#include "input/event.h"

VL_IMPLEMENT_CLASS(Input::Event, Message::Msg)
VL_IMPLEMENT_MSGID(Input::Event)

namespace Input
{
// the lines the layout in the header counts on
static_assert(sizeof(Event) == 192, "an input event spans three cache lines");

// These values match what Reset restores: -1 for character and position means none, and type and
// button start as invalid and none.
Event::Event() :
    type(InvalidType),
    button(NoButton),
    hasMousePos(false),
    handled(false),
    character(-1),
    axisValue(0.0f),
    mapping(0),
    priority(0),
    secondLineSet(false),
    mousePos(-1.0f, -1.0f),
    absMouseX(0),
    absMouseY(0),
    numRelatedEvents(0),
    moreRelatedEvents(0, 16)
{
}

Event::~Event()
{
    // Dropping the references may release related events that nothing else holds.
    this->ClearRelatedEvents();
}

void Event::SetMousePos(const vector2& pos)
{
    this->mousePos = pos;
    this->hasMousePos = true;
    this->secondLineSet = true;
}

void Event::SetAbsMousePos(int x, int y)
{
    this->absMouseX = x;
    this->absMouseY = y;
    this->secondLineSet = true;
}

void Event::ReleaseRelatedEvents()
{
    // Only the first four live in place. Example: with 6 related events, 4 in-place slots are
    // cleared and the array holding the other 2 is cleared.
    const int numInPlace = n_min(this->numRelatedEvents, int(NumRelatedInPlace));
    for (int i = 0; i < numInPlace; i++)
    {
        this->relatedInPlace[i] = nullptr;
    }
    // The array is touched only if the count ever went past the in-place slots.
    if (this->numRelatedEvents > NumRelatedInPlace)
    {
        this->moreRelatedEvents.Clear();
    }
    this->numRelatedEvents = 0;
}

bool Event::IsHandled(int depth) const
{
    if (this->handled)
    {
        return true;
    }
    // Depth 0 checks the own flag only, and each link uses one step; this ends the walk over
    // events that relate each other.
    if (depth <= 0)
    {
        return false;
    }
    for (int i = 0; i < this->numRelatedEvents; i++)
    {
        if (this->GetRelatedEventAt(i)->IsHandled(depth - 1))
        {
            return true;
        }
    }
    return false;
}
}
