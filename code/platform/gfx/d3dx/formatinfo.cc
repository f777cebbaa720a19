//------------------------------------------------------------------------------
//  The format table.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/formatinfo.h"

namespace platform
{
namespace d3dx
{
namespace
{
enum Kind : unsigned
{
    Alpha = 1u << 0,     ///< has an alpha channel
    Image = 1u << 1,     ///< the image services read, write and convert it
    Texture = 1u << 2,   ///< every device takes it for textures
};

struct FormatRecord
{
    const char* name;
    unsigned bits;  ///< per pixel of the memory layout
    unsigned kind;
};

// indexed by Format
const FormatRecord kFormats[] = {
    {"UNKNOWN", 0, 0},
    {"R8G8B8", 24, Image},
    {"A8R8G8B8", 32, Image | Alpha | Texture},
    {"X8R8G8B8", 32, Image | Texture},
    {"R5G6B5", 16, Image | Texture},
    {"X1R5G5B5", 16, Image | Texture},
    {"A1R5G5B5", 16, Image | Alpha | Texture},
    {"A4R4G4B4", 16, Image | Alpha | Texture},
    {"R3G3B2", 8, 0},
    {"A8", 8, Image | Alpha | Texture},
    {"A8R3G3B2", 16, Alpha},
    {"X4R4G4B4", 16, Image | Texture},
    {"A2B10G10R10", 32, Image | Alpha},
    {"A8B8G8R8", 32, Image | Alpha},
    {"X8B8G8R8", 32, Image},
    {"G16R16", 32, Image | Texture},
    {"A2R10G10B10", 32, Image | Alpha},
    {"A16B16G16R16", 64, Image | Alpha},
    {"A8P8", 16, Alpha},
    {"P8", 8, 0},
    {"L8", 8, Image},
    {"A8L8", 16, Image | Alpha},
    {"A4L4", 8, Alpha},
    {"L16", 16, Image},
    {"V8U8", 16, 0},
    {"L6V5U5", 16, 0},
    {"X8L8V8U8", 32, 0},
    {"Q8W8V8U8", 32, 0},
    {"V16U16", 32, 0},
    {"A2W10V10U10", 32, Alpha},
    {"DXT1", 4, Image | Alpha | Texture},
    {"DXT2", 8, Image | Alpha | Texture},
    {"DXT3", 8, Image | Alpha | Texture},
    {"DXT4", 8, Image | Alpha | Texture},
    {"DXT5", 8, Image | Alpha | Texture},
    {"R16F", 16, Image | Texture},
    {"G16R16F", 32, Image | Texture},
    {"A16B16G16R16F", 64, Image | Alpha | Texture},
    {"R32F", 32, Image | Texture},
    {"G32R32F", 64, Image | Texture},
    {"A32B32G32R32F", 128, Image | Alpha | Texture},
    {"D16", 16, 0},
    {"D24S8", 32, 0},
    {"D24X8", 32, 0},
    {"D24X4S4", 32, 0},
    {"INDEX16", 16, 0},
    {"INDEX32", 32, 0},
};
// The table is indexed by the enumerator's value, so its rows must follow the enumeration's order.
// This check catches only a row added or lost, not two rows swapped.
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == size_t(Format::NumFormats), "one record per format");

const FormatRecord& Record(Format format)
{
    // Any value at or past NumFormats falls back to the UNKNOWN row, so every query below answers
    // "UNKNOWN", 0 bits and no flags instead of reading past the table.
    return format < Format::NumFormats ? kFormats[size_t(format)] : kFormats[0];
}
}

const char* FormatName(Format format)
{
    return Record(format).name;
}

bool IsKnownFormat(Format format)
{
    // Known means the Image flag alone: A8R3G3B2 and P8, for instance, have a size in the table
    // yet are not known.
    return 0 != (Record(format).kind & Image);
}

bool IsCompressed(Format format)
{
    // A range test over consecutive enumerators: the table order shows DXT1 to DXT5 adjacent, so
    // an enumerator inserted between them would join the range.
    return format >= Format::DXT1 && format <= Format::DXT5;
}

bool IsDepthFormat(Format format)
{
    // Covers D16, D24S8, D24X8 and D24X4S4; INDEX16 and INDEX32 follow the range and stay outside
    // it.
    return format >= Format::D16 && format <= Format::D24X4S4;
}

bool IsFloatFormat(Format format)
{
    return format >= Format::R16F && format <= Format::A32B32G32R32F;
}

bool IsTextureFormat(Format format)
{
    return 0 != (Record(format).kind & Texture);
}

bool HasAlpha(Format format)
{
    return 0 != (Record(format).kind & Alpha);
}

unsigned BitsPerPixel(Format format)
{
    return Record(format).bits;
}

// Only these two depth formats carry stencil; D16, D24X8 and every colour format give 0.
unsigned StencilBits(Format format)
{
    switch (format)
    {
    case Format::D24S8: return 8;
    case Format::D24X4S4: return 4;
    default: return 0;
    }
}

int BytesPerElement(Format format)
{
    // Unknown formats give 0 before the DXT test, so a caller can treat 0 as not handled.
    if (!IsKnownFormat(format))
    {
        return 0;
    }
    if (IsCompressed(format))
    {
        // A DXT element is a whole 4x4 block: DXT1 stores 16 texels in 8 bytes, the others in 16.
        return format == Format::DXT1 ? 8 : 16;
    }
    // Integer division of the table's bits: 24-bit R8G8B8 gives 3, 16-bit R5G6B5 gives 2.
    return int(BitsPerPixel(format) / 8);
}

size_t RowPitch(Format format, int width)
{
    if (width <= 0)
    {
        return 0;
    }
    if (IsCompressed(format))
    {
        // The width rounds up to whole blocks: width 10 in DXT5 is (10+3)/4 = 3 blocks, 48 bytes,
        // and width 1 still takes one block.
        return size_t((width + 3) / 4) * (format == Format::DXT1 ? 8u : 16u);
    }
    // Bits round up to whole bytes: width 5 in R8G8B8 is (120+7)/8 = 15 bytes.
    return (size_t(width) * BitsPerPixel(format) + 7) / 8;
}

int RowCount(Format format, int height)
{
    // Heights 1 to 4 of a DXT surface make one block row; other formats pass the height through
    // unchanged, even when it is zero or negative.
    return IsCompressed(format) ? (height + 3) / 4 : height;
}

size_t SurfaceSize(Format format, int width, int height)
{
    const int rows = RowCount(format, height);
    // A non-positive row count yields 0 here, since RowCount passes it through unchecked.
    return rows > 0 ? RowPitch(format, width) * size_t(rows) : 0;
}

int MipSize(int size, int level)
{
    // A shift by 31 already leaves 0 for any positive int, and shifts of 32 or more are undefined,
    // so such levels go straight to 0 and then up to the minimum of 1. MipSize(100, 3) is 12;
    // MipSize(5, 4) is 1.
    const int s = (level >= 31) ? 0 : (size >> level);
    return s > 0 ? s : 1;
}

int FullMipCount(int width, int height, int depth)
{
    // Counts the halvings of the largest dimension, plus one: 300 halves to 150, 75, 37, 18, 9, 4,
    // 2, 1, giving 9 levels, and a 1x1x1 image has 1.
    int largest = width;
    if (height > largest) largest = height;
    if (depth > largest) largest = depth;
    int levels = 1;
    while (largest > 1)
    {
        largest >>= 1;
        levels++;
    }
    return levels;
}

Format DeviceFormat(Format fileFormat)
{
    // Formats the device holds come back unchanged; the rest map to a wider format with the same
    // channels. Anything not listed, such as P8, V8U8 and the depth and index formats, gives
    // Unknown.
    switch (fileFormat)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8:
    case Format::G16R16:
    case Format::R16F:
    case Format::G16R16F:
    case Format::A16B16G16R16F:
    case Format::R32F:
    case Format::G32R32F:
    case Format::A32B32G32R32F:
    case Format::DXT1:
    case Format::DXT2:
    case Format::DXT3:
    case Format::DXT4:
    case Format::DXT5:
        return fileFormat;
    case Format::R8G8B8:
    case Format::X8B8G8R8:
    case Format::L8:
    case Format::X4R4G4B4:
        // Formats without alpha widen to 32-bit XRGB; A8B8G8R8 and A8L8 below keep their alpha as
        // ARGB.
        return Format::X8R8G8B8;
    case Format::A8B8G8R8:
    case Format::A8L8:
        return Format::A8R8G8B8;
    case Format::L16:
    case Format::A16B16G16R16:
    case Format::A2B10G10R10:
    case Format::A2R10G10B10:
        // more than 8 bits per channel: keep the precision
        return Format::A16B16G16R16F;
    default:
        return Format::Unknown;
    }
}
}
}
