#ifndef PLATFORM_GFX_D3DX_STBCODEC_H
#define PLATFORM_GFX_D3DX_STBCODEC_H
//------------------------------------------------------------------------------
//  The ordinary image files (PNG, JPG, TGA, BMP, HDR and binary PPM/PGM)
//  through stb_image, and writing PNG, JPG, BMP, TGA and HDR through
//  stb_image_write. Both are compiled into this library with every
//  function private to it, and only the decoders listed are built.
//
//  Decoded images come out as A8R8G8B8 (files with alpha or grey+alpha),
//  X8R8G8B8 (without alpha), A16B16G16R16 (16-bit PNG and PPM) or
//  A32B32G32R32F (HDR). The size is checked from the header before any
//  pixel is decoded.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
namespace d3dx
{
class Image;

/// What stb_image says of the file's header; false with a reason when no
/// decoder takes it.
bool ReadStbInfo(const void* data, size_t size, ImageInfo* info, std::string* error);
/// Decodes the file into a one-level 2D image; refuses more than maxPixels.
bool ReadStbImage(const void* data, size_t size, int64_t maxPixels, Image* image, std::string* error);

/// Pixels for the writers: rows top to bottom, tightly packed.
struct StbPixels
{
    int width = 0;
    int height = 0;
    int components = 0;  ///< 1 to 4 (grey, grey+alpha, RGB, RGBA)
    std::vector<uint8_t> bytes;  ///< 8-bit channels, for every format but HDR
    std::vector<float> floats;   ///< float channels, for HDR
};

/// Encodes as PNG, JPG (quality 1..100), BMP, TGA or HDR; false for any other
/// file format.
bool WriteStbImage(const StbPixels& pixels, ImageFileFormat fileFormat, int jpgQuality,
                   std::vector<unsigned char>* out, std::string* error);
}
}
#endif
