#ifndef PLATFORM_WINDOW_MESSAGEQUEUE_H
#define PLATFORM_WINDOW_MESSAGEQUEUE_H
//------------------------------------------------------------------------------
//  The message queue of the windows: input and window events become window
//  messages (message.h), in order.
//
//  Two producers feed it: the window system (Peek first moves SDL's pending
//  window, keyboard, text and mouse events in) and whoever calls the input
//  operations below directly, such as tests of headless windows. Both go
//  through the same rules, so they produce the same messages:
//  - keys held with Alt, Alt itself and F10 are SysKeyDown/SysKeyUp; Alt
//    pressed and released alone is the KeyMenu system command;
//  - a key down of Backspace, Tab, Return or Escape is followed by its
//    character, as text typed is;
//  - every mouse move is preceded by SetCursor;
//  - a second press of a button within the double-click time and 2 pixels
//    of the first becomes a double click when the window's class asks for
//    double clicks (a third press starts over);
//  - the close button asks with SysCommand Close, whose default processing
//    posts Close;
//  - a window asked to come to the front (RequestFront, window.h) is
//    restored and raised by the next Peek, with the Size and SetFocus
//    messages the window system sends then.
//------------------------------------------------------------------------------
#include "platform/window/message.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace platform
{
namespace window
{
class MessageQueue
{
public:
    /// The next message, false when none is waiting.
    bool Peek(Message* out);
    /// Appends a message as it is.
    void Post(const Message& message);
    size_t NumWaiting() const { return this->messages.size(); }
    /// Drops every waiting message.
    void Clear() { this->messages.clear(); }

    // --- input --------------------------------------------------------------
    /// `repeat`: the key is held down and the keyboard repeats it
    void KeyDown(uint32_t window, uint32_t virtualKey, uint32_t modifiers, bool repeat = false);
    void KeyUp(uint32_t window, uint32_t virtualKey, uint32_t modifiers);
    /// Typed text (UTF-8): one Char per code point; bad bytes are skipped.
    void Text(uint32_t window, const std::string& utf8, uint32_t modifiers);
    void MouseMove(uint32_t window, int x, int y, uint32_t modifiers);
    /// `timeMs` is any millisecond clock, used for double clicks.
    void MouseButton(uint32_t window, MouseButton button, bool down, int x, int y, uint32_t timeMs,
                     uint32_t modifiers);
    /// Positive notches turn away from the user.
    void MouseWheel(uint32_t window, int notches, int x, int y, uint32_t modifiers);
    void Focus(uint32_t window, bool gained);
    /// The window was resized, minimised, maximised or restored.
    void Resized(uint32_t window, SizeType sizeType, int width, int height);
    /// The user asked to close the window (close button, window manager).
    void CloseRequest(uint32_t window);
    /// Part of the window needs painting again.
    void Exposed(uint32_t window);
    /// The application is asked to end.
    void QuitRequest();
    /// The window system destroyed the window behind the program's back.
    void Destroyed(uint32_t window);

    /// The window system's own handling of a message that its window's
    /// owner passes on: system commands act on the window, Close is left to
    /// the owner (nothing happens), SetCursor shows the arrow.
    void DefaultProcessing(const Message& message);

    void SetDoubleClickTime(uint32_t ms) { this->doubleClickTime = ms; }
    uint32_t GetDoubleClickTime() const { return this->doubleClickTime; }

private:
    void Add(MessageType type, uint32_t window, uint32_t code, uint32_t modifiers);
    /// Restores (when minimised), raises and focuses the windows another
    /// thread asked to come to the front (RequestFront).
    void BringRequestedToFront();

    std::deque<Message> messages;
    uint32_t doubleClickTime = 500;
    // the last press that may start a double click
    bool clickPending = false;
    uint32_t clickWindow = 0;
    uint32_t clickButton = 0;
    uint32_t clickTime = 0;
    int clickX = 0;
    int clickY = 0;
    // Alt went down and nothing else since
    bool altAlone = false;
};
}
}
#endif
