#ifndef PLATFORM_GFX_FORMAT_H
#define PLATFORM_GFX_FORMAT_H
//------------------------------------------------------------------------------
//  Pixel, depth and index formats with their memory layout, as the device
//  sees them. The enumeration and its table are the image services' own
//  (d3dx/formatinfo.h): there is one format type for both, so an image
//  decoded there goes to the device without translation.
//
//  Locked memory always holds the Direct3D layout of a format: a 32-bit
//  ARGB pixel is one little-endian word 0xAARRGGBB, so its bytes are B, G,
//  R, A; 16-bit packed formats are little-endian words with the first named
//  component in the high bits; float formats hold R first. Block-compressed
//  formats (DXT1-5) are stored as 4x4 blocks of 8 (DXT1) or 16 bytes, a row
//  of blocks per pitch.
//
//  Textures accept the formats for which IsTextureFormat() is true; the
//  others exist for format checks and the engine's format tables.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/formatinfo.h"

#include <cstddef>
#include <cstdint>

namespace platform
{
namespace gfx
{
using Format = d3dx::Format;

using d3dx::BitsPerPixel;
using d3dx::FormatName;
using d3dx::IsCompressed;
using d3dx::IsDepthFormat;
using d3dx::IsFloatFormat;
using d3dx::IsTextureFormat;
using d3dx::RowCount;
using d3dx::RowPitch;
using d3dx::StencilBits;
using d3dx::SurfaceSize;

/// Size of mip level `level` of a dimension (never below 1).
unsigned MipSize(unsigned size, unsigned level);
/// Number of levels of a full chain down to 1x1.
unsigned FullMipCount(unsigned width, unsigned height);
}
}
#endif
