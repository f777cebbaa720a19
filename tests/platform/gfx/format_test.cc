/*
 * Checks the format, declaration and primitive helpers without any device. It covers byte sizes of
 * linear and block-compressed layouts, mip counts, the formats textures accept, texels from the
 * software DXT decoder, vertex usages mapped to semantic names and attribute slots, and vertex
 * counts per primitive type. Each test walks a table of cases, so a new format or usage needs only
 * a new row with its expected numbers.
 */
#include "platform/gfx/d3dx/dxtcodec.h"
#include "platform/gfx/format.h"
#include "platform/gfx/types.h"
#include "platform/gfx/vertexdeclaration.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::gfx;

TEST(GfxFormat, SizesOfTheMemoryLayout)
{
    // pitch is the bytes per row for linear formats and per row of 4x4 blocks for DXT formats;
    // bytes covers the whole surface.
    struct Case
    {
        Format format;
        unsigned width;
        unsigned height;
        size_t pitch;
        size_t bytes;
    } cases[] = {
        {Format::A8R8G8B8, 256, 256, 1024, 262144},
        {Format::R5G6B5, 3, 5, 6, 30},
        {Format::A8, 7, 1, 7, 7},
        {Format::A16B16G16R16F, 2, 2, 16, 32},
        {Format::A32B32G32R32F, 1, 1, 16, 16},
        {Format::DXT1, 256, 256, 512, 32768},
        {Format::DXT1, 2, 2, 8, 8},       // a partial block still takes a whole one
        {Format::DXT5, 5, 9, 32, 96},
        {Format::DXT3, 4, 4, 16, 16},
    };
    // For example, DXT5 at 5x9 rounds up to 2x3 blocks of 16 bytes, so the pitch is 2 * 16 = 32
    // and the size is 3 * 32 = 96. R5G6B5 at 3 wide is 3 * 2 = 6 bytes per row, times 5 rows = 30.
    for (const Case& c : cases)
    {
        EXPECT_EQ(RowPitch(c.format, int(c.width)), c.pitch) << FormatName(c.format) << " " << c.width;
        EXPECT_EQ(SurfaceSize(c.format, int(c.width), int(c.height)), c.bytes) << FormatName(c.format) << " " << c.width;
    }
    // The longest side sets the count: 256 halves down to 1 in 9 levels, whether the other side is
    // 256 or 1.
    EXPECT_EQ(FullMipCount(256, 256), 9u);
    EXPECT_EQ(FullMipCount(256, 1), 9u);
    EXPECT_EQ(FullMipCount(1, 1), 1u);
    // MipSize shifts the size down by the level and stops at 1: 256 >> 3 = 32, while 4 >> 5 would
    // be 0 and reads as 1.
    EXPECT_EQ(MipSize(256, 3), 32u);
    EXPECT_EQ(MipSize(4, 5), 1u);
    // A depth format without a stencil part reports 0 bits.
    EXPECT_EQ(StencilBits(Format::D24S8), 8u);
    EXPECT_EQ(StencilBits(Format::D24X4S4), 4u);
    EXPECT_EQ(StencilBits(Format::D24X8), 0u);
}

TEST(GfxFormat, TexturesTakeOnlyTheOfferedFormats)
{
    // These formats must be accepted. The second list, with palette, luminance, bump, depth and
    // index formats, must be refused.
    for (Format f : {Format::A8R8G8B8, Format::X8R8G8B8, Format::R5G6B5, Format::A1R5G5B5, Format::A4R4G4B4,
                     Format::A8, Format::DXT1, Format::DXT5, Format::R16F, Format::A32B32G32R32F})
    {
        EXPECT_TRUE(IsTextureFormat(f)) << FormatName(f);
    }
    for (Format f : {Format::Unknown, Format::R8G8B8, Format::P8, Format::L8, Format::V8U8, Format::D24S8,
                     Format::Index16})
    {
        EXPECT_FALSE(IsTextureFormat(f)) << FormatName(f);
    }
}

