#ifndef PLATFORM_WINDOW_MESSAGE_H
#define PLATFORM_WINDOW_MESSAGE_H
//------------------------------------------------------------------------------
//  Window messages: what happened to a window, in the order it happened.
//
//  The message queue (messagequeue.h) makes them from the window system's
//  events or from input a test hands it. Which fields a message uses
//  depends on its type:
//    Size            code = SizeType, width, height = new client size
//    KeyDown/Up, SysKeyDown/Up   code = virtual key (virtualkey.h); a key
//                    down of a key held down already (auto-repeat) is a repeat
//    Char            code = the character (a Unicode code point)
//    Command         code = the command id (accelerators)
//    SysCommand      code = SysCommandType
//    mouse messages  x, y = client pixels; MouseWheel: wheelDelta (120 a notch)
//  Every message carries the modifier keys held when it was made.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace window
{
enum class MessageType : uint32_t
{
    None = 0,
    Size,
    SetFocus,
    KillFocus,
    Paint,
    Close,
    SetCursor,
    EraseBackground,
    KeyDown,
    KeyUp,
    /// keys while Alt is held (and Alt and F10 themselves)
    SysKeyDown,
    SysKeyUp,
    Char,
    Command,
    SysCommand,
    MouseMove,
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    MButtonDown,
    MButtonUp,
    MButtonDblClk,
    MouseWheel,
    /// the application was asked to end (not bound to a window)
    Quit,
    /// the window system destroyed the window (another program did): it is
    /// gone, only its id is left
    Destroy,
};

enum SizeType : uint32_t
{
    SizeRestored = 0,
    SizeMinimized = 1,
    SizeMaximized = 2,
    SizeMaxShow = 3,
    SizeMaxHide = 4,
};

enum class SysCommandType : uint32_t
{
    Size,
    Move,
    Minimize,
    Maximize,
    Restore,
    Close,
    /// menu activation by the Alt key alone
    KeyMenu,
    MonitorPower,
};

enum Modifier : uint32_t
{
    ModShift = 1u << 0,
    ModCtrl = 1u << 1,
    ModAlt = 1u << 2,
};

enum MouseButton : uint32_t
{
    ButtonLeft = 0,
    ButtonRight = 1,
    ButtonMiddle = 2,
};

struct Message
{
    MessageType type = MessageType::None;
    uint32_t window = 0;   ///< window id (window.h), 0 for Quit
    uint32_t code = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int wheelDelta = 0;
    uint32_t modifiers = 0;
    bool repeat = false;
};

/// The button of a button message (ButtonLeft for others).
MouseButton ButtonOf(MessageType type);
bool IsButtonMessage(MessageType type);
/// The type's name ("KeyDown"), for logs and test failures.
const char* MessageTypeName(MessageType type);
}
}
#endif
