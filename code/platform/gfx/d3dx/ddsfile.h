#ifndef PLATFORM_GFX_D3DX_DDSFILE_H
#define PLATFORM_GFX_D3DX_DDSFILE_H
//------------------------------------------------------------------------------
//  DDS files: read and written by our own code.
//
//  File form: "DDS ", a 124-byte header (flags, height, width, pitch,
//  depth, mip count, a 32-byte pixel format of flags, four-character code,
//  bit count and channel masks, then the capability words that mark cube
//  maps and volumes), optionally a 20-byte extended header when the
//  four-character code is "DX10", then the data: face after face, level
//  after level, slice after slice, rows tightly packed.
//
//  Read: 2D textures, complete cube maps and volumes with their mip
//  chains; DXT1 to DXT5, the 32-, 24- and 16-bit RGB layouts, A8, L8, A8L8,
//  L16, G16R16, A16B16G16R16, the 10-bit layouts and the 16- and 32-bit
//  float formats (by Direct3D 9 code or by extended header). Refused with a
//  reason: a short or inconsistent header, an unknown pixel layout, a cube
//  map missing faces, data shorter than the header promises, arrays.
//
//  Written: any image of a known format, with the extended header never.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform
{
namespace d3dx
{
class Image;

/// True when the bytes begin like a DDS file.
bool IsDdsFile(const void* data, size_t size);
/// The header's description; false with a reason for a broken header.
bool ReadDdsInfo(const void* data, size_t size, ImageInfo* info, std::string* error);
/// The whole image in the file's own format.
bool ReadDds(const void* data, size_t size, Image* image, std::string* error);
/// The image as a DDS file.
bool WriteDds(const Image& image, std::vector<unsigned char>* out, std::string* error);
}
}
#endif
