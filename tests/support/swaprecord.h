#ifndef TESTS_SUPPORT_SWAPRECORD_H
#define TESTS_SUPPORT_SWAPRECORD_H
//------------------------------------------------------------------------------
//  A recording double of SDL_GL_SwapWindow() and glFenceSync(): a program
//  that asks for the record gets swaprecord.cc linked in, whose functions
//  stand for SDL's and GL's everywhere in it. From the first Clear on, each
//  swap notes the back buffer's pixel at the watched point (the centre
//  unless Watch moved it) and the fences placed since the swap before, the
//  hand-offs of queued draws to the driver; then it swaps as SDL's does. It
//  shows which frame reached the window at each swap, and when its draws
//  went to the driver. Before the first Clear and after Stop both calls
//  only pass on.
//------------------------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace swaprecord
{
/// the watched pixel (0xAARRGGBB) at each swap since Clear
std::vector<uint32_t> Pixels();
/// the fences placed before each swap since Clear, counted from the swap before
std::vector<uint32_t> HandOffs();
/// empties the record and starts recording
void Clear();
/// stops recording: both calls only pass on again
void Stop();
/// the pixel read at each swap, from the window's top left; negative: the centre
void Watch(int x, int y);
}
#endif
