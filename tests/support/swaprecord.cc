//------------------------------------------------------------------------------
//  The program's own SDL_GL_SwapWindow() (see swaprecord.h): linked in, it
//  stands for SDL's in every caller of the test program.
//------------------------------------------------------------------------------
#include "support/swaprecord.h"

#include "platform/gfx/gl/glinc.h"

#include <SDL.h>
#include <dlfcn.h>

namespace
{
std::vector<uint32_t> centres;

uint32_t ReadCentre(SDL_Window* window)
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // the caller's read state comes back as it was
    GLint readFramebuffer = 0;
    GLint readBuffer = 0;
    GLint packBuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    uint8_t rgba[4] = {};
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glReadBuffer(GLenum(readBuffer));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    centres.push_back(ReadCentre(window));
    using Swap = void (*)(SDL_Window*);
    static const Swap sdlSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    sdlSwap(window);
}

std::vector<uint32_t> swaprecord::Centres()
{
    return centres;
}

void swaprecord::Clear()
{
    centres.clear();
}
