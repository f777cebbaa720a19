/*
 * Holds the buffering rules of one input device object. FormatHasOffset checks a record's offset
 * against the data format that has been set, and Deliver buffers a record only while the object is
 * acquired and the offset passes that check. DeliverAxis first turns an SDL axis value into such a
 * record in the axis's configured range. Lose drops both the acquisition and the buffer, while
 * Unplug only marks the device.
 */
#include "platform/input/devicestate.h"

#include "platform/input/sdlrecords.h"

namespace platform
{
namespace input
{
DeviceState::DeviceState(DeviceKind k, const DIDEVICEINSTANCE& i, uint32_t axesCount, uint32_t buttonsCount,
                         uint32_t povsCount) :
    kind(k),
    info(i),
    numAxes(axesCount),
    numButtons(buttonsCount),
    numPOVs(povsCount)
{
    // Mice report relative axes by default; other devices report absolute positions.
    this->axisMode = (k == DeviceKind::Mouse) ? DIPROPAXISMODE_REL : DIPROPAXISMODE_ABS;
}

bool DeviceState::FormatHasOffset(uint32_t offset) const
{
    const DIDATAFORMAT* f = this->format;
    // With no format set, no offset is valid, so nothing is buffered.
    if (!f)
    {
        return false;
    }
    if (f == &c_dfDIKeyboard)
    {
        // The keyboard format has one byte per key code.
        return offset < 256;
    }
    // Every format starts with its axes at four bytes each; an offset inside them that is not on a
    // 4-byte boundary has no object.
    const uint32_t axesEnd = 4 * f->dwNumAxes;
    if (offset < axesEnd)
    {
        return offset % 4 == 0;
    }
    if (f == &c_dfDIJoystick)
    {
        if (offset >= DIJOFS_POV0 && offset < DIJOFS_POV(f->dwNumPOVs))
        {
            return offset % 4 == 0;
        }
        return offset >= DIJOFS_BUTTON0 && offset < DIJOFS_BUTTON(f->dwNumButtons);
    }
    // Any other format is checked against the mouse button offsets.
    return offset >= DIMOFS_BUTTON0 && offset < DIMOFS_BUTTON(f->dwNumButtons);
}

int DeviceState::AxisAtOffset(uint32_t offset) const
{
    for (uint32_t i = 0; i < this->numAxes; i++)
    {
        if (JoystickAxisOffset(int(i)) == int(offset))
        {
            return int(i);
        }
    }
    return -1;
}

void DeviceState::Deliver(const DIDEVICEOBJECTDATA& record)
{
    if (this->acquired && this->FormatHasOffset(record.dwOfs))
    {
        this->buffer.Push(record);
    }
}

void DeviceState::DeliverAxis(int axis, int16_t value, uint32_t time, uint32_t sequence)
{
    if (axis < 0 || axis >= int(this->numAxes))
    {
        // Axis numbers beyond the device's axis count are dropped without a record.
        return;
    }
    const Axis& a = this->axes[axis];
    DIDEVICEOBJECTDATA record = {};
    record.dwOfs = uint32_t(JoystickAxisOffset(axis));
    record.dwData = uint32_t(AxisValueInRange(value, a.min, a.max, a.deadZone, a.saturation));
    record.dwTimeStamp = time;
    record.dwSequence = sequence;
    this->Deliver(record);
}

void DeviceState::Lose()
{
    // Losing an object that is not acquired changes nothing, so lost is set only when an
    // acquisition was actually taken away.
    if (this->acquired)
    {
        this->acquired = false;
        this->lost = true;
        this->buffer.Clear();
    }
}

void DeviceState::Unplug()
{
    this->unplugged = true;
}
}
}
