//------------------------------------------------------------------------------
//  Message box over SDL, standard error without a display.
//------------------------------------------------------------------------------
#include "platform/system/messagebox.h"

#include <SDL_messagebox.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
bool IsSet(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != 0;
}

void PrintToStandardError(const char* text, const char* caption)
{
    size_t length = strlen(text);
    const char* end = (length > 0 && text[length - 1] == '\n') ? "" : "\n";
    fprintf(stderr, "%s: %s%s", caption, text, end);
    fflush(stderr);
}
}

bool MessageBoxDisplayAvailable()
{
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
    {
        return false;
    }
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0))
    {
        return false;
    }
    return true;
}

bool MessageBox(const char* text, const char* caption, unsigned flags)
{
    if (text == nullptr)
    {
        text = "";
    }
    if (caption == nullptr)
    {
        caption = "";
    }
    if (MessageBoxDisplayAvailable())
    {
        Uint32 sdlFlags = (flags & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        // SDL shows the box before or without SDL_Init; on failure (say, the
        // display refuses the connection) the text must still reach the user
        if (SDL_ShowSimpleMessageBox(sdlFlags, caption, text, nullptr) == 0)
        {
            return true;
        }
    }
    PrintToStandardError(text, caption);
    return false;
}
}
