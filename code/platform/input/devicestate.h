#ifndef PLATFORM_INPUT_DEVICESTATE_H
#define PLATFORM_INPUT_DEVICESTATE_H
//------------------------------------------------------------------------------
//  The state of one device object, guarded by the lock of its hub: which
//  device it reads, its data format and properties, its cooperative level
//  and acquisition, and its buffered records. The hub hands it the input
//  it sees; the object only buffers what its format and acquisition allow.
//------------------------------------------------------------------------------
#include "platform/input/dinput.h"
#include "platform/input/recordbuffer.h"

#include <cstdint>

namespace platform
{
namespace input
{
class DeviceState
{
public:
    /// what a joystick may have; SDL's further axes, hats and buttons are
    /// left out
    enum
    {
        MaxAxes = 8,
        MaxPOVs = 4,
        MaxButtons = 128,
    };

    struct Axis
    {
        int32_t min = 0;
        int32_t max = 65535;
        uint32_t deadZone = 0;
        uint32_t saturation = 10000;
    };

    DeviceState(DeviceKind kind, const DIDEVICEINSTANCE& info, uint32_t numAxes, uint32_t numButtons,
                uint32_t numPOVs);

    /// whether the data format has an object at `offset`
    bool FormatHasOffset(uint32_t offset) const;
    /// the joystick axis at a data-format offset, -1 when the device has
    /// none there
    int AxisAtOffset(uint32_t offset) const;

    /// buffers a record of this device when acquired and the format has
    /// its object
    void Deliver(const DIDEVICEOBJECTDATA& record);
    /// buffers SDL joystick axis i's value in the axis's range
    void DeliverAxis(int axis, int16_t value, uint32_t time, uint32_t sequence);
    /// the window lost the focus: no longer acquired, nothing buffered
    void Lose();
    /// the joystick was removed; what is buffered can still be read
    void Unplug();

    const DeviceKind kind;
    DIDEVICEINSTANCE info;
    const uint32_t numAxes;
    const uint32_t numButtons;
    const uint32_t numPOVs;
    // joysticks: the open SDL_Joystick and its instance id
    void* joystick = nullptr;
    int32_t joystickId = -1;

    const DIDATAFORMAT* format = nullptr;
    uint32_t axisMode = DIPROPAXISMODE_ABS;
    Axis axes[MaxAxes];
    /// its capacity is the buffer size property (0 at first)
    RecordBuffer buffer;
    HWND window = 0;
    /// non-exclusive background until set
    uint32_t cooperativeLevel = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool acquired = false;
    /// the acquisition was taken away; the next read says so
    bool lost = false;
    bool unplugged = false;
};
}
}
#endif
