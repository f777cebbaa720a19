#ifndef PLATFORM_GFX_D3DX_DXTCODEC_H
#define PLATFORM_GFX_D3DX_DXTCODEC_H
//------------------------------------------------------------------------------
//  DXT1 to DXT5 blocks on the CPU: decoding for drivers without S3TC and for
//  saving compressed textures as ordinary images; encoding for mip chains
//  and conversions into a compressed format.
//
//  Pixels on this side are RGBA bytes (R, G, B, A), rows top to bottom.
//  A block holds 4x4 pixels; the blocks that stick out of a surface whose
//  size is no multiple of 4 are decoded and their outside pixels dropped.
//  DXT2 and DXT4 (premultiplied alpha) decode like DXT3 and DXT5: their
//  colours stay premultiplied.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstdint>

namespace platform
{
namespace d3dx
{
/// One block into 16 RGBA pixels (64 bytes, row by row).
void DecodeDxtBlock(Format format, const uint8_t* block, uint8_t* rgba);
/// 16 RGBA pixels into one block. DXT1 is encoded opaque.
void EncodeDxtBlock(Format format, const uint8_t* rgba, uint8_t* block);

/// A whole surface of blocks into width x height RGBA pixels; false (and
/// nothing written) for a format that is not DXT.
bool DecodeDxtSurface(Format format, const uint8_t* blocks, int width, int height, uint8_t* rgba);
/// width x height RGBA pixels into a surface of blocks; the missing pixels
/// of edge blocks repeat the last row and column.
void EncodeDxtSurface(Format format, const uint8_t* rgba, int width, int height, uint8_t* blocks);
}
}
#endif
