/*
 * Turns input and window-system events into window messages on a first-in, first-out deque and
 * hands them out one at a time through Peek. SDL events reach the input methods through
 * PumpSdlEvents, which Peek calls, and other callers may call the same methods directly, so both
 * paths follow the same key, click and focus rules. Alt state lives in altAlone and double-click
 * state lives in the click fields. Both are updated as each call arrives, so the messages produced
 * depend on the order of calls. DefaultProcessing puts its follow-up messages, such as Size or
 * Close, back onto this same queue.
 */
#include "platform/window/messagequeue.h"

#include "platform/window/sdlinput.h"
#include "platform/window/virtualkey.h"
#include "platform/window/window.h"

#include <cstdlib>

namespace platform
{
namespace window
{
namespace
{
// Maps a button and a press kind to a message type. The rows follow left, right and middle and are
// indexed by the button's value directly, so the button must be one of those three, which
// MouseButton checks before calling.
MessageType ButtonMessage(MouseButton button, int kind)
{
    // kind: 0 down, 1 up, 2 double click
    static const MessageType table[3][3] = {
        {MessageType::LButtonDown, MessageType::LButtonUp, MessageType::LButtonDblClk},
        {MessageType::RButtonDown, MessageType::RButtonUp, MessageType::RButtonDblClk},
        {MessageType::MButtonDown, MessageType::MButtonUp, MessageType::MButtonDblClk},
    };
    return table[button][kind];
}

/// Decodes one UTF-8 sequence at `i`; false for a broken one (i skips a byte).
bool NextCodePoint(const std::string& s, size_t* i, uint32_t* out)
{
    const unsigned char c = static_cast<unsigned char>(s[*i]);
    // The lead byte's high bits give the number of continuation bytes. For example, 0xC3 matches
    // 110xxxxx, so extra is 1 and cp starts with its low five bits.
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80)
    {
        cp = c;
    }
    else if ((c & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = c & 0x1F;
    }
    else if ((c & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = c & 0x0F;
    }
    else if ((c & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = c & 0x07;
    }
    else
    {
        // A stray continuation byte or any other invalid lead byte ends up here.
        ++*i;
        return false;
    }
    // A sequence cut short by the end of the string fails. For example, with size 2, a three-byte
    // lead at 0 needs indexes 1 and 2, and 0 + 2 >= 2 rejects it.
    if (extra > 0 && *i + size_t(extra) >= s.size())
    {
        ++*i;
        return false;
    }
    // Each continuation byte must have the form 10xxxxxx and adds six bits. On failure only the
    // lead byte is skipped, so the next call starts at the byte after it.
    for (int k = 1; k <= extra; ++k)
    {
        const unsigned char cc = static_cast<unsigned char>(s[*i + size_t(k)]);
        if ((cc & 0xC0) != 0x80)
        {
            ++*i;
            return false;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    *i += size_t(extra) + 1;
    *out = cp;
    return true;
}
}

// Every type that is neither a right nor a middle button type reports the left button, including
// non-button messages, so check IsButtonMessage first when that matters.
MouseButton ButtonOf(MessageType type)
{
    switch (type)
    {
    case MessageType::RButtonDown:
    case MessageType::RButtonUp:
    case MessageType::RButtonDblClk:
        return ButtonRight;
    case MessageType::MButtonDown:
    case MessageType::MButtonUp:
    case MessageType::MButtonDblClk:
        return ButtonMiddle;
    default:
        return ButtonLeft;
    }
}

bool IsButtonMessage(MessageType type)
{
    // Relies on the nine button types being contiguous in MessageType, from LButtonDown to
    // MButtonDblClk.
    return type >= MessageType::LButtonDown && type <= MessageType::MButtonDblClk;
}

const char* MessageTypeName(MessageType type)
{
    // Indexed by the enum's numeric value, so this list must stay in MessageType's order. Values
    // past its end give "?".
    static const char* const names[] = {
        "None",        "Size",          "SetFocus",      "KillFocus",   "Paint",       "Close",
        "SetCursor",   "EraseBackground", "KeyDown",     "KeyUp",       "SysKeyDown",  "SysKeyUp",
        "Char",        "Command",       "SysCommand",    "MouseMove",   "LButtonDown", "LButtonUp",
        "LButtonDblClk", "RButtonDown", "RButtonUp",     "RButtonDblClk", "MButtonDown", "MButtonUp",
        "MButtonDblClk", "MouseWheel",  "Quit",          "Destroy",
    };
    const uint32_t i = uint32_t(type);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

bool MessageQueue::Peek(Message* out)
{
    // Minimizes deferred by Window::Minimize, such as the one DefaultProcessing does for
    // SysCommand Minimize, are carried out at the start of every Peek, before SDL's events are
    // read.
    Window::CarryOutDeferredMinimizes();
    // the window system's news first: whether a window is iconic now decides
    // how it comes to the front
    PumpSdlEvents(*this);
    this->BringRequestedToFront();
    // Messages come out first in, first out. A false return leaves *out untouched.
    if (this->messages.empty())
    {
        return false;
    }
    *out = this->messages.front();
    this->messages.pop_front();
    return true;
}

void MessageQueue::BringRequestedToFront()
{
    // The requests are taken and cleared under the directory lock in one step. An id whose window
    // was destroyed since the request is skipped.
    for (uint32_t id : TakeFrontRequests())
    {
        Window* w = Window::FromId(id);
        if (!w)
        {
            continue;
        }
        // Read before Restore changes the state. For an SDL window, IsIconic also asks SDL, whose
        // flags the pump has just updated.
        const bool restore = w->IsIconic();
        if (restore)
        {
            w->Restore();
        }
        w->SetFocus();
        // an SDL window hears of both from the window system
        if (w->IsHeadless())
        {
            // Headless windows have no window system to report these changes, so the Size and
            // SetFocus messages are queued here to match what an SDL window would receive.
            if (restore)
            {
                this->Resized(id, SizeRestored, w->Width(), w->Height());
            }
            this->Focus(id, true);
        }
    }
}

void MessageQueue::Post(const Message& message)
{
    this->messages.push_back(message);
}

void MessageQueue::Add(MessageType type, uint32_t window, uint32_t code, uint32_t modifiers)
{
    // Fills only type, window, code and modifiers. The other Message fields keep the values of a
    // freshly built Message.
    Message m;
    m.type = type;
    m.window = window;
    m.code = code;
    m.modifiers = modifiers;
    this->messages.push_back(m);
}

void MessageQueue::KeyDown(uint32_t window, uint32_t virtualKey, uint32_t modifiers, bool repeat)
{
    // Any key down other than Alt ends an Alt-alone press. A repeat of Alt sets it again.
    this->altAlone = (virtualKey == VkMenu);
    if ((modifiers & ModAlt) || virtualKey == VkMenu || virtualKey == VkF10)
    {
        // Alt's own press carries ModAlt even when the given modifiers lack it, so the SysKeyDown
        // always shows Alt as held.
        this->Add(MessageType::SysKeyDown, window, virtualKey, modifiers | (virtualKey == VkMenu ? uint32_t(ModAlt) : 0u));
        // back() is the message that Add has just appended.
        this->messages.back().repeat = repeat;
        return;
    }
    this->Add(MessageType::KeyDown, window, virtualKey, modifiers);
    this->messages.back().repeat = repeat;
    // These four virtual keys equal their ASCII control codes (8, 9, 13 and 27), so the Char's
    // code is the character itself. For example, Return gives Char 13.
    if (virtualKey == VkBack || virtualKey == VkTab || virtualKey == VkReturn || virtualKey == VkEscape)
    {
        this->Add(MessageType::Char, window, virtualKey, modifiers);
    }
}

void MessageQueue::KeyUp(uint32_t window, uint32_t virtualKey, uint32_t modifiers)
{
    if ((modifiers & ModAlt) || virtualKey == VkMenu || virtualKey == VkF10)
    {
        this->Add(MessageType::SysKeyUp, window, virtualKey, modifiers);
        // Example: Alt down then Alt up gives SysKeyDown, SysKeyUp and SysCommand KeyMenu. Alt
        // down, F down, Alt up gives no KeyMenu, because the KeyDown of F cleared altAlone.
        if (virtualKey == VkMenu && this->altAlone)
        {
            this->Add(MessageType::SysCommand, window, uint32_t(SysCommandType::KeyMenu), modifiers);
        }
    }
    else
    {
        this->Add(MessageType::KeyUp, window, virtualKey, modifiers);
    }
    // Cleared on every key up, so a later lone Alt release needs a fresh Alt press.
    this->altAlone = false;
}

void MessageQueue::Text(uint32_t window, const std::string& utf8, uint32_t modifiers)
{
    size_t i = 0;
    // NextCodePoint always advances i by at least one byte, so the loop ends even on broken input.
    // For example, "a\xFFb" gives Char 97 and then Char 98.
    while (i < utf8.size())
    {
        uint32_t cp = 0;
        if (NextCodePoint(utf8, &i, &cp))
        {
            this->Add(MessageType::Char, window, cp, modifiers);
        }
    }
}

void MessageQueue::MouseMove(uint32_t window, int x, int y, uint32_t modifiers)
{
    // SetCursor carries no position. DefaultProcessing answers it with the arrow cursor.
    this->Add(MessageType::SetCursor, window, 0, modifiers);
    Message m;
    m.type = MessageType::MouseMove;
    m.window = window;
    m.x = x;
    m.y = y;
    m.modifiers = modifiers;
    this->messages.push_back(m);
}

void MessageQueue::MouseButton(uint32_t window, platform::window::MouseButton button, bool down, int x, int y,
                               uint32_t timeMs, uint32_t modifiers)
{
    // Buttons past the middle one have no message types. They are dropped without touching the
    // click state.
    if (button > ButtonMiddle)
    {
        return;
    }
    // A click ends an Alt-alone press, just as a key does.
    this->altAlone = false;
    int kind = down ? 0 : 1;
    if (down)
    {
        const Window* w = Window::FromId(window);
        const bool wantsDoubleClicks = w && (w->ClassStyle() & ClassDoubleClicks);
        // Worked case: a press at 1000 ms at (10,10) followed by a press at 1400 ms at (11,12) on
        // the same window and button gives 400 <= 500 and offsets 1 and 2, so kind is 2 (DblClk).
        // Clearing clickPending makes a third press start a new pair. The subtraction is unsigned,
        // so a wrapped clock still gives the small elapsed time.
        if (wantsDoubleClicks && this->clickPending && this->clickWindow == window && this->clickButton == button &&
            timeMs - this->clickTime <= this->doubleClickTime && std::abs(x - this->clickX) <= 2 &&
            std::abs(y - this->clickY) <= 2)
        {
            kind = 2;
            this->clickPending = false;
        }
        else
        {
            // Any press that is not the second of a pair becomes the new first press. Releases
            // never change this state.
            this->clickPending = true;
            this->clickWindow = window;
            this->clickButton = button;
            this->clickTime = timeMs;
            this->clickX = x;
            this->clickY = y;
        }
    }
    Message m;
    m.type = ButtonMessage(button, kind);
    m.window = window;
    m.x = x;
    m.y = y;
    m.modifiers = modifiers;
    this->messages.push_back(m);
}

void MessageQueue::MouseWheel(uint32_t window, int notches, int x, int y, uint32_t modifiers)
{
    Message m;
    m.type = MessageType::MouseWheel;
    m.window = window;
    m.x = x;
    m.y = y;
    // One notch is 120 units, so 2 notches give a wheelDelta of 240 and -1 gives -120.
    m.wheelDelta = notches * 120;
    m.modifiers = modifiers;
    this->messages.push_back(m);
}

void MessageQueue::Focus(uint32_t window, bool gained)
{
    // A focus change ends an Alt-alone press, so releasing Alt after switching windows with it
    // posts no KeyMenu.
    this->altAlone = false;
    this->Add(gained ? MessageType::SetFocus : MessageType::KillFocus, window, 0, 0);
}

void MessageQueue::Resized(uint32_t window, SizeType sizeType, int width, int height)
{
    Message m;
    m.type = MessageType::Size;
    m.window = window;
    // code carries the SizeType. SDL's minimize, maximize and restore events pass a size of 0 by
    // 0.
    m.code = sizeType;
    m.width = width;
    m.height = height;
    this->messages.push_back(m);
}

void MessageQueue::CloseRequest(uint32_t window)
{
    // Only the system command is queued here. The Close message itself comes from
    // DefaultProcessing when the owner passes this one on.
    this->Add(MessageType::SysCommand, window, uint32_t(SysCommandType::Close), 0);
}

void MessageQueue::Exposed(uint32_t window)
{
    this->Add(MessageType::Paint, window, 0, 0);
}

void MessageQueue::QuitRequest()
{
    // Quit is addressed to window 0, which is no window's id.
    this->Add(MessageType::Quit, 0, 0, 0);
}

void MessageQueue::Destroyed(uint32_t window)
{
    this->Add(MessageType::Destroy, window, 0, 0);
}

void MessageQueue::DefaultProcessing(const Message& message)
{
    // Messages for unknown or already destroyed windows get no default handling.
    Window* w = Window::FromId(message.window);
    if (!w)
    {
        return;
    }
    switch (message.type)
    {
    case MessageType::SysCommand:
        switch (SysCommandType(message.code))
        {
        case SysCommandType::Minimize:
            w->Minimize();
            // The Size message goes onto this queue behind whatever is already waiting. A
            // minimized window reports 0 by 0.
            this->Resized(w->Id(), SizeMinimized, 0, 0);
            break;
        case SysCommandType::Maximize:
            w->Maximize();
            // Width() and Height() are read after Maximize, so they report whatever the Window
            // object holds at that point.
            this->Resized(w->Id(), SizeMaximized, w->Width(), w->Height());
            break;
        case SysCommandType::Restore:
            w->Restore();
            this->Resized(w->Id(), SizeRestored, w->Width(), w->Height());
            break;
        case SysCommandType::Close:
            // The Close message keeps the modifiers of the SysCommand that asked for it.
            this->Add(MessageType::Close, w->Id(), 0, message.modifiers);
            break;
        default:
            // no interactive move, size, menu or monitor power here
            break;
        }
        break;
    case MessageType::SetCursor:
        w->ShowArrowCursor();
        break;
    default:
        break;
    }
}
}
}
