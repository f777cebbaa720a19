/*
 * Drains SDL's window, keyboard, text, mouse and quit events and replays each one as a call to
 * MessageQueue's input methods, which apply the message rules. Pointer positions are converted to
 * picture coordinates through the target window before they are queued. Modifiers come from the
 * event when it carries them and from SDL's current state otherwise. VirtualKeyFromSdl turns SDL
 * key codes into the virtual key numbers that the messages carry.
 */
#include "platform/window/sdlinput.h"

#include "platform/window/messagequeue.h"
#include "platform/window/virtualkey.h"
#include "platform/window/window.h"
#include "platform/window/windowsystemerrors.h"

#include <SDL.h>

namespace platform
{
namespace window
{
namespace
{
uint32_t Modifiers(uint16_t mod)
{
    // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both the left and right keys. Other SDL
    // modifiers, such as GUI or Caps Lock, are dropped.
    return ((mod & KMOD_SHIFT) ? ModShift : 0u) | ((mod & KMOD_CTRL) ? ModCtrl : 0u) |
           ((mod & KMOD_ALT) ? ModAlt : 0u);
}

uint32_t CurrentModifiers()
{
    // Used for events that carry no modifier state of their own: text, motion, buttons and the
    // wheel.
    return Modifiers(uint16_t(SDL_GetModState()));
}

/// A pointer position in the window's pixels as one in its picture's.
void ToPicture(uint32_t windowId, int x, int y, int* px, int* py)
{
    *px = x;
    *py = y;
    // When the id names no Window of this program, the window's pixel position passes through
    // unchanged.
    if (const Window* w = Window::FromId(windowId))
    {
        w->ToPicture(x, y, px, py);
    }
}

void Translate(MessageQueue& queue, const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_QUIT:
        queue.QuitRequest();
        break;
    case SDL_WINDOWEVENT:
    {
        const uint32_t w = e.window.windowID;
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE: queue.CloseRequest(w); break;
        // Only SIZE_CHANGED carries the new client size. The minimize, maximize and restore events
        // send 0 by 0.
        case SDL_WINDOWEVENT_SIZE_CHANGED: queue.Resized(w, SizeRestored, e.window.data1, e.window.data2); break;
        case SDL_WINDOWEVENT_MINIMIZED: queue.Resized(w, SizeMinimized, 0, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED: queue.Resized(w, SizeMaximized, 0, 0); break;
        case SDL_WINDOWEVENT_RESTORED: queue.Resized(w, SizeRestored, 0, 0); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: queue.Focus(w, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: queue.Focus(w, false); break;
        case SDL_WINDOWEVENT_EXPOSED: queue.Exposed(w); break;
        default: break;
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        // Keys without a virtual key arrive as VkNone and are still queued.
        const uint32_t vk = VirtualKeyFromSdl(e.key.keysym.sym);
        const uint32_t mods = Modifiers(e.key.keysym.mod);
        if (e.type == SDL_KEYDOWN)
        {
            // A nonzero SDL repeat count becomes the repeat flag.
            queue.KeyDown(e.key.windowID, vk, mods, e.key.repeat != 0);
        }
        else
        {
            queue.KeyUp(e.key.windowID, vk, mods);
        }
        break;
    }
    case SDL_TEXTINPUT:
        // The text is a null-terminated UTF-8 string, which Text splits into one Char per code
        // point.
        queue.Text(e.text.windowID, e.text.text, CurrentModifiers());
        break;
    case SDL_MOUSEMOTION:
    {
        int x = 0;
        int y = 0;
        ToPicture(e.motion.windowID, e.motion.x, e.motion.y, &x, &y);
        queue.MouseMove(e.motion.windowID, x, y, CurrentModifiers());
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        MouseButton b;
        switch (e.button.button)
        {
        case SDL_BUTTON_LEFT: b = ButtonLeft; break;
        case SDL_BUTTON_RIGHT: b = ButtonRight; break;
        case SDL_BUTTON_MIDDLE: b = ButtonMiddle; break;
        // Other buttons, such as side buttons, produce no message and leave the click state alone.
        default: return;
        }
        int x = 0;
        int y = 0;
        ToPicture(e.button.windowID, e.button.x, e.button.y, &x, &y);
        // SDL's millisecond timestamp serves as the double-click clock.
        queue.MouseButton(e.button.windowID, b, e.type == SDL_MOUSEBUTTONDOWN, x, y, e.button.timestamp,
                          CurrentModifiers());
        break;
    }
    case SDL_SYSWMEVENT:
        // A nonzero id means the raw event reported one of the program's windows as destroyed. The
        // window is marked gone first, so it stops calling SDL before its Destroy message is
        // handled.
        if (const uint32_t destroyed = DestroyedWindowOf(e))
        {
            if (Window* w = Window::FromId(destroyed))
            {
                w->MarkGone();
            }
            queue.Destroyed(destroyed);
        }
        break;
    case SDL_MOUSEWHEEL:
    {
        int wx = 0;
        int wy = 0;
        // The wheel fields used here carry no pointer position, so the current mouse position is
        // read instead.
        SDL_GetMouseState(&wx, &wy);
        int x = 0;
        int y = 0;
        ToPicture(e.wheel.windowID, wx, wy, &x, &y);
        // Flipped scrolling is negated, so positive notches always mean away from the user. For
        // example, y = 1 with FLIPPED gives -1.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        queue.MouseWheel(e.wheel.windowID, notches, x, y, CurrentModifiers());
        break;
    }
    default:
        break;
    }
}
}

void PumpSdlEvents(MessageQueue& queue)
{
    // Returns at once when the video subsystem is down, for example when only headless windows
    // exist.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        return;
    }
    SDL_PumpEvents();
    // One range from quit to the wheel, so that window, key and mouse
    // events keep the order they came in (a key pressed after the focus came
    // back stays after it). What lies between and is not translated (raw
    // window-system events, keymap and display changes) is taken too: left
    // there, it would fill SDL's queue.
    SDL_Event events[64];
    int n = 0;
    // Events are taken in batches of 64 until none is left in the range, so one call empties the
    // range even when more than 64 are waiting.
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_QUIT, SDL_MOUSEWHEEL)) > 0)
    {
        for (int i = 0; i < n; ++i)
        {
            Translate(queue, events[i]);
        }
    }
}

