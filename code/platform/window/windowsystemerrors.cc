#include "platform/window/windowsystemerrors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <unistd.h>

namespace platform
{
namespace window
{
namespace
{
const size_t MaxKeptErrors = 64;

struct CaughtError
{
    unsigned long resource;
    std::string line;
};

struct CaughtErrors
{
    std::mutex lock;
    std::deque<CaughtError> errors;
    /// windows found destroyed from outside: what is refused about them
    /// follows from that and is no news for the log
    std::set<unsigned long> gone;
};

CaughtErrors& Caught()
{
    static CaughtErrors caught;
    return caught;
}

void Keep(unsigned long resource, const std::string& line)
{
    CaughtErrors& c = Caught();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.errors.size() == MaxKeptErrors)
    {
        c.errors.pop_front();
    }
    c.errors.push_back({resource, line});
}

void MarkGone(unsigned long resource)
{
    CaughtErrors& c = Caught();
    std::lock_guard<std::mutex> guard(c.lock);
    c.gone.insert(resource);
}

/// the watched windows: window-system id -> SDL window id (main thread only)
std::map<unsigned long, uint32_t>& Watched()
{
    static std::map<unsigned long, uint32_t> watched;
    return watched;
}

typedef void (*Notice)(const char* line);

/// who hears of a lost display (Xlib's handler is the process's one too)
Notice& DisplayLostNotice()
{
    static Notice notice = nullptr;
    return notice;
}

/// The window-system id of an SDL window on X11, 0 elsewhere.
unsigned long NativeIdOf(SDL_Window* window, SDL_SysWMinfo* info)
{
    SDL_VERSION(&info->version);
    if (!SDL_GetWindowWMInfo(window, info))
    {
        return 0;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info->subsystem == SDL_SYSWM_X11)
    {
        return static_cast<unsigned long>(info->info.x11.window);
    }
#endif
    return 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
/// Xlib's error handler: keeps the error instead of ending the process.
/// It may not send requests; the two text lookups read Xlib's own tables.
int OnXError(Display* display, XErrorEvent* e)
{
    char what[160] = {0};
    XGetErrorText(display, e->error_code, what, sizeof(what));
    char code[16];
    snprintf(code, sizeof(code), "%d", int(e->request_code));
    char request[96] = {0};
    XGetErrorDatabaseText(display, "XRequest", code, code, request, sizeof(request));
    char line[384];
    snprintf(line, sizeof(line), "%s; request %d (%s), resource 0x%lx", what, int(e->request_code), request,
             static_cast<unsigned long>(e->resourceid));
    Keep(static_cast<unsigned long>(e->resourceid), line);
    return 0;
}

/// Xlib's handler of a broken connection, which must not return: Xlib
/// would end the process without a word.
int OnXIOError(Display*)
{
    const char* const line = "the connection to the display was lost, the program ends";
    if (Notice notice = DisplayLostNotice())
    {
        notice(line);
    }
    else
    {
        fprintf(stderr, "%s\n", line);
    }
    _exit(DisplayLostExitStatus);
}
#endif
}

void CatchWindowSystemErrors(void* sdlWindow)
{
    if (!sdlWindow)
    {
        return;
    }
    SDL_SysWMinfo info;
    const unsigned long nativeId = NativeIdOf(static_cast<SDL_Window*>(sdlWindow), &info);
    if (!nativeId)
    {
        return;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL puts its own handlers back (the one that ends the process) each
    // time its video starts, so this is done for every window
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
#endif
    Watched()[nativeId] = SDL_GetWindowID(static_cast<SDL_Window*>(sdlWindow));
    // the raw events are the only word of a window destroyed from outside
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void ForgetWindowSystemWindow(void* sdlWindow)
{
    const uint32_t id = sdlWindow ? SDL_GetWindowID(static_cast<SDL_Window*>(sdlWindow)) : 0;
    for (auto it = Watched().begin(); it != Watched().end(); ++it)
    {
        if (it->second == id)
        {
            Watched().erase(it);
            break;
        }
    }
    if (Watched().empty())
    {
        SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    }
}

std::vector<std::string> TakeWindowSystemErrors()
{
    CaughtErrors& c = Caught();
    std::lock_guard<std::mutex> guard(c.lock);
    std::vector<std::string> taken;
    for (const CaughtError& e : c.errors)
    {
        if (c.gone.count(e.resource) == 0)
        {
            taken.push_back(e.line);
        }
    }
    c.errors.clear();
    return taken;
}

uint32_t DestroyedWindowOf(const SDL_Event& e)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
    {
        return 0;
    }
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != DestroyNotify)
    {
        return 0;
    }
    auto it = Watched().find(static_cast<unsigned long>(x.xdestroywindow.window));
    if (it == Watched().end())
    {
        return 0;
    }
    MarkGone(it->first);
    return it->second;
#else
    (void)e;
    return 0;
#endif
}

void SetDisplayLostNotice(void (*notice)(const char* line))
{
    DisplayLostNotice() = notice;
}
}
}
