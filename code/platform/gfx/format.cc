#include "platform/gfx/format.h"

namespace platform
{
namespace gfx
{
namespace
{
struct FormatInfo
{
    const char* name;
    unsigned bits;
};

// indexed by Format
const FormatInfo formatInfos[] = {
    {"UNKNOWN", 0},
    {"R8G8B8", 24},
    {"A8R8G8B8", 32},
    {"X8R8G8B8", 32},
    {"R5G6B5", 16},
    {"X1R5G5B5", 16},
    {"A1R5G5B5", 16},
    {"A4R4G4B4", 16},
    {"R3G3B2", 8},
    {"A8", 8},
    {"A8R3G3B2", 16},
    {"X4R4G4B4", 16},
    {"A2B10G10R10", 32},
    {"G16R16", 32},
    {"A8P8", 16},
    {"P8", 8},
    {"L8", 8},
    {"A8L8", 16},
    {"A4L4", 8},
    {"V8U8", 16},
    {"L6V5U5", 16},
    {"X8L8V8U8", 32},
    {"Q8W8V8U8", 32},
    {"V16U16", 32},
    {"A2W10V10U10", 32},
    {"DXT1", 4},
    {"DXT2", 8},
    {"DXT3", 8},
    {"DXT4", 8},
    {"DXT5", 8},
    {"R16F", 16},
    {"G16R16F", 32},
    {"A16B16G16R16F", 64},
    {"R32F", 32},
    {"G32R32F", 64},
    {"A32B32G32R32F", 128},
    {"D16", 16},
    {"D24S8", 32},
    {"D24X8", 32},
    {"D24X4S4", 32},
    {"INDEX16", 16},
    {"INDEX32", 32},
};
static_assert(sizeof(formatInfos) / sizeof(formatInfos[0]) == size_t(Format::NumFormats),
              "one entry per format");

const FormatInfo& Info(Format f)
{
    return f < Format::NumFormats ? formatInfos[size_t(f)] : formatInfos[0];
}
}

const char* FormatName(Format f)
{
    return Info(f).name;
}

bool IsCompressed(Format f)
{
    return f >= Format::DXT1 && f <= Format::DXT5;
}

bool IsDepthFormat(Format f)
{
    return f >= Format::D16 && f <= Format::D24X4S4;
}

bool IsFloatFormat(Format f)
{
    return f >= Format::R16F && f <= Format::A32B32G32R32F;
}

bool IsTextureFormat(Format f)
{
    switch (f)
    {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::R5G6B5:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::X4R4G4B4:
    case Format::A8:
    case Format::G16R16:
        return true;
    default:
        return IsCompressed(f) || IsFloatFormat(f);
    }
}

unsigned BitsPerPixel(Format f)
{
    return Info(f).bits;
}

unsigned StencilBits(Format f)
{
    switch (f)
    {
    case Format::D24S8: return 8;
    case Format::D24X4S4: return 4;
    default: return 0;
    }
}

size_t RowPitch(Format f, unsigned width)
{
    if (IsCompressed(f))
    {
        size_t blocks = (size_t(width) + 3) / 4;
        return blocks * (f == Format::DXT1 ? 8 : 16);
    }
    return (size_t(width) * BitsPerPixel(f) + 7) / 8;
}

unsigned NumRows(Format f, unsigned height)
{
    return IsCompressed(f) ? (height + 3) / 4 : height;
}

size_t SurfaceByteSize(Format f, unsigned width, unsigned height)
{
    return RowPitch(f, width) * NumRows(f, height);
}

unsigned MipSize(unsigned size, unsigned level)
{
    unsigned s = level < 32 ? size >> level : 0;
    return s > 0 ? s : 1;
}

unsigned FullMipCount(unsigned width, unsigned height)
{
    unsigned m = width > height ? width : height;
    unsigned n = 1;
    while (m > 1)
    {
        m >>= 1;
        ++n;
    }
    return n;
}
}
}
