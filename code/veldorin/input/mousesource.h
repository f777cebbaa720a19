#ifndef INPUT_MOUSESOURCE_H
#define INPUT_MOUSESOURCE_H
//------------------------------------------------------------------------------
//  Input::MouseSource
//
//  The position of the window's mouse ("mouse0:position"): one mouse-moved
//  event in a frame in which it changed, with the window-relative and the
//  pixel position. It answers no state query.
//------------------------------------------------------------------------------
#include "input/ninputevent.h"
#include "input/source.h"
#include "mathlib/vector2.h"

#include <cmath>

namespace Input
{
class MouseSource : public Source
{
    VL_DECLARE_CLASS(MouseSource)
public:
    MouseSource();
    virtual ~MouseSource();

    void BeginFrame() override;
    void OnRawEvent(const nInputEvent* rawEvent) override;
    void EndFrame() override;

private:
    bool changed;
    vector2 relPos;
    int absX;
    int absY;
};

// inline: the mouse source reads every event of its device
inline void MouseSource::OnRawEvent(const nInputEvent* rawEvent)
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
}
#endif
