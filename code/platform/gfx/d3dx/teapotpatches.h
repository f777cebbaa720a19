#ifndef PLATFORM_GFX_D3DX_TEAPOTPATCHES_H
#define PLATFORM_GFX_D3DX_TEAPOTPATCHES_H
//------------------------------------------------------------------------------
//  The teapot debug shape's source: bicubic Bezier patches of 4 x 4 control
//  points, point 4 * i + j of a patch in row i (along v) and column j
//  (along u); the cross product of the u and the v derivative points out of
//  the pot. A few points of the set no patch uses.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace d3dx
{
const int kNumTeapotPatches = 32;
const int kNumTeapotPoints = 306;
/// 1-based point numbers, 16 per patch
extern const uint16_t kTeapotPatches[kNumTeapotPatches][16];
/// x, y, z with z up; the pot stands on z = 0, its lid's knob ends at 3.15
extern const float kTeapotPoints[kNumTeapotPoints][3];
}
}
#endif
