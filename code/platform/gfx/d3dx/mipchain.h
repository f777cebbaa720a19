#ifndef PLATFORM_GFX_D3DX_MIPCHAIN_H
#define PLATFORM_GFX_D3DX_MIPCHAIN_H
//------------------------------------------------------------------------------
//  Mip chains made on the CPU with a box filter: each texel of a level is
//  the mean of the 2x2 (2x2x2 for volumes) texels above it; at an odd edge
//  the last row or column counts twice. 8-bit formats are averaged in bytes
//  with rounding, others in float; DXT levels are decoded, filtered and
//  encoded again.
//------------------------------------------------------------------------------
#include <string>

namespace platform
{
namespace d3dx
{
class Image;

/// Refills every level below `sourceLevel` of every face from that level.
bool FilterMipLevels(Image& image, int sourceLevel, std::string* error);

/// A copy of level 0 of src with `levels` levels (0: the full chain), the
/// lower ones filtered.
bool BuildMipChain(const Image& src, int levels, Image* dst, std::string* error);
}
}
#endif
