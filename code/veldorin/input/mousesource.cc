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
    this->changed = false;
}

void MouseSource::OnRawEvent(const nInputEvent* rawEvent)
{
    if (nInputEvent::MouseMove == rawEvent->GetType() && rawEvent->GetDeviceId() == this->deviceId)
    {
        const float x = rawEvent->GetRelXPos();
        const float y = rawEvent->GetRelYPos();
        const float tolerance = 0.000001f;
        if (std::fabs(x - this->relPos.x) > tolerance || std::fabs(y - this->relPos.y) > tolerance ||
            rawEvent->GetAbsXPos() != this->absX || rawEvent->GetAbsYPos() != this->absY)
        {
            this->relPos.Set(x, y);
            this->absX = rawEvent->GetAbsXPos();
            this->absY = rawEvent->GetAbsYPos();
            this->changed = true;
        }
    }
    Source::OnRawEvent(rawEvent);
}

void MouseSource::EndFrame()
{
    if (this->changed)
    {
        Event* event = this->NewEvent(Event::MouseMoved);
        event->SetRelMousePos(this->relPos);
        event->SetAbsMousePos(this->absX, this->absY);
        this->AddEvent(event);
    }
}
}
