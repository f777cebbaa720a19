#include "platform/window/windowsystemerrors.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <deque>
#include <mutex>

namespace platform
{
namespace window
{
namespace
{
const size_t MaxKeptErrors = 64;

struct CaughtErrors
{
    std::mutex lock;
    std::deque<std::string> lines;
};

CaughtErrors& Caught()
{
    static CaughtErrors caught;
    return caught;
}

void Keep(const std::string& line)
{
    CaughtErrors& c = Caught();
    std::lock_guard<std::mutex> guard(c.lock);
    if (c.lines.size() == MaxKeptErrors)
    {
        c.lines.pop_front();
    }
    c.lines.push_back(line);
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
    Keep(line);
    return 0;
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
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info))
    {
        return;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL puts its own handler back (the one that ends the process) each
    // time its video starts, so this is done for every window
    if (info.subsystem == SDL_SYSWM_X11)
    {
        XSetErrorHandler(OnXError);
    }
#endif
}

std::vector<std::string> TakeWindowSystemErrors()
{
    CaughtErrors& c = Caught();
    std::lock_guard<std::mutex> guard(c.lock);
    std::vector<std::string> taken(c.lines.begin(), c.lines.end());
    c.lines.clear();
    return taken;
}
}
}
