//------------------------------------------------------------------------------
//  The program's own SDL_GL_SwapWindow() and glFenceSync() (see
//  swaprecord.h): linked in, they stand for SDL's and GL's in every caller
//  of the program.
//------------------------------------------------------------------------------
#include "support/swaprecord.h"

#include "platform/gfx/gl/glinc.h"

#include <SDL.h>
#include <dlfcn.h>

namespace
{
/// what the doubles noted; one record a program, as the calls they stand for
struct Record
{
    // Swaps record only while this is set. It starts false, so nothing is recorded before the
    // first Clear.
    bool on = false;
    // -1 in x or y means the centre, because ReadPixel treats any negative coordinate that way.
    int x = -1;
    int y = -1;
    // Fences placed since the last recorded swap. It counts even while recording is off, but Clear
    // zeroes it.
    uint32_t fences = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> handOffs;
};

Record& TheRecord()
{
    // A function-local static is built on its first call, so either double can use the record no
    // matter when it is first called.
    static Record record;
    return record;
}

uint32_t ReadPixel(SDL_Window* window, int x, int y)
{
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    const int px = x < 0 ? w / 2 : x;
    // GL counts rows from the bottom and Watch counts them from the top. For example, h = 600 and
    // y = 10 give py = 589.
    const int py = y < 0 ? h / 2 : h - 1 - y;
    // the caller's read state comes back as it was
    GLint readFramebuffer = 0;
    GLint readBuffer = 0;
    GLint packBuffer = 0;
    GLint packAlignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // This is queried after framebuffer 0 is bound, so it saves the default framebuffer's read
    // buffer, which is the one changed next.
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glReadBuffer(GL_BACK);
    // With no pack buffer bound, glReadPixels writes into rgba instead of treating it as a buffer
    // offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    uint8_t rgba[4] = {};
    glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // This is restored while framebuffer 0 is still bound, so the caller's read buffer returns to
    // the framebuffer it was taken from.
    glReadBuffer(GLenum(readBuffer));
    glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    // Packs the bytes as 0xAARRGGBB. For example, RGBA bytes 10 20 30 FF give 0xFF102030.
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | rgba[2];
}
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    Record& record = TheRecord();
    if (record.on)
    {
        // The pixel is read before the real swap, so it belongs to the frame about to be shown.
        record.pixels.push_back(ReadPixel(window, record.x, record.y));
        record.handOffs.push_back(record.fences);
        record.fences = 0;
    }
    using Swap = void (*)(SDL_Window*);
    // RTLD_NEXT finds the next definition after this one, which is SDL's own. It is looked up
    // once, on the first call.
    static const Swap sdlSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    sdlSwap(window);
}

extern "C" GLsync glFenceSync(GLenum condition, GLbitfield flags)
{
    ++TheRecord().fences;
    using Fence = GLsync (*)(GLenum, GLbitfield);
    static const Fence glFence = reinterpret_cast<Fence>(dlsym(RTLD_NEXT, "glFenceSync"));
    return glFence(condition, flags);
}

std::vector<uint32_t> swaprecord::Pixels()
{
    // Returns a copy, so later swaps do not change a vector a test already holds.
    return TheRecord().pixels;
}

std::vector<uint32_t> swaprecord::HandOffs()
{
    return TheRecord().handOffs;
}

void swaprecord::Clear()
{
    Record& record = TheRecord();
    // Clear also switches recording on.
    record.on = true;
    record.fences = 0;
    record.pixels.clear();
    record.handOffs.clear();
}

void swaprecord::Stop()
{
    TheRecord().on = false;
}

void swaprecord::Watch(int x, int y)
{
    TheRecord().x = x;
    TheRecord().y = y;
}
