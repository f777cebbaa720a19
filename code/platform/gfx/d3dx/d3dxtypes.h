#ifndef PLATFORM_GFX_D3DX_D3DXTYPES_H
#define PLATFORM_GFX_D3DX_D3DXTYPES_H
//------------------------------------------------------------------------------
//  Plain types shared by the device-independent D3DX-style services and the
//  graphics device: pixel formats, resource and image file types,
//  rectangles and colours.
//
//  Format is the one pixel, depth and index format enumeration of the
//  graphics stand-in: the device (platform/gfx/format.h) uses it under the
//  name platform::gfx::Format. Its values are our own and mean nothing
//  outside the process; files carry their own codes (the DDS reader maps
//  them). Pixel memory uses Direct3D's byte order: a 32-bit A8R8G8B8 pixel
//  is the little-endian word 0xAARRGGBB, i.e. the bytes B, G, R, A.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace d3dx
{
constexpr uint32_t MakeFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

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
    A8B8G8R8,
    X8B8G8R8,
    G16R16,
    A2R10G10B10,
    A16B16G16R16,
    A8P8,
    P8,
    L8,
    A8L8,
    A4L4,
    L16,
    V8U8,
    L6V5U5,
    X8L8V8U8,
    Q8W8V8U8,
    V16U16,
    A2W10V10U10,
    // block compressed, in this order (DXT1 first)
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

/// What an image file holds.
enum class ResourceType
{
    Texture,        ///< one 2D image with its mip chain
    CubeTexture,    ///< six square faces (+X, -X, +Y, -Y, +Z, -Z), each with a mip chain
    VolumeTexture,  ///< depth slices with a mip chain
};

/// Image file formats, numbered as the engine passes them when saving.
enum class ImageFileFormat
{
    BMP = 0,
    JPG = 1,
    TGA = 2,
    PNG = 3,
    DDS = 4,
    PPM = 5,
    DIB = 6,
    HDR = 7,
    PFM = 8,
};

/// What an image file says about itself, before any pixel is decoded.
struct ImageInfo
{
    int width = 0;
    int height = 0;
    int depth = 1;
    int mipLevels = 1;
    /// the format a texture made from the file gets (see DeviceFormat)
    Format format = Format::Unknown;
    /// the format the file stores
    Format fileFormat = Format::Unknown;
    ResourceType resourceType = ResourceType::Texture;
    ImageFileFormat imageFileFormat = ImageFileFormat::BMP;
};

/// Integer rectangle in pixels; right and bottom are exclusive.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

/// A packed 32-bit colour, alpha in the top byte, then red, green, blue.
typedef uint32_t Color;

constexpr Color MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return ((a & 255u) << 24) | ((r & 255u) << 16) | ((g & 255u) << 8) | (b & 255u);
}

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// Row-major 4x4 matrix for row vectors (translation in the fourth row),
/// as the engine keeps its matrices.
struct Matrix
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

/// A vertex already in Direct3D 9 screen space: x and y in pixels with pixel
/// centres at integer coordinates, z the depth in 0..1, rhw = 1 / w. The
/// device maps these onto its own pixel rule.
struct ScreenVertex
{
    float x, y, z, rhw;
    Color color;
    float u, v;
};
}
}
#endif
