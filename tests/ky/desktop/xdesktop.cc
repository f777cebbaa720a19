/*
 * Runs a private X desktop for the tests: forks Xvfb on a display number Xvfb picks and reports,
 * then forks openbox on it, and keeps one Xlib connection in `display` that all later methods use.
 * Window facts are read back from properties the window manager sets on the root and client
 * windows, so nothing depends on the program under test reporting itself. Keys, pointer motion and
 * clicks go in as XTest events, each followed by XSync so the server has them before the call
 * returns. Screenshots read the root window's pixels, and Lit finds the box of non-black pixels in
 * an area. The destructor closes the connection, then stops the manager, then the server.
 */
#include "xdesktop.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "support/testenv.h"

namespace
{
// Bounds the wait for the manager, and each single poll for a byte of Xvfb's display number.
const std::chrono::seconds StartTimeout(30);
// Pause between reads in every wait loop; Stop's 200 tries of it give a process about two seconds
// to end after SIGTERM.
const std::chrono::milliseconds PollInterval(10);

/// A window may go while it is looked at: its errors are expected here.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    // Returning 0 lets Xlib carry on; the default handler would end the whole test process on the
    // first error from a vanished window.
    return 0;
}

// Asks the process to end with SIGTERM, polls for it, and after about two seconds sends SIGKILL
// and waits without limit. Setting the pid to -1 makes a second call do nothing and keeps the
// destructor from signalling a pid that is no longer ours.
void Stop(pid_t* pid)
{
    if (*pid <= 0)
    {
        return;
    }
    kill(*pid, SIGTERM);
    for (int i = 0; i < 200; i++)
    {
        // waitpid also reaps the child, so no zombie is left.
        if (waitpid(*pid, nullptr, WNOHANG) == *pid)
        {
            *pid = -1;
            return;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    kill(*pid, SIGKILL);
    waitpid(*pid, nullptr, 0);
    *pid = -1;
}

/// The 32-bit items of a window property (windows, atoms, cardinals).
std::vector<unsigned long> PropertyItems(Display* display, Window w, Atom property, Atom type)
{
    std::vector<unsigned long> items;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so at most 4096 items are read. Xlib hands back
    // format-32 data as an array of long, hence the unsigned long view. A missing property,
    // another type or another format all give an empty vector.
    if (XGetWindowProperty(display, w, property, 0, 4096, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && format == 32)
    {
        const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    // Freed even when the format did not match and nothing was copied.
    if (data)
    {
        XFree(data);
    }
    return items;
}
}

XDesktop::XDesktop(int width, int height) : screenWidth(width), screenHeight(height)
{
}

// The connection is closed first, and the manager is stopped before the server it is a client of.
XDesktop::~XDesktop()
{
    if (this->display)
    {
        XCloseDisplay(this->display);
    }
    Stop(&this->manager);
    Stop(&this->server);
}

bool XDesktop::Start(std::string* error)
{
    // Made before either process starts: both logs go there, and it becomes the manager's HOME.
    this->home = testenv::MakeTempDir("desktop");
    return this->StartServer(error) && this->StartWindowManager(error);
}

bool XDesktop::StartServer(std::string* error)
{
    // Xvfb writes its display number followed by a newline into the write end.
    int ready[2];
    if (pipe(ready) != 0)
    {
        *error = "no pipe";
        return false;
    }
    const std::string log = this->home + "/xvfb.log";
    this->server = fork();
    if (0 == this->server)
    {
        // The write end stays open across exec, which is how Xvfb receives the fd number passed on
        // its command line.
        close(ready[0]);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        const std::string fd = std::to_string(ready[1]);
        const std::string screen =
            std::to_string(this->screenWidth) + "x" + std::to_string(this->screenHeight) + "x24";
        // the server picks a free display and writes its number to fd
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        // Reached only when exec fails; the parent then reads end-of-file and reports the log.
        _exit(127);
    }
    // The parent must drop its own write end, or a dead Xvfb would leave the read waiting for the
    // whole timeout instead of seeing end-of-file.
    close(ready[1]);
    std::string number;
    pollfd p = {ready[0], POLLIN, 0};
    char c = 0;
    // Reads one byte at a time until the newline, so "1\n" gives ":1". It also stops on
    // end-of-file, on a read error, or when a poll times out.
    while (poll(&p, 1, int(std::chrono::milliseconds(StartTimeout).count())) > 0 && read(ready[0], &c, 1) == 1 &&
           c != '\n')
    {
        number += c;
    }
    close(ready[0]);
    if (number.empty())
    {
        *error = "Xvfb did not start (is the package xvfb installed? setup.sh installs it): " + testenv::ReadFile(log);
        return false;
    }
    this->displayName = ":" + number;
    // The handler is process-wide and set before connecting, so errors on this connection never
    // reach the default handler.
    XSetErrorHandler(IgnoreXErrors);
    this->display = XOpenDisplay(this->displayName.c_str());
    if (!this->display)
    {
        *error = "cannot connect to the new display " + this->displayName;
        return false;
    }
    return true;
}

bool XDesktop::StartWindowManager(std::string* error)
{
    const std::string log = this->home + "/openbox.log";
    this->manager = fork();
    if (0 == this->manager)
    {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(out, 2);
        // Both are set only in the child, so the test process keeps its own environment.
        setenv("DISPLAY", this->displayName.c_str(), 1);
        setenv("HOME", this->home.c_str(), 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Polls until the manager's check window appears, giving up early if the manager exits.
    const auto end = std::chrono::steady_clock::now() + StartTimeout;
    while (std::chrono::steady_clock::now() < end)
    {
        if (this->WindowManagerRuns())
        {
            return true;
        }
        // A manager that exited is reaped here and its pid cleared, so the destructor does not
        // signal a pid that may belong to another process.
        if (waitpid(this->manager, nullptr, WNOHANG) == this->manager)
        {
            this->manager = -1;
            break;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    *error = "the window manager did not start (is the package openbox installed? setup.sh installs it): " +
             testenv::ReadFile(log);
    return false;
}

bool XDesktop::WindowManagerRuns()
{
    // a compliant manager names a window of its own on the root window and
    // on that window itself
    const Atom check = this->Intern("_NET_SUPPORTING_WM_CHECK");
    const Window root = DefaultRootWindow(this->display);
    const std::vector<unsigned long> onRoot = PropertyItems(this->display, root, check, XA_WINDOW);
    if (onRoot.empty())
    {
        return false;
    }
    // The window named on the root must name itself too: if the root says 0x400001, that window's
    // own property must also hold 0x400001, so a root property left behind by a manager that has
    // ended does not count.
    const std::vector<unsigned long> onItself = PropertyItems(this->display, Window(onRoot[0]), check, XA_WINDOW);
    return !onItself.empty() && onItself[0] == onRoot[0];
}

Atom XDesktop::Intern(const char* name)
{
    return XInternAtom(this->display, name, False);
}

// Takes the first non-empty 8-bit value, trying _NET_WM_NAME before WM_NAME; at most 4096 bytes
// are read, and it returns empty when neither property is set.
std::string XDesktop::TitleOf(Window w)
{
    // SDL writes both names as UTF-8, which XFetchName does not read
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"})
    {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        const bool read = XGetWindowProperty(this->display, w, this->Intern(name), 0, 1024, False, AnyPropertyType,
                                             &actualType, &format, &count, &after, &data) == Success;
        std::string title = (read && data && format == 8) ? std::string(reinterpret_cast<char*>(data), count) : "";
        if (data)
        {
            XFree(data);
        }
        if (!title.empty())
        {
            return title;
        }
    }
    return "";
}

std::vector<Window> XDesktop::Clients()
{
    std::vector<Window> clients;
    const Window root = DefaultRootWindow(this->display);
    // In the order the window manager lists them; empty before any client maps or when the
    // property is missing.
    for (unsigned long w : PropertyItems(this->display, root, this->Intern("_NET_CLIENT_LIST"), XA_WINDOW))
    {
        clients.push_back(Window(w));
    }
    return clients;
}

// Exact match only; with two windows of one title the first one listed wins.
Window XDesktop::FindClient(const std::string& title)
{
    for (Window w : this->Clients())
    {
        if (this->TitleOf(w) == title)
        {
            return w;
        }
    }
    return 0;
}

std::string XDesktop::ClientTitles()
{
    std::string titles;
    for (Window w : this->Clients())
    {
        titles += "'" + this->TitleOf(w) + "' ";
    }
    return titles;
}

bool XDesktop::HasNetState(Window client, const char* state)
{
    const Atom wanted = this->Intern(state);
    for (unsigned long a : PropertyItems(this->display, client, this->Intern("_NET_WM_STATE"), XA_ATOM))
    {
        if (Atom(a) == wanted)
        {
            return true;
        }
    }
    return false;
}

// Walks up the parents until a window carries WM_STATE, which the manager sets on client
// top-levels. None, PointerRoot, reaching the root or a window that is already gone all give None.
Window XDesktop::TopLevelOf(Window w)
{
    // the focus may rest on a child of the client window
    const Window root = DefaultRootWindow(this->display);
    while (w != None && w != PointerRoot && w != root)
    {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(this->display, w, &rootReturn, &parent, &children, &count))
        {
            return None;
        }
        if (children)
        {
            XFree(children);
        }
        if (!PropertyItems(this->display, w, this->Intern("WM_STATE"), this->Intern("WM_STATE")).empty())
        {
            return w;
        }
        w = parent;
    }
    return None;
}

XDesktop::State XDesktop::StateOf(Window client)
{
    State s;
    XWindowAttributes attributes;
    // A zero or vanished window gives the all-false state, with exists false.
    if (client == 0 || !XGetWindowAttributes(this->display, client, &attributes))
    {
        return s;
    }
    s.exists = true;
    s.viewable = attributes.map_state == IsViewable;
    s.width = attributes.width;
    s.height = attributes.height;
    const Atom wmState = this->Intern("WM_STATE");
    const std::vector<unsigned long> state = PropertyItems(this->display, client, wmState, wmState);
    s.normal = !state.empty() && state[0] == NormalState;
    s.iconic = (!state.empty() && state[0] == IconicState) || this->HasNetState(client, "_NET_WM_STATE_HIDDEN");
    // Both conditions must hold: on a 1280 x 1024 desktop, a 1024 x 768 window carrying the flag
    // still counts as not full screen.
    s.fullscreen = this->HasNetState(client, "_NET_WM_STATE_FULLSCREEN") && s.width == this->screenWidth &&
                   s.height == this->screenHeight;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(this->display, &focus, &revert);
    // The focus may rest on the client itself or on any of its descendants.
    s.focused = focus == client || this->TopLevelOf(focus) == client;
    const Window root = DefaultRootWindow(this->display);
    const std::vector<unsigned long> stacking =
        PropertyItems(this->display, root, this->Intern("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
    // The stacking list runs from bottom to top, so its last entry is the window on top.
    s.topmost = !stacking.empty() && Window(stacking.back()) == client;
    return s;
}

std::string XDesktop::State::Describe() const
{
    if (!this->exists)
    {
        return "no window";
    }
    std::string d;
    d += this->viewable ? "viewable" : "unmapped";
    d += this->normal ? ", normal" : "";
    d += this->iconic ? ", iconic" : "";
    d += this->fullscreen ? ", full screen" : "";
    d += this->focused ? ", focused" : ", not focused";
    d += this->topmost ? ", on top" : "";
    d += ", " + std::to_string(this->width) + " x " + std::to_string(this->height);
    return d;
}

bool XDesktop::WaitFor(Window client, const std::function<bool(const State&)>& holds,
                       std::chrono::milliseconds timeout, State* last)
{
    // The state is read at least once even when the timeout is zero, and `last` always holds the
    // final read.
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        *last = this->StateOf(client);
        if (holds(*last))
        {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end)
        {
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

bool XDesktop::Holds(Window client, const std::function<bool(const State&)>& holds, std::chrono::milliseconds span,
                     State* last)
{
    // Fails at the first read where the predicate is false; even a zero span reads once and then
    // pauses.
    const auto end = std::chrono::steady_clock::now() + span;
    do
    {
        *last = this->StateOf(client);
        if (!holds(*last))
        {
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    } while (std::chrono::steady_clock::now() < end);
    return true;
}

void XDesktop::PressAltEnter()
{
    const KeyCode alt = XKeysymToKeycode(this->display, XK_Alt_L);
    const KeyCode enter = XKeysymToKeycode(this->display, XK_Return);
    // Alt goes down before Enter and comes up after it, so Enter is seen while Alt is held.
    XTestFakeKeyEvent(this->display, alt, True, CurrentTime);
    XTestFakeKeyEvent(this->display, enter, True, CurrentTime);
    XTestFakeKeyEvent(this->display, enter, False, CurrentTime);
    XTestFakeKeyEvent(this->display, alt, False, CurrentTime);
    XSync(this->display, False);
}

void XDesktop::PressKey(unsigned long keySymbol)
{
    const KeyCode key = XKeysymToKeycode(this->display, KeySym(keySymbol));
    XTestFakeKeyEvent(this->display, key, True, CurrentTime);
    XTestFakeKeyEvent(this->display, key, False, CurrentTime);
    XSync(this->display, False);
}

void XDesktop::MovePointer(int x, int y)
{
    XTestFakeMotionEvent(this->display, DefaultScreen(this->display), x, y, CurrentTime);
    XSync(this->display, False);
}

void XDesktop::Click(int x, int y)
{
    // The pointer is moved first so the press lands at (x, y); button 1 is the left button.
    this->MovePointer(x, y);
    XTestFakeButtonEvent(this->display, 1, True, CurrentTime);
    XTestFakeButtonEvent(this->display, 1, False, CurrentTime);
    XSync(this->display, False);
}

bool XDesktop::ClientArea(Window client, Area* area)
{
    XWindowAttributes attributes;
    Window child = 0;
    if (!XGetWindowAttributes(this->display, client, &attributes) ||
        !XTranslateCoordinates(this->display, client, DefaultRootWindow(this->display), 0, 0, &area->x, &area->y,
                               &child))
    {
        return false;
    }
    area->width = attributes.width;
    area->height = attributes.height;
    return true;
}

XDesktop::Screenshot XDesktop::TakeScreenshot()
{
    Screenshot shot;
    // Captures the whole root window at the desktop's size; a failed capture returns a shot of
    // width 0.
    XImage* image = XGetImage(this->display, DefaultRootWindow(this->display), 0, 0, unsigned(this->screenWidth),
                              unsigned(this->screenHeight), AllPlanes, ZPixmap);
    if (!image)
    {
        return shot;
    }
    shot.width = image->width;
    shot.height = image->height;
    shot.pixels.resize(size_t(shot.width) * size_t(shot.height));
    for (int y = 0; y < shot.height; y++)
    {
        for (int x = 0; x < shot.width; x++)
        {
            // Only the low 24 bits are kept, so black compares equal to 0 whatever the unused top
            // byte holds.
            shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return shot;
}

XDesktop::Area XDesktop::Screenshot::Lit(const Area& within) const
{
    // the part of the area on the screen
    const int x0 = std::max(0, within.x);
    const int y0 = std::max(0, within.y);
    const int x1 = std::min(this->width, within.x + within.width);
    const int y1 = std::min(this->height, within.y + within.height);
    // Starts from an empty box (right below left), so an area with no lit pixel returns a zero
    // Area at 0, 0.
    int left = x1;
    int top = y1;
    int right = x0 - 1;
    int bottom = y0 - 1;
    for (int y = y0; y < y1; y++)
    {
        for (int x = x0; x < x1; x++)
        {
            if (this->At(x, y) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Area lit;
    if (right >= left)
    {
        lit.x = left;
        lit.y = top;
        lit.width = right - left + 1;
        lit.height = bottom - top + 1;
    }
    return lit;
}

void XDesktop::DestroyWindow(Window client)
{
    XDestroyWindow(this->display, client);
    XSync(this->display, False);
}

void XDesktop::KillClient(Window client)
{
    // Closes the connection that created the window, so its program loses the display.
    XKillClient(this->display, client);
    XSync(this->display, False);
}

void XDesktop::Iconify(Window client)
{
    XIconifyWindow(this->display, client, DefaultScreen(this->display));
    XSync(this->display, False);
}

void XDesktop::Maximize(Window client)
{
    // added, both ways, asked as a pager asks
    this->SendClientMessage(client, "_NET_WM_STATE",
                            {1, long(this->Intern("_NET_WM_STATE_MAXIMIZED_VERT")),
                             long(this->Intern("_NET_WM_STATE_MAXIMIZED_HORZ")), 1},
                            DefaultRootWindow(this->display), SubstructureRedirectMask | SubstructureNotifyMask);
}

void XDesktop::Close(Window client)
{
    // With no mask, XSendEvent delivers the message to the program that created the window.
    this->SendClientMessage(client, "WM_PROTOCOLS", {long(this->Intern("WM_DELETE_WINDOW")), CurrentTime}, client,
                            NoEventMask);
}

void XDesktop::SendClientMessage(Window client, const char* type, std::initializer_list<long> data, Window to,
                                 long mask)
{
    XEvent e;
    // Zeroed first, so data slots not given stay 0.
    memset(&e, 0, sizeof(e));
    e.xclient.type = ClientMessage;
    e.xclient.window = client;
    e.xclient.message_type = this->Intern(type);
    e.xclient.format = 32;
    int i = 0;
    for (long d : data)
    {
        e.xclient.data.l[i++] = d;
    }
    XSendEvent(this->display, to, False, mask, &e);
    XSync(this->display, False);
}
