/*
 * Checks the DDS reader and writer against each other and against headers built by hand. The first
 * test writes images of many formats, cube and volume layouts, reads them back through both the
 * header-only info call and the full reader, and compares the bytes. Other tests feed hand-made
 * headers to the reader or the texture loader to check channel-mask conversion, kept mip counts
 * and cube handling. The last test lists damaged files, each paired with a word its error message
 * must contain, and checks that the image stays empty.
 */
#include "platform/gfx/d3dx/ddsfile.h"
#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/imagefile.h"

#include "imagefixtures.h"

using namespace gfxd3dxtest;

namespace
{
// Appends v least significant byte first, the byte order the DDS header uses, so 0x1007 goes out
// as 07 10 00 00.
void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}

/// A DDS header written by hand, independent of our writer.
struct DdsHeader
{
    // The defaults describe a single-level 4x4 DXT1 texture; size 124 is the header length the
    // reader checks, and the "header size" case below breaks it on purpose.
    uint32_t size = 124, flags = 0x1007, height = 4, width = 4, pitch = 0, depth = 0, mips = 0;
    uint32_t pfSize = 32, pfFlags = 0x4, fourCC = MakeFourCC('D', 'X', 'T', '1'), bits = 0;
    uint32_t r = 0, g = 0, b = 0, a = 0, caps = 0x1000, caps2 = 0;

