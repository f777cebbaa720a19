//------------------------------------------------------------------------------
//  input/mousesource.cc
//------------------------------------------------------------------------------
#include "input/mousesource.h"
#include "input/ninputevent.h"

#include <cmath>

VL_IMPLEMENT_CLASS(Input::MouseSource, Input::Source)

namespace Input
{
MouseSource::MouseSource() :
    changed(false),
    absX(0),
    absY(0)
{
}

MouseSource::~MouseSource()
{
}

void MouseSource::BeginFrame()
{
    Source::BeginFrame();
    // Clearing the flag each frame limits the event to frames in which the position changed.
    this->changed = false;
}

void MouseSource::EndFrame()
{
    // However many moves came in the frame, only one event is sent, with the last position seen.
    if (this->changed)
    {
        Event* event = this->NewEvent(Event::MouseMoved);
        event->SetRelMousePos(this->relPos);
        event->SetAbsMousePos(this->absX, this->absY);
        this->AddEvent(event);
    }
}
}
