#ifndef INPUT_AXISSOURCE_H
#define INPUT_AXISSOURCE_H
//------------------------------------------------------------------------------
//  Input::AxisSource
//
//  An axis of a device, such as a half axis of the relative mouse. A frame's
//  movement is the sum of its raw values (a value equal to the sum so far is
//  a repeat and ignored); the slider is the average of the last five frames,
//  so it falls to 0 within five frames after the axis stops.
//------------------------------------------------------------------------------
#include "input/naxisfilter.h"
#include "input/ninputevent.h"
#include "input/source.h"

namespace Input
{
class AxisSource : public Source
{
    VL_DECLARE_CLASS(AxisSource)
public:
    AxisSource();
    virtual ~AxisSource();

    void BeginFrame() override;
    void OnRawEvent(const nInputEvent* rawEvent) override;
    /// pushes the frame's movement (0 when none) into the average
    void EndFrame() override;
    float GetSlider() const override { return this->filter.GetFilteredValue(); }

    /// the engine's axis number of the channel
    void SetAxis(int a) { this->axis = a; }
    int GetAxis() const { return this->axis; }

private:
    int axis;
    bool changed;
    float value;
    nAxisFilter filter;
};

// inline: an axis source passes over most of its device's events
inline void AxisSource::OnRawEvent(const nInputEvent* rawEvent)
{
    if (nInputEvent::AxisMove == rawEvent->GetType() && rawEvent->GetDeviceId() == this->deviceId &&
        rawEvent->GetAxis() == this->axis)
    {
        const float rawValue = rawEvent->GetAxisValue();
        if (rawValue != this->value)
        {
            this->changed = true;
            this->value += rawValue;
        }
    }
    Source::OnRawEvent(rawEvent);
}
}
#endif