uint32_t VirtualKeyFromSdl(int32_t sdlKey)
{
    // SDL's letter key codes are the lower-case ASCII letters, while virtual keys use upper case.
    // For example, 'c' becomes 65 + 2 = 67.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z)
    {
        return VkA + uint32_t(sdlKey - SDLK_a);
    }
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
    {
        return Vk0 + uint32_t(sdlKey - SDLK_0);
    }
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
    {
        return VkF1 + uint32_t(sdlKey - SDLK_F1);
    }
    if (sdlKey >= SDLK_F13 && sdlKey <= SDLK_F24)
    {
        // F13 to F24 continue after F12: F13 gives 112 + 12 = 124 and F24 gives 135.
        return VkF1 + 12 + uint32_t(sdlKey - SDLK_F13);
    }
    if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9)
    {
        // Keypad 1 to 9 map to 97 to 105. Keypad 0 lies outside this tested range and comes from
        // the table below.
        return VkNumpad0 + 1 + uint32_t(sdlKey - SDLK_KP_1);
    }
    static const struct
    {
        int32_t sdl;
        uint32_t vk;
    } table[] = {
        {SDLK_BACKSPACE, VkBack},       {SDLK_TAB, VkTab},
        {SDLK_RETURN, VkReturn},        {SDLK_KP_ENTER, VkReturn},
        {SDLK_LSHIFT, VkShift},         {SDLK_RSHIFT, VkShift},
        {SDLK_LCTRL, VkControl},        {SDLK_RCTRL, VkControl},
        {SDLK_LALT, VkMenu},            {SDLK_RALT, VkMenu},
        {SDLK_PAUSE, VkPause},          {SDLK_CAPSLOCK, VkCapital},
        {SDLK_ESCAPE, VkEscape},        {SDLK_SPACE, VkSpace},
        {SDLK_PAGEUP, VkPrior},         {SDLK_PAGEDOWN, VkNext},
        {SDLK_END, VkEnd},              {SDLK_HOME, VkHome},
        {SDLK_LEFT, VkLeft},            {SDLK_UP, VkUp},
        {SDLK_RIGHT, VkRight},          {SDLK_DOWN, VkDown},
        {SDLK_SELECT, VkSelect},        {SDLK_EXECUTE, VkExecute},
        {SDLK_PRINTSCREEN, VkSnapshot}, {SDLK_INSERT, VkInsert},
        {SDLK_DELETE, VkDelete},        {SDLK_HELP, VkHelp},
        {SDLK_LGUI, VkLWin},            {SDLK_RGUI, VkRWin},
        {SDLK_APPLICATION, VkApps},     {SDLK_KP_0, VkNumpad0},
        {SDLK_KP_MULTIPLY, VkMultiply}, {SDLK_KP_PLUS, VkAdd},
        {SDLK_SEPARATOR, VkSeparator},  {SDLK_KP_MINUS, VkSubtract},
        {SDLK_KP_PERIOD, VkDecimal},    {SDLK_KP_DIVIDE, VkDivide},
        {SDLK_NUMLOCKCLEAR, VkNumLock}, {SDLK_SCROLLLOCK, VkScroll},
        {SDLK_SEMICOLON, VkOem1},       {SDLK_EQUALS, VkOemPlus},
        {SDLK_COMMA, VkOemComma},       {SDLK_MINUS, VkOemMinus},
        {SDLK_PERIOD, VkOemPeriod},     {SDLK_SLASH, VkOem2},
        {SDLK_BACKQUOTE, VkOem3},       {SDLK_LEFTBRACKET, VkOem4},
        {SDLK_BACKSLASH, VkOem5},       {SDLK_RIGHTBRACKET, VkOem6},
        {SDLK_QUOTE, VkOem7},           {SDLK_AC_BACK, VkBrowserBack},
    };
    // A linear search over the table. Both Shift keys, both Control keys and both Alt keys each
    // map to a single virtual key, and keypad Enter shares VkReturn.
    for (const auto& t : table)
    {
        if (t.sdl == sdlKey)
        {
            return t.vk;
        }
    }
    return VkNone;
}
}
}