TEST(GfxDxt, DecodesColourAndAlphaBlocks)
{
    // the decoder the device falls back on without S3TC: RGBA bytes
    using platform::d3dx::DecodeDxtSurface;
    // One 4x4 block decodes to 16 texels of 4 bytes each.
    uint8_t out[4 * 4 * 4];
    // DXT1 three-colour mode (c0 <= c1): texels 0..3 take indices 0..3;
    // index 2 is the mean, index 3 transparent black
    const uint8_t dxt1[8] = {0x00, 0x00, 0x1f, 0x00, 0xe4, 0xff, 0xff, 0xff};   // c0 black, c1 blue
    ASSERT_TRUE(DecodeDxtSurface(Format::DXT1, dxt1, 4, 4, out));
    const uint8_t black[4] = {0x00, 0x00, 0x00, 0xff};  // bytes R, G, B, A
    const uint8_t blue[4] = {0x00, 0x00, 0xff, 0xff};
    // Blue at (0 + 255) / 2 = 127, which is 0x7f.
    const uint8_t mean[4] = {0x00, 0x00, 0x7f, 0xff};
    const uint8_t clear[4] = {0, 0, 0, 0};
    EXPECT_EQ(memcmp(out + 0, black, 4), 0);
    EXPECT_EQ(memcmp(out + 4, blue, 4), 0);
    EXPECT_EQ(memcmp(out + 8, mean, 4), 0);
    EXPECT_EQ(memcmp(out + 12, clear, 4), 0);

    // DXT5 alpha: a0 = 255, a1 = 0, eight-step mode; index 1 is a1, index 2
    // is 6/7 a0 rounded
    uint8_t dxt5[16] = {0xff, 0x00, 0x11, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
    ASSERT_TRUE(DecodeDxtSurface(Format::DXT5, dxt5, 4, 4, out));
    EXPECT_EQ(out[3], 0);           // texel 0 alpha index 1
    EXPECT_EQ(out[7], 219);         // texel 1 alpha index 2: 6 * 255 / 7
    EXPECT_EQ(out[11], 255);        // texel 2 alpha index 0
    EXPECT_EQ(out[0], 0xff);        // white colour
    // Only block-compressed formats decode; an uncompressed format makes the call return false.
    EXPECT_FALSE(DecodeDxtSurface(Format::A8R8G8B8, dxt5, 4, 4, out));
}

TEST(GfxDeclaration, SemanticNamesAndSlots)
{
    struct Case
    {
        DeclUsage usage;
        uint32_t index;
        const char* name;
    } cases[] = {
        {DeclUsage::Position, 0, "POSITION"},   {DeclUsage::Position, 1, "POSITION1"},
        {DeclUsage::Normal, 0, "NORMAL"},       {DeclUsage::TexCoord, 0, "TEXCOORD0"},
        {DeclUsage::TexCoord, 7, "TEXCOORD7"},  {DeclUsage::Color, 0, "COLOR"},
        {DeclUsage::Tangent, 0, "TANGENT"},     {DeclUsage::Binormal, 0, "BINORMAL"},
        {DeclUsage::BlendWeight, 0, "BLENDWEIGHT"}, {DeclUsage::BlendIndices, 0, "BLENDINDICES"},
    };
    std::vector<int> slots;
    for (const Case& c : cases)
    {
        // Index 0 drops the digit for most usages, but TEXCOORD keeps it, so the expected names
        // are POSITION and TEXCOORD0.
        EXPECT_EQ(SemanticName(c.usage, c.index), c.name);
        int slot = AttributeSlot(c.usage, c.index);
        ASSERT_GE(slot, 0) << c.name;
        // Each slot is compared with every earlier one, so two semantics that share a slot fail
        // the test.
        for (int s : slots)
        {
            EXPECT_NE(s, slot) << c.name << " shares a slot";
        }
        slots.push_back(slot);
        bool listed = false;
        // The slot and the name must also appear together in the SemanticSlots table, so the table
        // and AttributeSlot agree.
        for (const SemanticSlot& s : SemanticSlots())
        {
            listed = listed || (s.slot == slot && SemanticName(c.usage, c.index) == s.name);
        }
        EXPECT_TRUE(listed) << c.name;
    }
    // Slots stay below 16. A usage or index without a slot, such as TEXCOORD8 or PSize, returns
    // -1.
    EXPECT_LT(AttributeSlot(DeclUsage::Position, 0), 16);
    EXPECT_LT(AttributeSlot(DeclUsage::TexCoord, 7), 16);
    EXPECT_EQ(AttributeSlot(DeclUsage::TexCoord, 8), -1);
    EXPECT_EQ(AttributeSlot(DeclUsage::PSize, 0), -1);
}

TEST(GfxTypes, VerticesPerPrimitiveCount)
{
    struct Case
    {
        PrimitiveType type;
        uint32_t primitives;
        uint32_t vertices;
    } cases[] = {
        {PrimitiveType::PointList, 5, 5},     {PrimitiveType::LineList, 3, 6},
        {PrimitiveType::LineStrip, 3, 4},     {PrimitiveType::TriangleList, 2, 6},
        {PrimitiveType::TriangleStrip, 2, 4}, {PrimitiveType::TriangleFan, 3, 5},
        {PrimitiveType::TriangleList, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Lists take a fixed count per primitive (2n for lines, 3n for triangles). Strips and fans
        // add the shared start: n + 1 for lines, n + 2 for triangles. Zero primitives need zero
        // vertices.
        EXPECT_EQ(VertexCountOf(c.type, c.primitives), c.vertices) << uint32_t(c.type);
    }
}
