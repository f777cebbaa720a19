//------------------------------------------------------------------------------
//  Device probes over SDL.
//------------------------------------------------------------------------------
#include "platform/system/deviceprobe.h"

#include <SDL.h>

#include <cstdlib>

namespace platform
{
namespace
{
bool IsSet(const char* name)
{
    const char* value = getenv(name);
    return value && value[0];
}

/// the socket is named by an absolute path, or lies in the runtime folder
bool WaylandReachable()
{
    const char* display = getenv("WAYLAND_DISPLAY");
    return display && display[0] && ((display[0] == '/') || IsSet("XDG_RUNTIME_DIR"));
}
}

void ChooseVideoDriver()
{
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || WaylandReachable())
    {
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "offscreen");
}

bool CanOpenGraphicsContext()
{
    ChooseVideoDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        return false;
    }
    // The driver's GL library and its display are what a context is made
    // from; whether they load says whether the device will get one. No
    // window and no context are made here: the device makes the one
    // context the program uses.
    const bool ok = (0 == SDL_GL_LoadLibrary(nullptr));
    if (ok)
    {
        SDL_GL_UnloadLibrary();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool CanOpenAudioDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        return false;
    }
    // Asking beats opening: closing a device joins SDL's mixing thread,
    // which costs start-up tens of milliseconds. A driver that started and
    // lists no output device has none; one that cannot list (answers -1)
    // still plays on its default device.
    const bool ok = (0 != SDL_GetNumAudioDevices(0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return ok;
}
}
