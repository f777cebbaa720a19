#ifndef PLATFORM_GFX_D3DX_IMAGEFILE_H
#define PLATFORM_GFX_D3DX_IMAGEFILE_H
//------------------------------------------------------------------------------
//  Image files in and out, shaped like the D3DX texture calls the engine
//  makes: image information from memory, 2D and cube textures from memory
//  with a mip chain and a target format, mip filtering, and saving a
//  texture or a surface to a file.
//
//  Everything here works on memory images; the device uploads them. Every
//  failure comes back as false with a reason a person can act on; nothing
//  is fatal and untrusted bytes never reach a read unchecked.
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

/// How a texture is made from a file.
struct TextureLoadOptions
{
    /// Levels wanted: 0 takes the file's levels, or the full chain when the
    /// file has one level and generateMips is set; a count above the file's
    /// is filled by the filter (when generateMips) and one below cuts the chain.
    int mipLevels = 0;
    /// Whether missing levels are made by the box filter (the mip filter is
    /// "default") or the chain stays as the file has it (filter "none").
    bool generateMips = true;
    /// Target format; Unknown takes the device format of the file's (DeviceFormat).
    Format format = Format::Unknown;
    /// Larger images are refused before decoding (default 8192 x 8192).
    int64_t maxPixels = int64_t(8192) * 8192;
};

/// Width, height, depth, levels, formats, resource type and file kind.
bool GetImageInfoFromFileInMemory(const void* data, size_t size, ImageInfo* info, std::string* error);

/// Any image file into an image of its own resource type.
bool LoadImageFromFileInMemory(const void* data, size_t size, const TextureLoadOptions& options, Image* image,
                               std::string* error);
/// A 2D texture; a cube map or volume file is refused.
bool CreateTextureFromFileInMemory(const void* data, size_t size, const TextureLoadOptions& options, Image* image,
                                   std::string* error);
/// A cube texture; a file that holds no cube map is refused.
bool CreateCubeTextureFromFileInMemory(const void* data, size_t size, const TextureLoadOptions& options,
                                       Image* image, std::string* error);

/// Refills the levels below srcLevel from it (the texture's mip filter).
bool FilterTexture(Image& image, int srcLevel, std::string* error);

/// The file form of an image: DDS keeps everything (every face, level and
/// the format when DDS can hold it); the other kinds keep level 0 of the
/// first face. Alpha survives in PNG, TGA, BMP and DDS; HDR and PFM keep
/// float colour; JPG, DIB and PPM keep colour only.
bool SaveTextureToFileInMemory(const Image& image, ImageFileFormat fileFormat, std::vector<unsigned char>* out,
                               std::string* error);
/// The same written to a file (through a temporary file renamed over it).
bool SaveTextureToFile(const std::string& path, ImageFileFormat fileFormat, const Image& image, std::string* error);
/// One surface of pixel rows (top row first, `pitch` bytes apart) to a
/// file: what screenshots and frame captures use.
bool SaveSurfaceToFile(const std::string& path, ImageFileFormat fileFormat, Format format, const void* pixels,
                       int width, int height, size_t pitch, std::string* error);

/// The file format value the engine passes, with any unknown value as JPG.
ImageFileFormat ImageFileFormatFromValue(int value);
}
}
#endif
