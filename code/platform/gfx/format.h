#ifndef PLATFORM_GFX_FORMAT_H
#define PLATFORM_GFX_FORMAT_H
//------------------------------------------------------------------------------
//  Pixel, depth and index formats with their memory layout.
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
#include <cstddef>
#include <cstdint>

namespace platform
{
namespace gfx
{
enum class Format : uint32_t
{
    Unknown = 0,
    // colour
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    R3G3B2,
    A8,
    A8R3G3B2,
    X4R4G4B4,
    A2B10G10R10,
    G16R16,
    A8P8,
    P8,
    L8,
    A8L8,
    A4L4,
    V8U8,
    L6V5U5,
    X8L8V8U8,
    Q8W8V8U8,
    V16U16,
    A2W10V10U10,
    // block compressed
    DXT1,
    DXT2,
    DXT3,
    DXT4,
    DXT5,
    // float
    R16F,
    G16R16F,
    A16B16G16R16F,
    R32F,
    G32R32F,
    A32B32G32R32F,
    // depth-stencil
    D16,
    D24S8,
    D24X8,
    D24X4S4,
    // index
    Index16,
    Index32,
    NumFormats
};

/// The format's name without prefix ("A8R8G8B8"), "UNKNOWN" for others.
const char* FormatName(Format f);

bool IsCompressed(Format f);
bool IsDepthFormat(Format f);
bool IsFloatFormat(Format f);
/// Formats a texture or a render target can have on every device.
bool IsTextureFormat(Format f);
/// Bits per pixel of the memory layout (4 for DXT1, 8 for DXT2-5), 0 when
/// the format has no defined layout here.
unsigned BitsPerPixel(Format f);
/// Stencil bits of a depth format.
unsigned StencilBits(Format f);

/// Bytes of one row of pixels (or of 4x4 blocks) of the given width.
size_t RowPitch(Format f, unsigned width);
/// Rows of pixels (or of blocks) in the given height.
unsigned NumRows(Format f, unsigned height);
/// Bytes of a whole surface of the given size.
size_t SurfaceByteSize(Format f, unsigned width, unsigned height);
/// Size of mip level `level` of a dimension (never below 1).
unsigned MipSize(unsigned size, unsigned level);
/// Number of levels of a full chain down to 1x1.
unsigned FullMipCount(unsigned width, unsigned height);
}
}
#endif
