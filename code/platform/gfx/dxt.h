#ifndef PLATFORM_GFX_DXT_H
#define PLATFORM_GFX_DXT_H
//------------------------------------------------------------------------------
//  CPU decoding of DXT1-5 blocks into 32-bit ARGB pixels (bytes B, G, R, A),
//  for drivers without S3TC. DXT2 and DXT4 decode like DXT3 and DXT5
//  (their colours stay premultiplied).
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"

#include <cstddef>
#include <cstdint>

namespace platform
{
namespace gfx
{
/// Decodes a width x height image laid out as format.h says into `out`
/// (width * 4 bytes per row). False for a format that is not DXT.
bool DecodeDXT(Format format, const uint8_t* blocks, unsigned width, unsigned height, uint8_t* out);
}
}
#endif
