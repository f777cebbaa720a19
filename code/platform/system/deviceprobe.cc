//------------------------------------------------------------------------------
//  Device probes over SDL.
//------------------------------------------------------------------------------
#include "platform/system/deviceprobe.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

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

/// true when the space-separated list holds the name as a whole word
bool HasWord(const char* list, const char* name)
{
    const size_t length = strlen(name);
    for (const char* at = strstr(list, name); at; at = strstr(at + 1, name))
    {
        const bool starts = (at == list) || (at[-1] == ' ');
        const bool ends = (at[length] == '\0') || (at[length] == ' ');
        if (starts && ends)
        {
            return true;
        }
    }
    return false;
}

/// Without a display the device's context comes from EGL's surfaceless
/// platform. EGL's client extensions say whether it offers one without
/// loading a driver: loading it here, only to unload it and load it again
/// for the device, cost start-up several milliseconds.
bool SurfacelessEGLOffered()
{
    void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!egl)
    {
        return false;
    }
    // EGL_NO_DISPLAY and EGL_EXTENSIONS, without EGL's headers here
    using QueryString = const char* (*)(void*, int);
    auto query = reinterpret_cast<QueryString>(dlsym(egl, "eglQueryString"));
    const char* extensions = query ? query(nullptr, 0x3055) : nullptr;
    const bool ok = extensions && HasWord(extensions, "EGL_EXT_platform_base") &&
                    HasWord(extensions, "EGL_MESA_platform_surfaceless");
    dlclose(egl);
    return ok;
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

bool StartVideo()
{
    ChooseVideoDriver();
    const int tries = 10;
    for (int i = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0; i++)
    {
        if (i == tries)
        {
            return false;
        }
        SDL_Delay(50);
    }
    return true;
}

bool CanOpenGraphicsContext()
{
    if (!StartVideo())
    {
        return false;
    }
    // The driver's GL library and its display are what a context is made
    // from; whether they load says whether the device will get one. No
    // window and no context are made here: the device makes the one
    // context the program uses.
    const char* driver = SDL_GetCurrentVideoDriver();
    bool ok = false;
    if (driver && (0 == strcmp(driver, "offscreen")))
    {
        ok = SurfacelessEGLOffered();
    }
    else if (0 == SDL_GL_LoadLibrary(nullptr))
    {
        ok = true;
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
