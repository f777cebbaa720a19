#ifndef TESTS_SUPPORT_SWAPRECORD_H
#define TESTS_SUPPORT_SWAPRECORD_H
//------------------------------------------------------------------------------
//  A recording double of SDL_GL_SwapWindow(): a test program that asks for
//  the record gets swaprecord.cc linked in, whose SDL_GL_SwapWindow() notes
//  the pixel at the centre of the window's back buffer, then swaps as SDL's
//  does. It shows which frame reached the window at each swap.
//------------------------------------------------------------------------------
#include <cstdint>
#include <vector>

namespace swaprecord
{
/// the centre pixel (0xAARRGGBB) of the back buffer at each swap since Clear
std::vector<uint32_t> Centres();
void Clear();
}
#endif
