#ifndef TESTS_KY_DESKTOP_XDESKTOP_H
#define TESTS_KY_DESKTOP_XDESKTOP_H
//------------------------------------------------------------------------------
//  A player's desktop for tests: a virtual X server of its own (on a free
//  display it picks itself) with a window manager, looked at from outside
//  the program under test. What a window is comes from the window manager's
//  own records (WM_STATE, _NET_WM_STATE, the focus, the stacking list), not
//  from the program; keys go in as real key events (XTest).
//------------------------------------------------------------------------------
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

class XDesktop
{
public:
    /// A desktop of a screen of that size (players' screens are larger than
    /// the game's mode, and of other shapes).
    explicit XDesktop(int screenWidth = 1280, int screenHeight = 1024);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    /// Starts the server and the window manager and waits until the manager
    /// runs; false with the reason in `error`.
    bool Start(std::string* error);
    /// ":N", for the DISPLAY of the programs under test
    const std::string& DisplayName() const { return this->displayName; }

    /// The top-level client window whose title is `title`, or 0 (one that
    /// the window manager knows of, mapped or iconic).
    Window FindClient(const std::string& title);
    /// The client windows' titles, for messages.
    std::string ClientTitles();

    /// What the window manager made of a client window.
    struct State
    {
        bool exists = false;
        bool viewable = false;    // mapped and all its parents mapped
        bool normal = false;      // WM_STATE NormalState
        bool iconic = false;      // WM_STATE IconicState or _NET_WM_STATE_HIDDEN
        bool fullscreen = false;  // _NET_WM_STATE_FULLSCREEN and covering the screen
        bool focused = false;     // has the keyboard focus
        bool topmost = false;     // last in the manager's stacking list
        int width = 0;
        int height = 0;
        std::string Describe() const;
    };
    State StateOf(Window client);

    /// Waits until the predicate holds, reading the window's state every few
    /// milliseconds; false after the timeout. `last` gets the last state read.
    bool WaitFor(Window client, const std::function<bool(const State&)>& holds, std::chrono::milliseconds timeout,
                 State* last);
    /// True when the predicate holds at every read for `span` (a window
    /// manager may act on an old request a moment later).
    bool Holds(Window client, const std::function<bool(const State&)>& holds, std::chrono::milliseconds span,
               State* last);

    int ScreenWidth() const { return this->screenWidth; }
    int ScreenHeight() const { return this->screenHeight; }

    /// Presses and releases Alt+Enter as a keyboard would.
    void PressAltEnter();
    /// Presses and releases a key (an X key symbol, XK_y) as a keyboard would.
    void PressKey(unsigned long keySymbol);
    /// Moves the pointer to a screen pixel, as a mouse would.
    void MovePointer(int x, int y);
    /// Moves the pointer to a screen pixel and clicks the left button there.
    void Click(int x, int y);

    /// Where a client window's inside (its client area) is on the screen.
    struct Area
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    /// false when the window is gone
    bool ClientArea(Window client, Area* area);

    /// The screen's pixels, 0x00RRGGBB, rows top to bottom.
    struct Screenshot
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int x, int y) const { return this->pixels[size_t(y) * size_t(this->width) + size_t(x)]; }
        /// the smallest rectangle holding every pixel brighter than black
        /// within `within` (a picture drawn among black bars)
        Area Lit(const Area& within) const;
    };
    Screenshot TakeScreenshot();

    /// Destroys a client window from outside, as any other program can.
    void DestroyWindow(Window client);
    /// Closes the connection of the window's program to the display, as
    /// xkill does.
    void KillClient(Window client);
    /// Asks the window manager to iconify the window, as a task bar does.
    void Iconify(Window client);
    /// Asks the window to close, as its close button does.
    void Close(Window client);
    /// Asks the window manager to maximise the window, as its title bar's
    /// button does.
    void Maximize(Window client);

    /// The X connection of the test itself.
    Display* Connection() const { return this->display; }

private:
    bool StartServer(std::string* error);
    bool StartWindowManager(std::string* error);
    bool WindowManagerRuns();
    Atom Intern(const char* name);
    std::vector<Window> Clients();
    std::string TitleOf(Window w);
    bool HasNetState(Window client, const char* state);
    /// a client message of `type` about the window, sent to `to`
    void SendClientMessage(Window client, const char* type, std::initializer_list<long> data, Window to, long mask);
    Window TopLevelOf(Window w);

    int screenWidth;
    int screenHeight;
    pid_t server = -1;
    pid_t manager = -1;
    std::string displayName;
    std::string home;
    Display* display = nullptr;
};

#endif
