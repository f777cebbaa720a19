//------------------------------------------------------------------------------
//  nTexture2
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"

#include <cstring>

// Base texture resource: it stores type, format, size and mip count, and estimates the memory a
// loaded texture uses. Format names and bytes per pixel come from one table indexed by the Format
// enumeration, which StringToFormat and BytesPerPixel both read. The base Lock, LockCubeFace and
// SaveTextureToFile always report failure, and the unlock and mipmap calls do nothing.
N_IMPLEMENT_CLASS_CMDS(nTexture2, "nresource")

namespace
{
// One row per format: its name as written in text, and its average storage per pixel.
// Block-compressed formats have fractional values.
struct FormatRecord
{
    const char* name;
    float bytesPerPixel;
};

// indexed by nTexture2::Format
const FormatRecord Formats[nTexture2::NumFormats] = {
    {"NOFORMAT", 0.0f},
    {"X8R8G8B8", 4.0f},
    {"A8R8G8B8", 4.0f},
    {"R5G6B5", 2.0f},
    {"A1R5G5B5", 2.0f},
    {"A4R4G4B4", 2.0f},
    {"P8", 1.0f},
    {"G16R16", 4.0f},
    {"DXT1", 0.5f},
    {"DXT2", 1.0f},
    {"DXT3", 1.0f},
    {"DXT4", 1.0f},
    {"DXT5", 1.0f},
    {"R16F", 2.0f},
    {"G16R16F", 4.0f},
    {"A16B16G16R16F", 8.0f},
    {"R32F", 4.0f},
    {"G32R32F", 8.0f},
    {"A32B32G32R32F", 16.0f},
    // one byte of alpha per pixel (counting none would hide the memory)
    {"A8", 1.0f},
};
}

nTexture2::nTexture2() :
    type(TEXTURE_NOTYPE),
    format(NOFORMAT),
    usage(0),
    width(0),
    height(0),
    depth(0),
    numMipLevels(0)
{
}

// Unloads on destruction only if the texture is still loaded.
nTexture2::~nTexture2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

nTexture2::Format nTexture2::StringToFormat(const char* str)
{
    n_assert(str);
    // Case-sensitive exact match against the format names.
    for (int i = 0; i < NumFormats; i++)
    {
        if (0 == strcmp(str, Formats[i].name))
        {
            return Format(i);
        }
    }
    // An unknown format name ends the program instead of returning a value.
    n_fatal_error("nTexture2::StringToFormat(): invalid string '%s'", str);
}

float nTexture2::BytesPerPixel(Format f)
{
    // Out-of-range formats count as 0 bytes instead of indexing outside the table.
    return (f >= 0 && f < NumFormats) ? Formats[f].bytesPerPixel : 0.0f;
}

int nTexture2::GetByteSize()
{
    // An unloaded texture occupies nothing, whatever size fields it keeps.
    if (Unloaded == this->GetState())
    {
        return 0;
    }
    // For example, a 256x256 A8R8G8B8 2D texture with mipmaps has 65536 pixels, plus 65536 / 3 =
    // 21845, giving 87381 pixels. At 4 bytes each that is 349524 bytes.
    int pixels = int(this->width) * int(this->height);
    if (TEXTURE_3D == this->type)
    {
        pixels *= int(this->depth);
    }
    else if (TEXTURE_CUBE == this->type)
    {
        // A cube map stores six square faces of width by height.
        pixels *= 6;
    }
    if (this->numMipLevels > 1)
    {
        // a full chain adds a third (a seventh for volumes)
        pixels += (TEXTURE_3D == this->type) ? pixels / 7 : pixels / 3;
    }
    // The float product is truncated, so a 1x1 DXT1 texture counts 0 bytes.
    return int(float(pixels) * BytesPerPixel(this->format));
}

bool nTexture2::Lock(LockType /*lockType*/, int /*level*/, LockInfo& /*lockInfo*/)
{
    // The base texture cannot be locked and always reports failure.
    return false;
}

void nTexture2::Unlock(int /*level*/)
{
}

bool nTexture2::LockCubeFace(LockType /*lockType*/, CubeFace /*face*/, int /*level*/, LockInfo& /*lockInfo*/)
{
    return false;
}

void nTexture2::UnlockCubeFace(CubeFace /*face*/, int /*level*/)
{
}

bool nTexture2::SaveTextureToFile(const nString& /*filename*/, FileFormat /*fileFormat*/)
{
    // The base class saves nothing and reports failure, which the script command passes on.
    return false;
}

void nTexture2::GenerateMipMaps()
{
}
