#ifndef PLATFORM_GFX_D3DX_FORMATINFO_H
#define PLATFORM_GFX_D3DX_FORMATINFO_H
//------------------------------------------------------------------------------
//  Sizes, names and kinds of the pixel, depth and index formats: the one
//  table that the image services and the graphics device both read.
//
//  Uncompressed formats store rows of whole pixels; the DXT formats store
//  4x4 blocks (8 bytes for DXT1, 16 for DXT2 to DXT5), so a row of a DXT
//  surface is a row of blocks and a 1x1 level still takes one block.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstddef>

namespace platform
{
namespace d3dx
{
/// Largest width, height or depth any image may have.
const int MaxImageDimension = 16384;

/// The format's name without prefix ("A8R8G8B8", "DXT5", "D24S8"),
/// "UNKNOWN" for Unknown and values outside the enumeration.
const char* FormatName(Format format);

/// True for every format the image services can read, write and convert.
bool IsKnownFormat(Format format);
/// True for DXT1 to DXT5.
bool IsCompressed(Format format);
bool IsDepthFormat(Format format);
bool IsFloatFormat(Format format);
/// Formats a texture or a render target can have on every device.
bool IsTextureFormat(Format format);
/// True when the format has an alpha channel.
bool HasAlpha(Format format);
/// Bits per pixel of the memory layout (4 for DXT1, 8 for DXT2-5), 0 when
/// the format has no defined layout.
unsigned BitsPerPixel(Format format);
/// Stencil bits of a depth format.
unsigned StencilBits(Format format);
/// Bytes per pixel of a format the image services know; bytes per 4x4
/// block of a DXT format; 0 for every other format.
int BytesPerElement(Format format);

/// Bytes of one row (of pixels, or of blocks for DXT).
size_t RowPitch(Format format, int width);
/// Rows of one surface (pixel rows, or block rows for DXT).
int RowCount(Format format, int height);
/// Bytes of one surface of that size.
size_t SurfaceSize(Format format, int width, int height);

/// Size of mip level `level` of a dimension: halved per level, at least 1.
int MipSize(int size, int level);
/// Levels of a full mip chain down to 1x1x1.
int FullMipCount(int width, int height, int depth);

/// The format a texture loaded from a file of `fileFormat` gets: the
/// device holds 32-bit ARGB/XRGB, the 16-bit packed formats, G16R16, the
/// float formats, DXT1-5 and A8; anything else becomes the nearest of those
/// that keeps its channels.
Format DeviceFormat(Format fileFormat);
}
}
#endif
