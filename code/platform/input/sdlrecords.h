#ifndef PLATFORM_INPUT_SDLRECORDS_H
#define PLATFORM_INPUT_SDLRECORDS_H
//------------------------------------------------------------------------------
//  What SDL's input becomes in the device records: key offsets, mouse
//  buttons, joystick axis offsets and values, POV angles.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace input
{
/// the DIK_ code of an SDL scancode (SDL_Scancode), 0 for keys without one
uint32_t KeyOffsetFromScancode(int scancode);
/// the device button (0 left, 1 right, 2 middle, 3 and 4 the side buttons,
/// then on) of an SDL mouse button (SDL_BUTTON_LEFT ...); -1 for none
int MouseButtonFromSdl(int sdlButton);
/// The data-format offset of SDL joystick axis i: x, y, z, z rotation, x
/// rotation, y rotation, slider 0, slider 1; -1 beyond them.
int JoystickAxisOffset(int axis);
/// the POV angle (hundredths of a degree clockwise from north) of SDL hat
/// bits (SDL_HAT_UP ...), DI_POVCENTERED when centred
uint32_t PovFromHat(uint8_t hat);
/// An SDL axis value (-32768..32767) in the range min..max: the dead zone
/// (in ten-thousandths of the half range around the centre) reports the
/// centre, the saturation the end; in between the value scales linearly.
int32_t AxisValueInRange(int16_t value, int32_t min, int32_t max, uint32_t deadZone, uint32_t saturation);
}
}
#endif
