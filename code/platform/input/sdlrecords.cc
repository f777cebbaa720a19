/*
 * Translates SDL input codes into the values device records carry: scancodes into DIK offsets
 * through two ranges and a lookup table, and SDL mouse buttons into button indexes. It also turns
 * joystick axes into data-format offsets, hat bits into POV angles, and raw axis readings into a
 * caller's range with dead zone and saturation applied. Every function is stateless. Each returns
 * a sentinel (0, -1 or DI_POVCENTERED) for input it does not map.
 */
#include "platform/input/sdlrecords.h"

#include "platform/input/dinput.h"

#include <SDL.h>

#include <cmath>

namespace platform
{
namespace input
{
namespace
{
struct KeyPair
{
    SDL_Scancode scancode;
    uint32_t offset;
};

// The table is searched linearly and the first match wins. Keys covered by the ranges in
// KeyOffsetFromScancode are left out, and two SDL scancodes share DIK_BACKSLASH.
const KeyPair KeyTable[] = {
    {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
    {SDL_SCANCODE_MINUS, DIK_MINUS},
    {SDL_SCANCODE_EQUALS, DIK_EQUALS},
    {SDL_SCANCODE_BACKSPACE, DIK_BACK},
    {SDL_SCANCODE_TAB, DIK_TAB},
    {SDL_SCANCODE_Q, DIK_Q},
    {SDL_SCANCODE_W, DIK_W},
    {SDL_SCANCODE_E, DIK_E},
    {SDL_SCANCODE_R, DIK_R},
    {SDL_SCANCODE_T, DIK_T},
    {SDL_SCANCODE_Y, DIK_Y},
    {SDL_SCANCODE_U, DIK_U},
    {SDL_SCANCODE_I, DIK_I},
    {SDL_SCANCODE_O, DIK_O},
    {SDL_SCANCODE_P, DIK_P},
    {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
    {SDL_SCANCODE_RETURN, DIK_RETURN},
    {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
    {SDL_SCANCODE_A, DIK_A},
    {SDL_SCANCODE_S, DIK_S},
    {SDL_SCANCODE_D, DIK_D},
    {SDL_SCANCODE_F, DIK_F},
    {SDL_SCANCODE_G, DIK_G},
    {SDL_SCANCODE_H, DIK_H},
    {SDL_SCANCODE_J, DIK_J},
    {SDL_SCANCODE_K, DIK_K},
    {SDL_SCANCODE_L, DIK_L},
    {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, DIK_GRAVE},
    {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH},
    {SDL_SCANCODE_Z, DIK_Z},
    {SDL_SCANCODE_X, DIK_X},
    {SDL_SCANCODE_C, DIK_C},
    {SDL_SCANCODE_V, DIK_V},
    {SDL_SCANCODE_B, DIK_B},
    {SDL_SCANCODE_N, DIK_N},
    {SDL_SCANCODE_M, DIK_M},
    {SDL_SCANCODE_COMMA, DIK_COMMA},
    {SDL_SCANCODE_PERIOD, DIK_PERIOD},
    {SDL_SCANCODE_SLASH, DIK_SLASH},
    {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
    {SDL_SCANCODE_LALT, DIK_LMENU},
    {SDL_SCANCODE_SPACE, DIK_SPACE},
    {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
    {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
    {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
    {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
    {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
    {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
    {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, DIK_ADD},
    {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
    {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
    {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
    {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
    {SDL_SCANCODE_F11, DIK_F11},
    {SDL_SCANCODE_F12, DIK_F12},
    {SDL_SCANCODE_F13, DIK_F13},
    {SDL_SCANCODE_F14, DIK_F14},
    {SDL_SCANCODE_F15, DIK_F15},
    {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
    {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
    {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
    {SDL_SCANCODE_RALT, DIK_RMENU},
    {SDL_SCANCODE_PAUSE, DIK_PAUSE},
    {SDL_SCANCODE_HOME, DIK_HOME},
    {SDL_SCANCODE_UP, DIK_UP},
    {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
    {SDL_SCANCODE_LEFT, DIK_LEFT},
    {SDL_SCANCODE_RIGHT, DIK_RIGHT},
    {SDL_SCANCODE_END, DIK_END},
    {SDL_SCANCODE_DOWN, DIK_DOWN},
    {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
    {SDL_SCANCODE_INSERT, DIK_INSERT},
    {SDL_SCANCODE_DELETE, DIK_DELETE},
    {SDL_SCANCODE_LGUI, DIK_LWIN},
    {SDL_SCANCODE_RGUI, DIK_RWIN},
    {SDL_SCANCODE_APPLICATION, DIK_APPS},
};
}

uint32_t KeyOffsetFromScancode(int scancode)
{
    // the number row and F1 to F10 have consecutive codes in both
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    {
        // SDL_SCANCODE_3 is SDL_SCANCODE_1 + 2 and becomes DIK_1 + 2, which is DIK_3; the 0 key
        // ends both runs.
        return DIK_1 + uint32_t(scancode - SDL_SCANCODE_1);
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
    {
        // F11 and F12 break the run on the DIK side, so they come from the table.
        return DIK_F1 + uint32_t(scancode - SDL_SCANCODE_F1);
    }
    for (const KeyPair& k : KeyTable)
    {
        if (k.scancode == scancode)
        {
            return k.offset;
        }
    }
    // A scancode in neither range nor the table gives 0, which the hub treats as no key.
    return 0;
}

int MouseButtonFromSdl(int sdlButton)
{
    switch (sdlButton)
    {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // SDL numbers left 1, middle 2, right 3, X1 4 and X2 5, so side buttons shift down by one: X1
    // gives 3 and X2 gives 4. Unnamed values below X1, such as 0, give -1.
    default: return sdlButton >= SDL_BUTTON_X1 ? sdlButton - 1 : -1;
    }
}

int JoystickAxisOffset(int axis)
{
    static const int offsets[] = {
        DIJOFS_X,  DIJOFS_Y,  DIJOFS_Z,          DIJOFS_RZ,
        DIJOFS_RX, DIJOFS_RY, DIJOFS_SLIDER0, DIJOFS_SLIDER0 + 4,
    };
    // The second slider's field lies four bytes after the first. Negative indexes and indexes past
    // the eight entries give -1.
    return (axis >= 0 && axis < int(sizeof(offsets) / sizeof(offsets[0]))) ? offsets[axis] : -1;
}

uint32_t PovFromHat(uint8_t hat)
{
    switch (hat)
    {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Centred, and any bit mix not listed such as up with down, reports DI_POVCENTERED.
    default: return DI_POVCENTERED;
    }
}

int32_t AxisValueInRange(int16_t value, int32_t min, int32_t max, uint32_t deadZone, uint32_t saturation)
{
    // -1..1 around the centre, then the dead zone and the saturation
    double d = (double(value) + 32768.0) / 65535.0 * 2.0 - 1.0;
    // d runs from -1 at -32768 to 1 at 32767. magnitude puts it on the same 0..10000 scale as the
    // dead zone and the saturation.
    const double magnitude = std::fabs(d) * 10000.0;
    const double sign = d < 0.0 ? -1.0 : 1.0;
    // The last branch is reached only when dead zone < magnitude < saturation, so its divisor is
    // never zero, even when the saturation is at or below the dead zone.
    if (magnitude <= double(deadZone))
    {
        d = 0.0;
    }
    else if (magnitude >= double(saturation))
    {
        d = sign;
    }
    else
    {
        d = sign * (magnitude - double(deadZone)) / (double(saturation) - double(deadZone));
    }
    // Worked example: value 16384, range 0..100, dead zone 1000, saturation 9000. d is about
    // 0.50002 and magnitude about 5000.2; the scaled d is (5000.2 - 1000) / 8000, about 0.50003; 0
    // + 1.50003 * 0.5 * 100 rounds to 75.
    return int32_t(std::lround(double(min) + (d + 1.0) * 0.5 * (double(max) - double(min))));
}
}
}