    std::vector<unsigned char> Bytes(const std::vector<unsigned char>& data) const
    {
        std::vector<unsigned char> out = {'D', 'D', 'S', ' '};
        // The magic takes 4 bytes, then these 7 dwords, 11 reserved dwords, the 8-dword pixel
        // format, caps, caps2 and three zero dwords: 4 + 28 + 44 + 32 + 20 = 128 bytes come before
        // the pixel data.
        for (uint32_t v : {size, flags, height, width, pitch, depth, mips}) Put32(out, v);
        for (int i = 0; i < 11; i++) Put32(out, 0);
        for (uint32_t v : {pfSize, pfFlags, fourCC, bits, r, g, b, a, caps, caps2, 0u, 0u, 0u}) Put32(out, v);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// One row of the round-trip table; d is the depth, which is 1 for everything but the volume
// texture.
struct Layout
{
    Format format;
    ResourceType type;
    int w, h, d, mips;
};
}

TEST(DdsFile, WrittenImagesReadBackWithEveryFaceAndLevel)
{
    // Odd sizes such as 7x3 (levels 7x3, 3x1, 1x1) and 6x10 DXT5 check level sizes that do not
    // divide evenly and blocks that are only partly covered.
    const Layout layouts[] = {
        {Format::A8R8G8B8, ResourceType::Texture, 8, 4, 1, 4},
        {Format::X8R8G8B8, ResourceType::Texture, 3, 5, 1, 1},
        {Format::R5G6B5, ResourceType::Texture, 4, 4, 1, 3},
        {Format::A1R5G5B5, ResourceType::Texture, 2, 2, 1, 2},
        {Format::A4R4G4B4, ResourceType::Texture, 2, 2, 1, 1},
        {Format::A8, ResourceType::Texture, 7, 3, 1, 3},
        {Format::G16R16, ResourceType::Texture, 2, 2, 1, 1},
        {Format::R16F, ResourceType::Texture, 2, 2, 1, 1},
        {Format::G16R16F, ResourceType::Texture, 2, 2, 1, 1},
        {Format::A16B16G16R16F, ResourceType::Texture, 2, 2, 1, 2},
        {Format::R32F, ResourceType::Texture, 2, 2, 1, 1},
        {Format::G32R32F, ResourceType::Texture, 2, 2, 1, 1},
        {Format::A32B32G32R32F, ResourceType::Texture, 2, 2, 1, 1},
        {Format::DXT1, ResourceType::Texture, 8, 8, 1, 4},
        {Format::DXT3, ResourceType::Texture, 4, 4, 1, 1},
        {Format::DXT5, ResourceType::Texture, 6, 10, 1, 2},
        {Format::A8R8G8B8, ResourceType::CubeTexture, 4, 4, 1, 3},
        {Format::DXT5, ResourceType::CubeTexture, 8, 8, 1, 2},
        {Format::X8R8G8B8, ResourceType::VolumeTexture, 4, 4, 4, 3},
    };
    for (const Layout& l : layouts)
    {
        SCOPED_TRACE(FormatName(l.format));
        Image image;
        std::string error;
        // FillBytes gives each byte a value that depends on its position, so a face or level read
        // back in the wrong place fails the Bytes comparison.
        ASSERT_TRUE(image.Create(l.type, l.format, l.w, l.h, l.d, l.mips, &error)) << error;
        FillBytes(image);
        std::vector<unsigned char> file;
        ASSERT_TRUE(WriteDds(image, &file, &error)) << error;

        ImageInfo info;
        // Only the header is read here; the full decode follows, so the dimensions and the kind of
        // resource are checked on both paths.
        ASSERT_TRUE(GetImageInfoFromFileInMemory(file.data(), file.size(), &info, &error)) << error;
        EXPECT_EQ(info.width, l.w);
        EXPECT_EQ(info.height, l.h);
        EXPECT_EQ(info.depth, l.d);
        EXPECT_EQ(info.mipLevels, l.mips);
        EXPECT_EQ(info.fileFormat, l.format);
        EXPECT_EQ(info.resourceType, l.type);
        EXPECT_EQ(info.imageFileFormat, ImageFileFormat::DDS);

        Image back;
        ASSERT_TRUE(ReadDds(file.data(), file.size(), &back, &error)) << error;
        EXPECT_EQ(back.GetFormat(), l.format);
        EXPECT_EQ(back.MipLevels(), l.mips);
        EXPECT_EQ(back.Faces(), l.type == ResourceType::CubeTexture ? 6 : 1);
        EXPECT_EQ(back.Bytes(), image.Bytes());
    }
}

TEST(DdsFile, HandWrittenHeadersGiveTheirLayouts)
{
    // DXT1, two levels: 4x4 (one block) and 2x2 (one block)
    DdsHeader dxt;
    // The flag makes the reader honour the mip field; the two levels, 4x4 and 2x2, are each one
    // 8-byte DXT1 block, so 16 bytes of data are enough.
    dxt.flags |= 0x20000;
    dxt.mips = 2;
    std::vector<unsigned char> blocks(16, 0);
    blocks[0] = 0x00;
    blocks[1] = 0xf8;  // first end point pure red
    Image image;
    std::string error;
    const auto dxtFile = dxt.Bytes(blocks);
    ASSERT_TRUE(ReadDds(dxtFile.data(), dxtFile.size(), &image, &error)) << error;
    EXPECT_EQ(image.GetFormat(), Format::DXT1);
    EXPECT_EQ(image.MipLevels(), 2);

    // 24-bit RGB by channel masks becomes X8R8G8B8 on the device, bytes kept in place
    DdsHeader rgb;
    rgb.width = 2;
    rgb.height = 1;
    // No fourCC, 24 bits per pixel and byte masks: each pixel is three bytes whose little-endian
    // word is 0x302010 for the first pixel, so red 0x30, green 0x20, blue 0x10.
    rgb.pfFlags = 0x40;
    rgb.fourCC = 0;
    rgb.bits = 24;
    rgb.r = 0xff0000;
    rgb.g = 0xff00;
    rgb.b = 0xff;
    const auto rgbFile = rgb.Bytes({0x10, 0x20, 0x30, 0x40, 0x50, 0x60});
    Image loaded;
    TextureLoadOptions keep;
    keep.generateMips = false;
    ASSERT_TRUE(CreateTextureFromFileInMemory(rgbFile.data(), rgbFile.size(), keep, &loaded, &error)) << error;
    EXPECT_EQ(loaded.GetFormat(), Format::X8R8G8B8);
    EXPECT_EQ(loaded.MipLevels(), 1);
    // Alpha is filled with 0xff because the file has none: 0xff302010 from bytes 10 20 30, and
    // 0xff605040 from 40 50 60 for the second pixel.
    EXPECT_EQ(ArgbAt(loaded, 0, 0, 0, 0), 0xff302010u);
    EXPECT_EQ(ArgbAt(loaded, 0, 0, 1, 0), 0xff605040u);

    // A8B8G8R8 swaps red and blue into the device's order
    DdsHeader abgr = rgb;
    abgr.width = 1;
    abgr.pfFlags = 0x41;
    abgr.bits = 32;
    abgr.r = 0xff;
    abgr.b = 0xff0000;
    abgr.a = 0xff000000;
    const auto abgrFile = abgr.Bytes({0x11, 0x22, 0x33, 0x44});
    ASSERT_TRUE(CreateTextureFromFileInMemory(abgrFile.data(), abgrFile.size(), keep, &loaded, &error)) << error;
    EXPECT_EQ(loaded.GetFormat(), Format::A8R8G8B8);
    // Bytes 11 22 33 44 form the word 0x44332211; the masks pick red 0x11, green 0x22, blue 0x33
    // and alpha 0x44, which as ARGB is 0x44112233.
    EXPECT_EQ(ArgbAt(loaded, 0, 0, 0, 0), 0x44112233u);
}

TEST(DdsFile, KeepsItsOwnMipCountWhileOtherFilesGetAChain)
{
    Image image;
    std::string error;
    // Two of the five possible levels of a 16x16 image, so a loader that built its own chain would
    // report 5 rather than 2.
    ASSERT_TRUE(image.Create(ResourceType::Texture, Format::A8R8G8B8, 16, 16, 1, 2, &error));
    std::vector<unsigned char> file;
    ASSERT_TRUE(WriteDds(image, &file, &error));
    TextureLoadOptions ddsOptions;
    ddsOptions.generateMips = false;
    Image loaded;
    ASSERT_TRUE(CreateTextureFromFileInMemory(file.data(), file.size(), ddsOptions, &loaded, &error)) << error;
    EXPECT_EQ(loaded.MipLevels(), 2);

    // a one-level DDS stays one level without generation
    ASSERT_TRUE(image.Create(ResourceType::Texture, Format::A8R8G8B8, 16, 16, 1, 1, &error));
    ASSERT_TRUE(WriteDds(image, &file, &error));
    ASSERT_TRUE(CreateTextureFromFileInMemory(file.data(), file.size(), ddsOptions, &loaded, &error)) << error;
    EXPECT_EQ(loaded.MipLevels(), 1);
}

TEST(DdsFile, CubeMapsLoadOnlyAsCubes)
{
    Image cube;
    std::string error;
    ASSERT_TRUE(cube.Create(ResourceType::CubeTexture, Format::A8R8G8B8, 4, 4, 1, 1, &error));
    FillBytes(cube);
    std::vector<unsigned char> file;
    ASSERT_TRUE(WriteDds(cube, &file, &error));
    Image loaded;
    TextureLoadOptions options;
    ASSERT_TRUE(CreateCubeTextureFromFileInMemory(file.data(), file.size(), options, &loaded, &error)) << error;
    EXPECT_EQ(loaded.Type(), ResourceType::CubeTexture);
    // Default options build a chain for a one-level 4x4 cube: 4x4, 2x2 and 1x1, three levels.
    EXPECT_EQ(loaded.MipLevels(), 3);
    // face 5 keeps its own bytes at level 0
    EXPECT_EQ(0, memcmp(loaded.Level(5, 0), cube.Level(5, 0), cube.LevelSize(0)));

    // The plain 2D loader refuses a cube file, and its message has to say why.
    EXPECT_FALSE(CreateTextureFromFileInMemory(file.data(), file.size(), options, &loaded, &error));
    EXPECT_NE(error.find("cube"), std::string::npos) << error;
}

TEST(DdsFile, BrokenFilesAreRefusedWithAReason)
{
    // One 8-byte DXT1 block, exactly the data a default 4x4 single-level header needs, so in each
    // case only the broken field can be the cause.
    std::vector<unsigned char> fourBlock(8, 0);
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"magic only", {'D', 'D', 'S', ' '}, "cut off"});
    {
        auto full = DdsHeader().Bytes(fourBlock);
        // 60 bytes keep the magic and only 56 of the 124 header bytes.
        full.resize(60);
        cases.push_back({"header cut", full, "cut off"});
    }
    {
        DdsHeader h;
        h.size = 100;
        cases.push_back({"header size", h.Bytes(fourBlock), "wrong size"});
    }
    {
        DdsHeader h;
        // Three bytes where the 4x4 DXT1 level needs eight.
        cases.push_back({"data short", h.Bytes({1, 2, 3}), "shorter"});
    }
    {
        DdsHeader h;
        h.flags |= 0x20000;
        h.mips = 4;  // a 4x4 image has 3 levels
        // 64 bytes are more than any 4x4 chain needs, so only the level count can fail.
        cases.push_back({"too many mips", h.Bytes(std::vector<unsigned char>(64, 0)), "mip count"});
    }
    {
        DdsHeader h;
        h.width = 0;
        cases.push_back({"zero width", h.Bytes(fourBlock), "size"});
    }
    {
        DdsHeader h;
        // A width of 1048576 has to be refused by its size before any data length is computed from
        // it.
        h.width = 1u << 20;
        cases.push_back({"huge width", h.Bytes(fourBlock), "size"});
    }
    {
        DdsHeader h;
        h.fourCC = MakeFourCC('A', 'T', 'I', '2');
        cases.push_back({"unknown code", h.Bytes(fourBlock), "pixel format"});
    }
    {
        DdsHeader h;
        h.caps2 = 0x200 | 0x400;  // cube with one face
        cases.push_back({"partial cube", h.Bytes(fourBlock), "six faces"});
    }
    {
        DdsHeader h;
        h.width = 8;
        h.caps2 = 0xfe00;
        // An 8x4 DXT1 face is two blocks, 16 bytes, so 96 bytes cover all six faces and only the
        // shape is wrong.
        cases.push_back({"oblong cube", h.Bytes(std::vector<unsigned char>(6 * 16, 0)), "square"});
    }
    {
        DdsHeader h;
        // 4000 slices of one block each: far more than the file holds
        h.flags |= 0x800000;
        // 4000 slices of one 8-byte block need 32000 bytes, while the file holds 8.
        h.depth = 4000;
        h.caps2 = 0x200000;
        cases.push_back({"volume short", h.Bytes(fourBlock), "shorter"});
    }
    for (const Case& c : cases)
    {
        Image image;
        std::string error;
        EXPECT_FALSE(ReadDds(c.bytes.data(), c.bytes.size(), &image, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refused file leaves the output image empty, not half filled.
        EXPECT_TRUE(image.IsEmpty()) << c.what;
    }
}
