#ifndef PLATFORM_GFX_D3DX_D3DXTYPES_H
#define PLATFORM_GFX_D3DX_D3DXTYPES_H
//------------------------------------------------------------------------------
//  Plain types shared by the device-independent D3DX-style services:
//  pixel formats, resource and image file types, rectangles and colours.
//
//  Format values are Direct3D 9's own numbers (four-character codes for the
//  compressed formats), so a device that speaks Direct3D's formats can pass
//  them through unchanged. Pixel memory uses Direct3D's byte order: a
//  32-bit A8R8G8B8 pixel is the little-endian word 0xAARRGGBB, i.e. the
//  bytes B, G, R, A.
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
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,
    X4R4G4B4 = 30,
    A2B10G10R10 = 31,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    G16R16 = 34,
    A2R10G10B10 = 35,
    A16B16G16R16 = 36,
    L8 = 50,
    A8L8 = 51,
    L16 = 81,
    R16F = 111,
    G16R16F = 112,
    A16B16G16R16F = 113,
    R32F = 114,
    G32R32F = 115,
    A32B32G32R32F = 116,
    DXT1 = MakeFourCC('D', 'X', 'T', '1'),
    DXT2 = MakeFourCC('D', 'X', 'T', '2'),
    DXT3 = MakeFourCC('D', 'X', 'T', '3'),
    DXT4 = MakeFourCC('D', 'X', 'T', '4'),
    DXT5 = MakeFourCC('D', 'X', 'T', '5'),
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
