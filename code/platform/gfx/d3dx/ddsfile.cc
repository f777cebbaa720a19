//------------------------------------------------------------------------------
//  DDS reading and writing.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/ddsfile.h"

#include "platform/gfx/d3dx/bytecursor.h"
#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/image.h"

#include <cstring>

namespace platform
{
namespace d3dx
{
namespace
{
// As a little-endian word this is the same four bytes "DDS " that IsDdsFile compares directly.
const uint32_t kMagic = MakeFourCC('D', 'D', 'S', ' ');
// Counts the header after the magic word; ReadHeader consumes exactly this many bytes.
const uint32_t kHeaderSize = 124;
const uint32_t kPixelFormatSize = 32;

// header flags
const uint32_t kFlagCaps = 0x1;
const uint32_t kFlagHeight = 0x2;
const uint32_t kFlagWidth = 0x4;
const uint32_t kFlagPitch = 0x8;
const uint32_t kFlagPixelFormat = 0x1000;
const uint32_t kFlagMipCount = 0x20000;
const uint32_t kFlagLinearSize = 0x80000;
const uint32_t kFlagDepth = 0x800000;

// pixel format flags
const uint32_t kPfAlphaPixels = 0x1;
const uint32_t kPfAlpha = 0x2;
const uint32_t kPfFourCC = 0x4;
const uint32_t kPfRgb = 0x40;
const uint32_t kPfLuminance = 0x20000;

// capability words
const uint32_t kCapsComplex = 0x8;
const uint32_t kCapsTexture = 0x1000;
const uint32_t kCapsMipMap = 0x400000;
const uint32_t kCaps2Cube = 0x200;
const uint32_t kCaps2AllFaces = 0xfc00;
const uint32_t kCaps2Volume = 0x200000;

// extended header
const uint32_t kDimension2D = 3;
const uint32_t kDimension3D = 4;
const uint32_t kMiscCube = 0x4;

// Holds only the header words the reader uses; reserved words are skipped as they are read.
struct Header
{
    uint32_t flags = 0, height = 0, width = 0, pitch = 0, depth = 0, mipCount = 0;
    uint32_t pfFlags = 0, fourCC = 0, bitCount = 0, rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    uint32_t caps = 0, caps2 = 0;
};

// One mask-described pixel format: the pixel-format flag it needs, the bit count, and the red,
// green, blue and alpha masks.
struct MaskLayout
{
    uint32_t pfFlag, bits, r, g, b, a;
    Format format;
};

// Reading takes the first layout that matches, so order matters where masks overlap. Writing looks
// each format up here before trying a four-character code.
const MaskLayout kLayouts[] = {
    {kPfRgb, 32, 0xff0000, 0xff00, 0xff, 0xff000000, Format::A8R8G8B8},
    {kPfRgb, 32, 0xff0000, 0xff00, 0xff, 0, Format::X8R8G8B8},
    {kPfRgb, 32, 0xff, 0xff00, 0xff0000, 0xff000000, Format::A8B8G8R8},
    {kPfRgb, 32, 0xff, 0xff00, 0xff0000, 0, Format::X8B8G8R8},
    {kPfRgb, 32, 0xffff, 0xffff0000, 0, 0, Format::G16R16},
    {kPfRgb, 32, 0x3ff00000, 0xffc00, 0x3ff, 0xc0000000, Format::A2R10G10B10},
    {kPfRgb, 32, 0x3ff, 0xffc00, 0x3ff00000, 0xc0000000, Format::A2B10G10R10},
    {kPfRgb, 24, 0xff0000, 0xff00, 0xff, 0, Format::R8G8B8},
    {kPfRgb, 16, 0xf800, 0x7e0, 0x1f, 0, Format::R5G6B5},
    {kPfRgb, 16, 0x7c00, 0x3e0, 0x1f, 0x8000, Format::A1R5G5B5},
    {kPfRgb, 16, 0x7c00, 0x3e0, 0x1f, 0, Format::X1R5G5B5},
    {kPfRgb, 16, 0xf00, 0xf0, 0xf, 0xf000, Format::A4R4G4B4},
    {kPfRgb, 16, 0xf00, 0xf0, 0xf, 0, Format::X4R4G4B4},
    {kPfLuminance, 8, 0xff, 0, 0, 0, Format::L8},
    {kPfLuminance, 16, 0xff, 0, 0, 0xff00, Format::A8L8},
    {kPfLuminance, 16, 0xffff, 0, 0, 0, Format::L16},
    {kPfAlpha, 8, 0, 0, 0, 0xff, Format::A8},
};

struct DxgiFormat
{
    uint32_t dxgi;
    Format format;
};

// Formats named by the extended header; a code missing from this table leaves the format Unknown,
// and ParseDds rejects it.
const DxgiFormat kDxgiFormats[] = {
    {2, Format::A32B32G32R32F}, {10, Format::A16B16G16R16F}, {11, Format::A16B16G16R16},
    {16, Format::G32R32F},      {24, Format::A2B10G10R10},   {28, Format::A8B8G8R8},
    {34, Format::G16R16F},      {35, Format::G16R16},        {41, Format::R32F},
    {54, Format::R16F},         {61, Format::L8},            {65, Format::A8},
    {71, Format::DXT1},         {74, Format::DXT3},          {77, Format::DXT5},
    {85, Format::R5G6B5},       {86, Format::A1R5G5B5},      {87, Format::A8R8G8B8},
    {88, Format::X8R8G8B8},     {115, Format::A4R4G4B4},
};

bool ReadHeader(ByteCursor& in, Header& h, const char** problem)
{
    uint32_t magic = 0, size = 0, pfSize = 0, skip = 0;
    if (!in.U32(magic) || magic != kMagic)
    {
        *problem = "not a DDS file";
        return false;
    }
    // Fields are read in file order. Skip(44) passes eleven reserved words, and the last three
    // words are read into skip and dropped. That totals 4 + 24 + 44 + 32 + 20 = 124 bytes after
    // the magic.
    if (!in.U32(size) || !in.U32(h.flags) || !in.U32(h.height) || !in.U32(h.width) || !in.U32(h.pitch) ||
        !in.U32(h.depth) || !in.U32(h.mipCount) || !in.Skip(44) || !in.U32(pfSize) || !in.U32(h.pfFlags) ||
        !in.U32(h.fourCC) || !in.U32(h.bitCount) || !in.U32(h.rMask) || !in.U32(h.gMask) || !in.U32(h.bMask) ||
        !in.U32(h.aMask) || !in.U32(h.caps) || !in.U32(h.caps2) || !in.U32(skip) || !in.U32(skip) || !in.U32(skip))
    {
        *problem = "DDS header cut off";
        return false;
    }
    // The sizes are checked only after every read, so a short file reports "cut off" rather than
    // "wrong size".
    if (size != kHeaderSize || pfSize != kPixelFormatSize)
    {
        *problem = "DDS header of the wrong size";
        return false;
    }
    return true;
}

Format FormatFromMasks(const Header& h)
{
    for (const MaskLayout& l : kLayouts)
    {
        // The alpha mask counts only when an alpha flag is set. A 32-bit RGB file with an alpha
        // mask but no alpha flag fails the A8R8G8B8 layout and matches X8R8G8B8.
        const uint32_t alpha = (h.pfFlags & (kPfAlphaPixels | kPfAlpha)) ? h.aMask : 0;
        // The flag test is bitwise, and every other field must match the layout exactly.
        if ((h.pfFlags & l.pfFlag) && h.bitCount == l.bits && h.rMask == l.r && h.gMask == l.g && h.bMask == l.b &&
            alpha == l.a)
        {
            return l.format;
        }
    }
    return Format::Unknown;
}

/// The four-character codes of the pixel format word, and the Direct3D 9
/// format numbers that files write there for formats without masks.
struct FourCCFormat
{
    uint32_t code;
    Format format;
};

// Serves both directions: FormatFromFourCC when reading, FourCCOf when writing.
const FourCCFormat kFourCCFormats[] = {
    {MakeFourCC('D', 'X', 'T', '1'), Format::DXT1},
    {MakeFourCC('D', 'X', 'T', '2'), Format::DXT2},
    {MakeFourCC('D', 'X', 'T', '3'), Format::DXT3},
    {MakeFourCC('D', 'X', 'T', '4'), Format::DXT4},
    {MakeFourCC('D', 'X', 'T', '5'), Format::DXT5},
    {36, Format::A16B16G16R16},
    {111, Format::R16F},
    {112, Format::G16R16F},
    {113, Format::A16B16G16R16F},
    {114, Format::R32F},
    {115, Format::G32R32F},
    {116, Format::A32B32G32R32F},
};

Format FormatFromFourCC(uint32_t fourCC)
{
    for (const FourCCFormat& f : kFourCCFormats)
    {
        if (f.code == fourCC)
        {
            return f.format;
        }
    }
    // An unlisted code gives Unknown, which ParseDds turns into "pixel format not supported".
    return Format::Unknown;
}

/// The code a file gives the format in its four-character code word, 0 when
/// the format has none.
uint32_t FourCCOf(Format format)
{
    for (const FourCCFormat& f : kFourCCFormats)
    {
        if (f.format == format)
        {
            return f.code;
        }
    }
    return 0;
}

/// Parses everything before the data; the cursor ends at the first data byte.
bool ParseDds(ByteCursor& in, ImageInfo& info, const char** problem)
{
    // On success the cursor sits just after the 128 bytes of magic and header.
    Header h;
    if (!ReadHeader(in, h, problem))
    {
        return false;
    }
    ResourceType type = ResourceType::Texture;
    Format format = Format::Unknown;
    // A DX10 code means an extended header of five more words follows and replaces the legacy
    // format and type rules.
    if ((h.pfFlags & kPfFourCC) && h.fourCC == MakeFourCC('D', 'X', '1', '0'))
    {
        uint32_t dxgi = 0, dimension = 0, misc = 0, arraySize = 0, misc2 = 0;
        if (!in.U32(dxgi) || !in.U32(dimension) || !in.U32(misc) || !in.U32(arraySize) || !in.U32(misc2))
        {
            *problem = "DDS extended header cut off";
            return false;
        }
        for (const DxgiFormat& f : kDxgiFormats)
        {
            // Unmatched codes keep Unknown; the rejection comes at the shared format check below.
            if (f.dxgi == dxgi) format = f.format;
        }
        // The array size is checked before the dimension, so an array of 3D textures reports the
        // array problem.
        if (arraySize != 1)
        {
            *problem = "DDS texture arrays are not supported";
            return false;
        }
        if (dimension == kDimension3D)
        {
            type = ResourceType::VolumeTexture;
        }
        else if (dimension != kDimension2D)
        {
            *problem = "DDS resource dimension not supported";
            return false;
        }
        else if (misc & kMiscCube)
        {
            type = ResourceType::CubeTexture;
        }
    }
    else
    {
        // A four-character code takes precedence over the masks; a file without one is matched
        // against kLayouts.
        format = (h.pfFlags & kPfFourCC) ? FormatFromFourCC(h.fourCC) : FormatFromMasks(h);
        if (h.caps2 & kCaps2Cube)
        {
            // Every face bit must be set; a cube with some faces missing is refused rather than
            // read partly.
            if ((h.caps2 & kCaps2AllFaces) != kCaps2AllFaces)
            {
                *problem = "DDS cube map without all six faces";
                return false;
            }
            type = ResourceType::CubeTexture;
        }
        else if ((h.caps2 & kCaps2Volume) || ((h.flags & kFlagDepth) && h.depth > 1))
        {
            type = ResourceType::VolumeTexture;
        }
    }
    if (format == Format::Unknown)
    {
        *problem = "DDS pixel format not supported";
        return false;
    }
    // Depth matters only for volumes, and a volume declaring depth 0 is read as one slice.
    const uint32_t depth = (type == ResourceType::VolumeTexture) ? (h.depth ? h.depth : 1) : 1;
    // Zero or oversized dimensions are rejected here, before any size arithmetic uses them.
    if (h.width == 0 || h.height == 0 || h.width > uint32_t(MaxImageDimension) ||
        h.height > uint32_t(MaxImageDimension) || depth > uint32_t(MaxImageDimension))
    {
        *problem = "DDS image size out of range";
        return false;
    }
    if (type == ResourceType::CubeTexture && h.width != h.height)
    {
        *problem = "DDS cube map with faces that are not square";
        return false;
    }
    // The mip count is used only when its flag is set, and a stated count of 0 is read as one
    // level.
    uint32_t levels = (h.flags & kFlagMipCount) ? h.mipCount : 1;
    if (levels == 0)
    {
        levels = 1;
    }
    // The level count may not exceed the full chain FullMipCount gives for these dimensions.
    if (levels > uint32_t(FullMipCount(int(h.width), int(h.height), int(depth))))
    {
        *problem = "DDS mip count larger than the image size allows";
        return false;
    }
    info.width = int(h.width);
    info.height = int(h.height);
    info.depth = int(depth);
    info.mipLevels = int(levels);
    info.fileFormat = format;
    // fileFormat keeps the stored format, which ReadDds decodes from. format is what DeviceFormat
    // maps it to for textures.
    info.format = DeviceFormat(format);
    info.resourceType = type;
    info.imageFileFormat = ImageFileFormat::DDS;
    return true;
}
}

bool IsDdsFile(const void* data, size_t size)
{
    // Only the magic is checked; the header is not parsed.
    return data && size >= 4 && 0 == memcmp(data, "DDS ", 4);
}

bool ReadDdsInfo(const void* data, size_t size, ImageInfo* info, std::string* error)
{
    ByteCursor in(data, size);
    const char* problem = nullptr;
    ImageInfo parsed;
    if (!ParseDds(in, parsed, &problem))
    {
        // The error string is optional; problem always points at a string literal, so copying it
        // is enough.
        if (error) *error = problem;
        return false;
    }
    *info = parsed;
    return true;
}

bool ReadDds(const void* data, size_t size, Image* image, std::string* error)
{
    ByteCursor in(data, size);
    const char* problem = nullptr;
    ImageInfo info;
    if (!ParseDds(in, info, &problem))
    {
        if (error) *error = problem;
        return false;
    }
    // the size check comes before the allocation: a header cannot make us
    // reserve more than the file holds
    size_t needed = 0;
    // A cube stores six faces, each with the full mip chain, so the per-face total is counted six
    // times.
    const int faces = info.resourceType == ResourceType::CubeTexture ? 6 : 1;
    for (int level = 0; level < info.mipLevels; level++)
    {
        // Each level adds SurfaceSize at that level's width and height, multiplied by that level's
        // slice count.
        needed += SurfaceSize(info.fileFormat, MipSize(info.width, level), MipSize(info.height, level)) *
                  size_t(MipSize(info.depth, level));
    }
    // Both the per-face size and the total for all faces are compared with the bytes left after
    // the header. A short file fails here, before Create allocates anything.
    if (needed > in.Remaining() || needed * size_t(faces) > in.Remaining())
    {
        if (error) *error = "DDS data shorter than its header says";
        return false;
    }
    // Create fills in error itself on failure, so nothing is added here.
    if (!image->Create(info.resourceType, info.fileFormat, info.width, info.height, info.depth, info.mipLevels, error))
    {
        return false;
    }
    // Copies from the first data byte for exactly the image's byte count; any file bytes after
    // that are ignored.
    memcpy(image->Bytes().data(), in.Here(), image->Bytes().size());
    return true;
}

namespace
{
void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    // Writes low byte first, the order ByteCursor::U32 reads back.
    for (int i = 0; i < 4; i++)
    {
        out.push_back(uint8_t(v >> (8 * i)));
    }
}

// Fills the seven pixel-format words in file order. Mask layouts come first; a format with none
// falls back to a four-character code.
bool PixelFormatFor(Format format, uint32_t* pf)
{
    // pf: flags, fourCC, bits, r, g, b, a
    for (const MaskLayout& l : kLayouts)
    {
        if (l.format == format)
        {
            // A layout with an alpha mask also gets the alpha-pixels flag, except the pure-alpha
            // layout, which already has kPfAlpha. This way FormatFromMasks reads the mask back:
            // A8R8G8B8 is written with kPfRgb | kPfAlphaPixels and matches its own layout again.
            const uint32_t alphaFlag = l.a ? (l.pfFlag == kPfAlpha ? 0u : kPfAlphaPixels) : 0u;
            const uint32_t words[7] = {l.pfFlag | alphaFlag, 0, l.bits, l.r, l.g, l.b, l.a};
            memcpy(pf, words, sizeof(words));
            return true;
        }
    }
    if (const uint32_t code = FourCCOf(format))
    {
        const uint32_t words[7] = {kPfFourCC, code, 0, 0, 0, 0, 0};
        memcpy(pf, words, sizeof(words));
        return true;
    }
    return false;
}
}

bool WriteDds(const Image& image, std::vector<unsigned char>* out, std::string* error)
{
    uint32_t pf[7];
    // Fails before out is touched, for an empty image or a format that has neither masks nor a
    // code, such as the depth formats.
    if (image.IsEmpty() || !PixelFormatFor(image.GetFormat(), pf))
    {
        if (error) *error = "no DDS form for this image";
        return false;
    }
    const bool compressed = IsCompressed(image.GetFormat());
    uint32_t flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat;
    // Compressed images store the whole top level's byte size in the pitch word; the others store
    // the row pitch.
    flags |= compressed ? kFlagLinearSize : kFlagPitch;
    if (image.MipLevels() > 1) flags |= kFlagMipCount;
    if (image.Type() == ResourceType::VolumeTexture) flags |= kFlagDepth;
    uint32_t caps = kCapsTexture;
    // Mip chains, cubes and volumes each mark the texture as complex.
    if (image.MipLevels() > 1) caps |= kCapsComplex | kCapsMipMap;
    uint32_t caps2 = 0;
    if (image.Type() == ResourceType::CubeTexture)
    {
        caps |= kCapsComplex;
        // All six face bits are always set, matching the check ParseDds makes on reading.
        caps2 = kCaps2Cube | kCaps2AllFaces;
    }
    else if (image.Type() == ResourceType::VolumeTexture)
    {
        caps |= kCapsComplex;
        caps2 = kCaps2Volume;
    }
    // Any earlier contents of out are discarded; the reserve covers the 128-byte header plus the
    // pixel bytes.
    out->clear();
    out->reserve(128 + image.Bytes().size());
    Put32(*out, kMagic);
    Put32(*out, kHeaderSize);
    Put32(*out, flags);
    Put32(*out, uint32_t(image.Height()));
    Put32(*out, uint32_t(image.Width()));
    Put32(*out, uint32_t(compressed ? image.SliceSize(0) : image.RowPitch(0)));
    // The depth word is written only for volumes and is 0 otherwise, matching the depth flag set
    // above.
    Put32(*out, image.Type() == ResourceType::VolumeTexture ? uint32_t(image.Depth()) : 0);
    Put32(*out, uint32_t(image.MipLevels()));
    // Eleven zero words fill the 44 reserved bytes that ReadHeader skips.
    for (int i = 0; i < 11; i++) Put32(*out, 0);
    Put32(*out, kPixelFormatSize);
    for (uint32_t word : pf) Put32(*out, word);
    Put32(*out, caps);
    Put32(*out, caps2);
    // These three zero words are the ones ReadHeader reads into skip, bringing the header to 124
    // bytes.
    Put32(*out, 0);
    Put32(*out, 0);
    Put32(*out, 0);
    // No extended header is ever written, so the pixel bytes follow the legacy header directly, in
    // the layout Image keeps them.
    out->insert(out->end(), image.Bytes().begin(), image.Bytes().end());
    return true;
}
}
}
