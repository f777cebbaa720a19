//------------------------------------------------------------------------------
//  input/axissource.cc
//------------------------------------------------------------------------------
#include "input/axissource.h"
#include "input/ninputevent.h"

// Sums one axis's raw movement over a frame and, at frame end, pushes it into an averaging filter,
// raising an AxisMoved event with the filtered value only on frames with movement.
VL_IMPLEMENT_CLASS(Input::AxisSource, Input::Source)

namespace Input
{
AxisSource::AxisSource() :
    axis(-1),
    changed(false),
    value(0.0f)
{
    this->filter.SetSize(4);
    this->filter.SetSize(5);
}

AxisSource::~AxisSource()
{
}

void AxisSource::BeginFrame()
{
    Source::BeginFrame();
    this->changed = false;
    this->value = 0.0f;
}

void AxisSource::EndFrame()
{
    if (this->changed)
    {
        this->filter.PushValue(this->value);
        Event* event = this->NewEvent(Event::AxisMoved);
        event->SetAxisValue(this->filter.GetFilteredValue());
        this->AddEvent(event);
    }
    else
    {
        // A still frame pushes 0, so the average decays without raising an event.
        this->filter.PushValue(0.0f);
    }
}
}
