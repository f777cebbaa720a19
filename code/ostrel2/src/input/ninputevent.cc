//------------------------------------------------------------------------------
//  ninputevent.cc
//------------------------------------------------------------------------------
#include "input/ninputevent.h"
#include "kernel/ntypes.h"

namespace
{
/// the first kind whose bit is set names the device
const char* DeviceKindName(int deviceId)
{
    // Table order decides which bit wins when several kind bits are set in deviceId; for example,
    // Keyboard is checked before Mouse.
    static const struct
    {
        int bit;
        const char* name;
    } kinds[] = {
        {nInputEvent::Keyboard, "keyb"},     {nInputEvent::Mouse, "mouse"},       {nInputEvent::Joystick, "joy"},
        {nInputEvent::JoyMouse, "joymouse"}, {nInputEvent::PadMouse, "padmouse"}, {nInputEvent::RelMouse, "relmouse"},
    };
    for (const auto& kind : kinds)
    {
        if (deviceId & kind.bit)
        {
            return kind.name;
        }
    }
    // No listed bit is set in deviceId.
    return "unknown";
}

const char* TypeName(nInputEvent::Type type)
{
    // The table is indexed by the numeric Type value, so the entries must follow the enum's order
    // from 0 up to ButtonDoubleClick.
    static const char* const names[] = {"key_down",    "key_up",    "char",    "mouse_move",
                                        "axis_move",   "button_down", "button_up", "button_dblclck"};
    const int t = int(type);
    // Any Type outside 0..ButtonDoubleClick gets "unknown" instead of reading past the table.
    return (t >= 0 && t <= nInputEvent::ButtonDoubleClick) ? names[t] : "unknown";
}
}

void nInputEvent::Print() const
{
    const char* dev = DeviceKindName(this->deviceId);
    // The device number is the part of deviceId under DeviceNumberMask. It is printed right after
    // the kind, as in "mouse0".
    const int num = this->deviceId & DeviceNumberMask;
    const char* typeName = TypeName(this->type);
    switch (this->type)
    {
    case KeyDown:
    case KeyUp:
    case Char:
        n_log_print("dev=%s%d type=%s key=%d\n", dev, num, typeName, this->key);
        break;
    case MouseMove:
        n_log_print("dev=%s%d type=%s abs=[%d,%d] rel=[%f,%f]\n", dev, num, typeName, this->absX, this->absY,
                    this->relX, this->relY);
        break;
    case AxisMove:
        // An axis event keeps its axis number in the key field, so "axis=" prints key.
        n_log_print("dev=%s%d type=%s axis=%d val=%f\n", dev, num, typeName, this->key, this->axisValue);
        break;
    case ButtonDown:
    case ButtonUp:
    case ButtonDoubleClick:
        n_log_print("dev=%s%d type=%s btn=%d xy=[%d,%d]\n", dev, num, typeName, this->key, this->absX, this->absY);
        break;
    // Types not listed above, such as the focus events, print only this line.
    default:
        n_log_print("unknown event!\n");
        break;
    }
}
