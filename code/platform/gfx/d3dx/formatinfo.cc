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
struct FormatRecord
{
    Format format;
    const char* name;
    int bytes;  ///< per pixel, or per block for DXT
    bool alpha;
};

const FormatRecord kFormats[] = {
    {Format::R8G8B8, "R8G8B8", 3, false},
    {Format::A8R8G8B8, "A8R8G8B8", 4, true},
    {Format::X8R8G8B8, "X8R8G8B8", 4, false},
    {Format::R5G6B5, "R5G6B5", 2, false},
    {Format::X1R5G5B5, "X1R5G5B5", 2, false},
    {Format::A1R5G5B5, "A1R5G5B5", 2, true},
    {Format::A4R4G4B4, "A4R4G4B4", 2, true},
    {Format::A8, "A8", 1, true},
    {Format::X4R4G4B4, "X4R4G4B4", 2, false},
    {Format::A2B10G10R10, "A2B10G10R10", 4, true},
    {Format::A8B8G8R8, "A8B8G8R8", 4, true},
    {Format::X8B8G8R8, "X8B8G8R8", 4, false},
    {Format::G16R16, "G16R16", 4, false},
    {Format::A2R10G10B10, "A2R10G10B10", 4, true},
    {Format::A16B16G16R16, "A16B16G16R16", 8, true},
    {Format::L8, "L8", 1, false},
    {Format::A8L8, "A8L8", 2, true},
    {Format::L16, "L16", 2, false},
    {Format::R16F, "R16F", 2, false},
    {Format::G16R16F, "G16R16F", 4, false},
    {Format::A16B16G16R16F, "A16B16G16R16F", 8, true},
    {Format::R32F, "R32F", 4, false},
    {Format::G32R32F, "G32R32F", 8, false},
    {Format::A32B32G32R32F, "A32B32G32R32F", 16, true},
    {Format::DXT1, "DXT1", 8, true},
    {Format::DXT2, "DXT2", 16, true},
    {Format::DXT3, "DXT3", 16, true},
    {Format::DXT4, "DXT4", 16, true},
    {Format::DXT5, "DXT5", 16, true},
};

const FormatRecord* Find(Format format)
{
    for (const FormatRecord& r : kFormats)
    {
        if (r.format == format)
        {
            return &r;
        }
    }
    return nullptr;
}
}

bool IsKnownFormat(Format format)
{
    return Find(format) != nullptr;
}

bool IsCompressed(Format format)
{
    return format == Format::DXT1 || format == Format::DXT2 || format == Format::DXT3 || format == Format::DXT4 ||
           format == Format::DXT5;
}

int BytesPerElement(Format format)
{
    const FormatRecord* r = Find(format);
    return r ? r->bytes : 0;
}

bool HasAlpha(Format format)
{
    const FormatRecord* r = Find(format);
    return r && r->alpha;
}

const char* FormatName(Format format)
{
    const FormatRecord* r = Find(format);
    return r ? r->name : "UNKNOWN";
}

size_t RowPitch(Format format, int width)
{
    if (IsCompressed(format))
    {
        return size_t((width + 3) / 4) * size_t(BytesPerElement(format));
    }
    return size_t(width) * size_t(BytesPerElement(format));
}

int RowCount(Format format, int height)
{
    return IsCompressed(format) ? (height + 3) / 4 : height;
}

size_t SurfaceSize(Format format, int width, int height)
{
    return RowPitch(format, width) * size_t(RowCount(format, height));
}

int MipSize(int size, int level)
{
    const int s = (level >= 31) ? 0 : (size >> level);
    return s > 0 ? s : 1;
}

int FullMipCount(int width, int height, int depth)
{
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
