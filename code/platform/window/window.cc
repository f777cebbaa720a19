/*
 * Keeps the process's window classes, its live windows by id and a locked directory of each
 * window's class and title, and wraps each window's SDL window when a real display exists.
 * Window::Create registers a window in all three, and the destructor removes it again, counting
 * the windows of each class so that a class in use cannot be unregistered. Without a usable video
 * driver, windows are headless: they take ids from their own range and keep their state only in
 * the object. SDL calls go through Live(), so a window marked gone keeps its state but stops
 * calling SDL. Minimize only records the change, and CarryOutDeferredMinimizes, called from
 * MessageQueue::Peek, performs it later.
 */
#include "platform/window/window.h"
#include "platform/window/windowsystemerrors.h"
#include "platform/gfx/picturefit.h"
#include "platform/system/deviceprobe.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace platform
{
namespace window
{
namespace
{
// The process's window classes and live windows, as the window system
// keeps them.
struct ClassEntry
{
    // numWindows goes up in Window::Create and down in the destructor. UnregisterWindowClass
    // refuses while it is above zero.
    WindowClass windowClass;
    int numWindows = 0;
};

std::map<std::string, ClassEntry>& Classes()
{
    // Function-local statics are built on first use.
    static std::map<std::string, ClassEntry> classes;
    return classes;
}

std::map<uint32_t, Window*>& Windows()
{
    // The map does not own these windows. Each Window's destructor erases its own entry.
    static std::map<uint32_t, Window*> windows;
    return windows;
}

// What other threads may ask of the windows: the class and title of each
// live one, kept apart under a lock of their own (the windows belong to
// the thread that pumps their messages), and the windows asked to come to
// the front.
struct Directory
{
    std::mutex lock;
    // listed maps an id to its (class name, title) pair. frontRequests collects ids until
    // TakeFrontRequests empties it.
    std::map<uint32_t, std::pair<std::string, std::string>> listed;
    std::vector<uint32_t> frontRequests;
};

Directory& TheDirectory()
{
    static Directory directory;
    return directory;
}

void List(uint32_t id, const std::string& className, const std::string& title)
{
    Directory& d = TheDirectory();
    std::lock_guard<std::mutex> guard(d.lock);
    // Overwrites any existing entry, which is how SetTitle keeps the title current.
    d.listed[id] = std::make_pair(className, title);
}

void Unlist(uint32_t id)
{
    Directory& d = TheDirectory();
    std::lock_guard<std::mutex> guard(d.lock);
    d.listed.erase(id);
}

// ids of headless windows stay clear of SDL's, which count up from 1
uint32_t NextHeadlessId()
{
    // Counts up with each headless window, and its ids are not handed out again.
    static uint32_t next = 0x40000000u;
    return next++;
}

/// Starts SDL video for one window; false (and stopped again) when there is
/// no real display.
bool StartWindowVideo()
{
    // Ctrl+C keeps ending the program instead of becoming a quit message
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Each window that keeps an SDL window holds one start of video, which its destructor
    // releases. Every path that gives up stops video again.
    if (!platform::StartVideo())
    {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The offscreen and dummy drivers have no real display, so they count as failure and the
    // window becomes headless.
    if (!driver || strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

bool IsChild(uint32_t style)
{
    return (style & StyleChild) != 0;
}
}

bool RegisterWindowClass(const WindowClass& windowClass)
{
    // Empty names and names already registered are refused, so an existing class is never
    // replaced.
    if (windowClass.name.empty() || Classes().count(windowClass.name) > 0)
    {
        return false;
    }
    Classes()[windowClass.name].windowClass = windowClass;
    return true;
}

bool UnregisterWindowClass(const std::string& name)
{
    auto it = Classes().find(name);
    if (it == Classes().end() || it->second.numWindows > 0)
    {
        return false;
    }
    Classes().erase(it);
    return true;
}

void AdjustWindowRect(Rect* rect, uint32_t /*style*/)
{
    // frames are drawn outside the client area: nothing to add
    (void)rect;
}

std::string VideoBackEnd()
{
    // Starts video only to read the driver name and then stops it again. "offscreen" is also
    // returned for the dummy driver and when video will not start.
    if (!StartWindowVideo())
    {
        return "offscreen";
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return driver;
}

bool RequestFront(const std::string& className, const std::string& title)
{
    Directory& d = TheDirectory();
    std::lock_guard<std::mutex> guard(d.lock);
    // listed is ordered by id, so when several windows share a class and title, the lowest id is
    // chosen. Each call pushes one id, and repeated calls push the same id again.
    for (const auto& entry : d.listed)
    {
        if (entry.second.first == className && entry.second.second == title)
        {
            d.frontRequests.push_back(entry.first);
            return true;
        }
    }
    return false;
}

std::vector<uint32_t> TakeFrontRequests()
{
    Directory& d = TheDirectory();
    std::lock_guard<std::mutex> guard(d.lock);
    std::vector<uint32_t> taken;
    // The swap takes the requests and leaves the list empty in one locked step, so a request
    // pushed afterwards is seen by the next call.
    taken.swap(d.frontRequests);
    return taken;
}

bool DisplayAvailable()
{
    if (!StartWindowVideo())
    {
        return false;
    }
    // Only a probe: video is stopped again, so no start is left held.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<Window> Window::Create(const std::string& className, const std::string& title, uint32_t style,
                                       uint32_t parent, std::string* error)
{
    std::string ignored;
    // A null error pointer is allowed, and any error message then goes to a local string.
    if (!error)
    {
        error = &ignored;
    }
    auto cls = Classes().find(className);
    if (cls == Classes().end())
    {
        *error = "no window class '" + className + "'";
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->className = className;
    w->classStyle = cls->second.windowClass.style;
    w->parent = parent;
    w->title = title;
    w->style = style;
    // A window created with StyleMinimize records it here, while its SDL window starts hidden.
    w->minimized = (style & StyleMinimize) != 0;
    if (StartWindowVideo())
    {
        // a framebuffer the GL device can render the frame into directly:
        // 8-bit colour, 24-bit depth and 8-bit stencil
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        // Created hidden at 1 by 1. SetPlacement later gives it its size and position and shows
        // it.
        SDL_Window* sw = SDL_CreateWindow(title.c_str(), 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!sw)
        {
            *error = std::string("the window system refused a window: ") + SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        w->sdlWindow = sw;
        // SDL's window id becomes the window's id, so SDL events find the window through FromId.
        w->id = SDL_GetWindowID(sw);
        CatchWindowSystemErrors(sw);
        // Only a parent id that names an SDL window makes this window modal for it. Unknown or
        // headless parents are ignored.
        SDL_Window* parentWindow = parent ? SDL_GetWindowFromID(parent) : nullptr;
        if (parentWindow)
        {
            SDL_SetWindowModalFor(sw, parentWindow);
        }
        // Turned on so that SDL_TEXTINPUT events arrive and become Char messages.
        SDL_StartTextInput();
    }
    else
    {
        // Headless windows take their id from their own counter.
        w->id = NextHeadlessId();
    }
    // Runs after the SDL window exists, so the border and resize settings reach it.
    w->SetStyle(style);
    Windows()[w->id] = w.get();
    List(w->id, className, title);
    cls->second.numWindows++;
    return w;
}

Window* Window::FromId(uint32_t id)
{
    auto it = Windows().find(id);
    // Unknown ids, such as those of destroyed windows, give null.
    return it == Windows().end() ? nullptr : it->second;
}

bool Window::ClientSizeOf(uint32_t id, int* width, int* height)
{
    if (Window* w = FromId(id))
    {
        *width = w->width;
        *height = w->height;
        return true;
    }
    // For an id that is not one of this program's Window objects, SDL is asked directly. An id of
    // 0 or stopped video gives false.
    SDL_Window* sw = (id && SDL_WasInit(SDL_INIT_VIDEO)) ? SDL_GetWindowFromID(id) : nullptr;
    if (!sw)
    {
        return false;
    }
    SDL_GetWindowSize(sw, width, height);
    return true;
}

Window::~Window()
{
    // Undoes Create's registration: the directory, the id map and then the class count.
    Unlist(this->id);
    Windows().erase(this->id);
    auto cls = Classes().find(this->className);
    if (cls != Classes().end())
    {
        cls->second.numWindows--;
    }
    if (this->sdlWindow)
    {
        if (this->capture)
        {
            // Mouse capture taken with SetCapture is released before the SDL window goes.
            SDL_CaptureMouse(SDL_FALSE);
        }
        ForgetWindowSystemWindow(this->sdlWindow);
        if (this->gone)
        {
            // SDL hides a window before it destroys it and waits for the
            // window system to say it is hidden, which it never says of a
            // gone one: SDL keeps its record of the window (and its video
            // stays up, which would destroy it too) until the process ends,
            // as it does soon after its window is lost
            return;
        }
        SDL_DestroyWindow(static_cast<SDL_Window*>(this->sdlWindow));
        // Releases the start of video that this window has held since Create.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

SDL_Window* Window::Live() const
{
    // Null once the window is gone, so the methods below then skip SDL and only update the
    // object's state.
    return this->gone ? nullptr : static_cast<SDL_Window*>(this->sdlWindow);
}

void Window::MarkGone()
{
    // Clearing capture here also keeps the destructor from releasing it a second time.
    if (this->capture)
    {
        this->capture = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
    this->gone = true;
}

void Window::SetTitle(const std::string& t)
{
    this->title = t;
    // The directory gets the new title too, so RequestFront matches windows by their current
    // title.
    List(this->id, this->className, t);
    if (SDL_Window* sw = this->Live())
    {
        SDL_SetWindowTitle(sw, t.c_str());
    }
}

void Window::SetStyle(uint32_t s)
{
    this->style = s;
    if (SDL_Window* sw = this->Live())
    {
        // A frame needs every StyleCaption bit and no child style, and resizing also needs
        // StyleThickFrame. So child windows are never bordered or resizable.
        const bool framed = !IsChild(s) && (s & StyleCaption) == StyleCaption;
        SDL_SetWindowBordered(sw, framed ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowResizable(sw, (framed && (s & StyleThickFrame)) ? SDL_TRUE : SDL_FALSE);
    }
}

void Window::Restore()
{
    this->visible = true;
    this->minimized = false;
    // Clearing minimizeDeferred cancels a minimize that is still waiting for the next Peek.
    this->minimizeDeferred = false;
    this->maximized = false;
    if (SDL_Window* sw = this->Live())
    {
        SDL_ShowWindow(sw);
        SDL_RestoreWindow(sw);
    }
}

void Window::Minimize()
{
    this->minimized = true;
    this->maximized = false;
    // Only records the change. A live, visible window is minimized by the next
    // CarryOutDeferredMinimizes, while a hidden window just keeps the flag.
    this->minimizeDeferred = this->Live() && this->visible;
}

void Window::MinimizeNow()
{
    // Minimize sets the flags, and then the deferred mark is cleared because the SDL call is made
    // right here.
    this->Minimize();
    this->minimizeDeferred = false;
    if (this->Live() && this->visible)
    {
        SDL_MinimizeWindow(this->Live());
    }
}

void Window::CarryOutDeferredMinimizes()
{
    // MinimizeNow adds or removes no map entries, so the loop's iteration is not disturbed.
    for (auto& entry : Windows())
    {
        Window* w = entry.second;
        if (w->minimizeDeferred)
        {
            w->MinimizeNow();
        }
    }
}

bool Window::IsIconic() const
{
    // True when SDL reports the window minimized or when the object's own flag says so, so a
    // minimize made through the window system also counts.
    if (this->Live() && (SDL_GetWindowFlags(this->Live()) & SDL_WINDOW_MINIMIZED))
    {
        return true;
    }
    return this->minimized;
}

void Window::Maximize()
{
    this->visible = true;
    this->minimized = false;
    this->maximized = true;
    if (SDL_Window* sw = this->Live())
    {
        SDL_ShowWindow(sw);
        SDL_MaximizeWindow(sw);
    }
}

void Window::SetPlacement(int px, int py, int w, int h, ZOrder z)
{
    this->x = px;
    this->y = py;
    // Sizes are clamped to at least 1, so w = 0 or w = -5 gives 1.
    this->width = w > 0 ? w : 1;
    this->height = h > 0 ? h : 1;
    // ZOrder::Bottom leaves the top-most setting as it was. Any other value sets it, to true only
    // for TopMost.
    if (z != ZOrder::Bottom)
    {
        this->topMost = (z == ZOrder::TopMost);
    }
    // Placing a window always shows it.
    this->visible = true;
    this->ApplyPlacement();
}

void Window::ApplyPlacement()
{
    SDL_Window* sw = this->Live();
    if (!sw)
    {
        return;
    }
    int sx = this->x;
    int sy = this->y;
    // A child's position is relative to its parent: a child at x = 10 under a parent at screen x =
    // 100 goes to 110.
    SDL_Window* parentWindow = (IsChild(this->style) && this->parent) ? SDL_GetWindowFromID(this->parent) : nullptr;
    if (parentWindow)
    {
        int px = 0;
        int py = 0;
        SDL_GetWindowPosition(parentWindow, &px, &py);
        sx += px;
        sy += py;
    }
    // In fullscreen the stored size and position are kept but not applied. SetFullscreen(false)
    // calls this method again to apply them.
    if (!this->fullscreen)
    {
        SDL_SetWindowSize(sw, this->width, this->height);
        SDL_SetWindowPosition(sw, sx, sy);
    }
    SDL_SetWindowAlwaysOnTop(sw, this->topMost ? SDL_TRUE : SDL_FALSE);
    SDL_ShowWindow(sw);
}

void Window::SetFullscreen(bool on)
{
    // Asking for the current state does nothing.
    if (on == this->fullscreen)
    {
        return;
    }
    this->fullscreen = on;
    if (SDL_Window* sw = this->Live())
    {
        // Desktop fullscreen covers the display at the desktop's current mode.
        SDL_SetWindowFullscreen(sw, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!on)
        {
            this->ApplyPlacement();
        }
    }
}

void Window::SetPictureSize(int w, int h)
{
    // Sizes of zero or below become 0, which turns off the picture mapping in ToPicture.
    this->pictureWidth = w > 0 ? w : 0;
    this->pictureHeight = h > 0 ? h : 0;
}

void Window::ToPicture(int clientX, int clientY, int* pictureX, int* pictureY) const
{
    *pictureX = clientX;
    *pictureY = clientY;
    SDL_Window* sw = this->Live();
    // Without a live window or a picture size, the client coordinates are returned unchanged.
    if (!sw || this->pictureWidth == 0 || this->pictureHeight == 0)
    {
        return;
    }
    // the size the window has now, as the window system last told it: the
    // device presents into the same
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(sw, &w, &h);
    const platform::gfx::PictureFit fit(w, h, this->pictureWidth, this->pictureHeight);
    // When the window and picture sizes match one to one, the coordinates already copied are kept.
    if (!fit.IsOneToOne())
    {
        fit.ToPicture(clientX, clientY, pictureX, pictureY);
    }
}

void Window::SetFocus()
{
    if (SDL_Window* sw = this->Live())
    {
        // Raising the SDL window is all this does. Headless windows get their SetFocus message
        // from MessageQueue::BringRequestedToFront instead.
        SDL_RaiseWindow(sw);
    }
}

void Window::SetCapture(bool on)
{
    // SDL is called only when the state changes. The flag is recorded even without a live window,
    // so MarkGone and the destructor know whether to release the capture.
    if (this->Live() && on != this->capture)
    {
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
    }
    this->capture = on;
}

void Window::SetGammaRamp(const uint16_t red[256], const uint16_t green[256], const uint16_t blue[256])
{
    // Each channel's ramp of 256 entries is copied in full.
    memcpy(this->gamma[0], red, sizeof(this->gamma[0]));
    memcpy(this->gamma[1], green, sizeof(this->gamma[1]));
    memcpy(this->gamma[2], blue, sizeof(this->gamma[2]));
    this->hasGamma = true;
    if (SDL_Window* sw = this->Live())
    {
        // drivers without gamma refuse it; the ramp is still kept
        SDL_SetWindowGammaRamp(sw, red, green, blue);
    }
}

bool Window::GetGammaRamp(uint16_t red[256], uint16_t green[256], uint16_t blue[256]) const
{
    // Returns false until a ramp has been set, leaving the output arrays unwritten.
    if (!this->hasGamma)
    {
        return false;
    }
    memcpy(red, this->gamma[0], sizeof(this->gamma[0]));
    memcpy(green, this->gamma[1], sizeof(this->gamma[1]));
    memcpy(blue, this->gamma[2], sizeof(this->gamma[2]));
    return true;
}

void Window::ShowArrowCursor()
{
    if (this->Live())
    {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_ShowCursor(SDL_ENABLE);
    }
}

void Window::SetIcon(const std::string& name, const uint32_t* pixels, int w, int h)
{
    // Missing pixels or sizes of zero or below are ignored, and the icon name is not changed
    // either.
    if (!pixels || w <= 0 || h <= 0)
    {
        return;
    }
    if (SDL_Window* sw = this->Live())
    {
        // SDL keeps a copy of its own
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), w, h, 32, w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
        // The surface wraps the caller's 32-bit ARGB pixels, w * 4 bytes per row, without owning
        // them. If it cannot be created, the icon name stays unchanged.
        if (!icon)
        {
            return;
        }
        SDL_SetWindowIcon(sw, icon);
        SDL_FreeSurface(icon);
    }
    this->iconName = name;
}
}
}
