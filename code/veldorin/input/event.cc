//------------------------------------------------------------------------------
//  input/event.cc
//------------------------------------------------------------------------------
#include "input/event.h"

VL_IMPLEMENT_CLASS(Input::Event, Message::Msg)
VL_IMPLEMENT_MSGID(Input::Event)

namespace Input
{
// the two lines the layout in the header counts on
static_assert(sizeof(Event) == 128, "an input event spans two cache lines");

// room for the links of a click up front: a pooled event takes any role, and
// a link made later would allocate in the middle of a frame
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
    relatedEvents(4, 16)
{
}

Event::~Event()
{
    this->relatedEvents.Clear();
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

bool Event::IsHandled(int depth) const
{
    if (this->handled)
    {
        return true;
    }
    if (depth <= 0)
    {
        return false;
    }
    for (int i = 0; i < this->relatedEvents.Size(); i++)
    {
        if (this->relatedEvents[i]->IsHandled(depth - 1))
        {
            return true;
        }
    }
    return false;
}
}
