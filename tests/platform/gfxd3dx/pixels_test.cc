/*
 * Checks the pixel code: DXT block decoding of both DXT1 colour modes and of the DXT3 and DXT5
 * alpha schemes, DXT surface encoding as a round trip, half-float conversion, one colour sent
 * through every uncompressed format, and mip chain counts and filtering. Expected values are exact
 * bytes where the format is exact, and tolerances sized to each format's step elsewhere. The mip
 * tests build images through Image::Create or the fixtures, fill level 0, filter, and read the
 * lower levels back.
 */
#include "platform/gfx/d3dx/dxtcodec.h"
#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/mipchain.h"
#include "platform/gfx/d3dx/pixelconvert.h"

#include "imagefixtures.h"

#include <cmath>

using namespace gfxd3dxtest;

namespace
{
// Copies the four RGBA bytes of pixel i out of a decoded block so that whole pixels can be
// compared at once.
std::vector<uint8_t> Pixel(const uint8_t* rgba, int i)
{
    return {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
}
}

TEST(Dxt, DecodesBothColourModesAndBothAlphaKinds)
{
    // DXT1, first end point greater: four opaque colours
    uint8_t block[16] = {0x00, 0xf8, 0x1f, 0x00, 0xe4, 0xe4, 0xe4, 0xe4};
    // A decoded 4 x 4 block is 16 pixels of 4 bytes, 64 in all.
    uint8_t rgba[64];
    DecodeDxtBlock(Format::DXT1, block, rgba);
    EXPECT_EQ(Pixel(rgba, 0), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 1), (std::vector<uint8_t>{0, 0, 255, 255}));
    // The two middle colours are 2/3 and 1/3 blends of the end points: 255 * 2 / 3 = 170 and 255 /
    // 3 = 85.
    EXPECT_EQ(Pixel(rgba, 2), (std::vector<uint8_t>{170, 0, 85, 255}));
    EXPECT_EQ(Pixel(rgba, 3), (std::vector<uint8_t>{85, 0, 170, 255}));

    // DXT1, first end point not greater: midpoint and transparent black
    const uint8_t three[8] = {0x1f, 0x00, 0x00, 0xf8, 0xe4, 0, 0, 0};
    DecodeDxtBlock(Format::DXT1, three, rgba);
    // In three-colour mode the third entry is the halfway blend, 127 here, and the fourth is fully
    // transparent black.
    EXPECT_EQ(Pixel(rgba, 2), (std::vector<uint8_t>{127, 0, 127, 255}));
    EXPECT_EQ(Pixel(rgba, 3), (std::vector<uint8_t>{0, 0, 0, 0}));

    // DXT3's colour half always has four colours
    uint8_t dxt3[16] = {0xf8, 0, 0, 0, 0, 0, 0, 0, 0x1f, 0x00, 0x00, 0xf8, 0xe4, 0, 0, 0};
    DecodeDxtBlock(Format::DXT3, dxt3, rgba);
    // Four-bit alpha is scaled by 17, so 136 is level 8 and 255 is level 15. The colour half has
    // the same end points as the three-colour block above, yet pixel 3 gets a four-colour blend.
    EXPECT_EQ(Pixel(rgba, 0), (std::vector<uint8_t>{0, 0, 255, 136}));
    EXPECT_EQ(Pixel(rgba, 1), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(rgba, 3), (std::vector<uint8_t>{170, 0, 85, 0}));

    // DXT5 alpha: eight levels when a0 > a1, else six plus 0 and 255
    // indices of pixels 0..3: 0, 1, 2, 7 -> bits 000 001 010 111
    uint8_t dxt5[16] = {255, 0, 0x88, 0x0e, 0, 0, 0, 0, 0x00, 0xf8, 0x00, 0xf8, 0, 0, 0, 0};
    DecodeDxtBlock(Format::DXT5, dxt5, rgba);
    EXPECT_EQ(rgba[3], 255);
    EXPECT_EQ(rgba[7], 0);
    // With a0 = 255 and a1 = 0, index 2 is (6 * 255 + 1 * 0) / 7 = 218.6, rounded to 219, and
    // index 7 is 255 / 7 = 36.4, rounded to 36.
    EXPECT_EQ(rgba[11], 219);
    EXPECT_EQ(rgba[15], 36);
    dxt5[0] = 0;
    dxt5[1] = 255;
    DecodeDxtBlock(Format::DXT5, dxt5, rgba);
    // Swapping the end points selects the six-level mode: index 2 is (4 * 0 + 1 * 255) / 5 = 51
    // and index 7 is the fixed 255.
    EXPECT_EQ(rgba[11], 51);
    EXPECT_EQ(rgba[15], 255);
}

TEST(Dxt, EncodedSurfacesDecodeCloseToTheirSource)
{
    // 6x5: edge blocks stick out of the surface
    const int w = 6, h = 5;
    // The image is 6 x 5 pixels of RGBA; i * 8 peaks at 29 * 8 = 232, so no channel wraps.
    std::vector<uint8_t> rgba(size_t(w * h * 4));
    for (int i = 0; i < w * h; i++)
    {
        rgba[size_t(i) * 4 + 0] = uint8_t(i * 8);
        rgba[size_t(i) * 4 + 1] = uint8_t(255 - i * 8);
        rgba[size_t(i) * 4 + 2] = 64;
        rgba[size_t(i) * 4 + 3] = uint8_t(i * 8);
    }
    for (Format f : {Format::DXT1, Format::DXT3, Format::DXT5})
    {
        // Each side is rounded up to whole 4 x 4 blocks, 2 x 2 blocks here, so the partly covered
        // edge blocks have room.
        std::vector<uint8_t> blocks(SurfaceSize(f, w, h));
        EncodeDxtSurface(f, rgba.data(), w, h, blocks.data());
        std::vector<uint8_t> back(rgba.size());
        DecodeDxtSurface(f, blocks.data(), w, h, back.data());
        for (size_t i = 0; i < rgba.size(); i++)
        {
            if (i % 4 == 3 && f == Format::DXT1)
            {
                EXPECT_EQ(back[i], 255);  // DXT1 is encoded opaque
                continue;
            }
            // The same bound of 24 holds for every byte, including those in the edge blocks whose
            // unused pixels lie outside the surface.
            EXPECT_NEAR(back[i], rgba[i], 24) << FormatName(f) << " byte " << i;
        }
    }
}

TEST(PixelConvert, HalfFloatsRoundTrip)
{
    // 65504 is the largest finite half and 1e6 overflows to infinity, 0x7c00; 5.9604645e-8 is the
    // smallest subnormal, 2^-24.
    const std::pair<float, uint16_t> cases[] = {
        {0.0f, 0x0000}, {1.0f, 0x3c00}, {0.5f, 0x3800}, {-2.0f, 0xc000},
        {65504.0f, 0x7bff}, {1e6f, 0x7c00}, {5.9604645e-8f, 0x0001}, {0.333251953125f, 0x3555},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FloatToHalf(c.first), c.second) << c.first;
        // Infinity cannot turn back into 1e6, so that case checks only the encoding.
        if (c.second != 0x7c00)
        {
            EXPECT_FLOAT_EQ(HalfToFloat(c.second), c.first);
        }
    }
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7c00)));
    // A NaN must stay NaN through the half and not collapse to infinity.
    EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(std::nanf("")))));
}

TEST(PixelConvert, EveryFormatKeepsAColourWithinItsPrecision)
{
    const Rgba colour = {0.8f, 0.4f, 0.2f, 0.6f};
    struct Case
    {
        Format format;
        Rgba expected;  ///< what the format can hold of the colour
        float tolerance;
    };
    // Formats without alpha read back 1, and missing colour channels read back 1, except in A8,
    // which keeps alpha alone over black. L8 and A8L8 give one grey for all three channels.
    // Two-bit alpha stores 0.6 as round(0.6 * 3) = 2, so 2 / 3 comes back.
    const Case cases[] = {
        {Format::A8R8G8B8, colour, 0.003f},
        {Format::X8R8G8B8, {0.8f, 0.4f, 0.2f, 1.0f}, 0.003f},
        {Format::R8G8B8, {0.8f, 0.4f, 0.2f, 1.0f}, 0.003f},
        {Format::A8B8G8R8, colour, 0.003f},
        {Format::R5G6B5, {0.8f, 0.4f, 0.2f, 1.0f}, 0.02f},
        {Format::A1R5G5B5, {0.8f, 0.4f, 0.2f, 1.0f}, 0.02f},
        {Format::A4R4G4B4, colour, 0.04f},
        {Format::A8, {0.0f, 0.0f, 0.0f, 0.6f}, 0.003f},
        {Format::L8, {0.50f, 0.50f, 0.50f, 1.0f}, 0.01f},
        {Format::A8L8, {0.50f, 0.50f, 0.50f, 0.6f}, 0.01f},
        {Format::G16R16, {0.8f, 0.4f, 1.0f, 1.0f}, 0.0001f},
        {Format::A2R10G10B10, {0.8f, 0.4f, 0.2f, 2.0f / 3.0f}, 0.002f},
        {Format::A16B16G16R16, colour, 0.0001f},
        {Format::R16F, {0.8f, 1.0f, 1.0f, 1.0f}, 0.001f},
        {Format::G16R16F, {0.8f, 0.4f, 1.0f, 1.0f}, 0.001f},
        {Format::A16B16G16R16F, colour, 0.001f},
        {Format::R32F, {0.8f, 1.0f, 1.0f, 1.0f}, 0.0f},
        {Format::G32R32F, {0.8f, 0.4f, 1.0f, 1.0f}, 0.0f},
        {Format::A32B32G32R32F, colour, 0.0f},
    };
    // Each case encodes one pixel into 16 bytes, enough for A32B32G32R32F's four floats, then
    // decodes it back.
    for (const Case& c : cases)
    {
        uint8_t bytes[16];
        Rgba back;
        ASSERT_TRUE(EncodePixels(c.format, &colour, 1, bytes)) << FormatName(c.format);
        ASSERT_TRUE(DecodePixels(c.format, bytes, 1, &back));
        EXPECT_NEAR(back.r, c.expected.r, c.tolerance) << FormatName(c.format);
        EXPECT_NEAR(back.g, c.expected.g, c.tolerance) << FormatName(c.format);
        EXPECT_NEAR(back.b, c.expected.b, c.tolerance) << FormatName(c.format);
        EXPECT_NEAR(back.a, c.expected.a, c.tolerance) << FormatName(c.format);
    }
    // Direct3D's byte order of a 32-bit colour, and white in 16 bits
    uint8_t argb[4];
    const Rgba opaque = {1.0f, 0.5f, 0.25f, 1.0f};
    EncodePixels(Format::A8R8G8B8, &opaque, 1, argb);
    // Memory order is B, G, R, A. 0.25 * 255 = 63.75 becomes 64 and 0.5 * 255 = 127.5 becomes 128,
    // so channels round to nearest.
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 4), (std::vector<uint8_t>{64, 128, 255, 255}));
    uint8_t white[2];
    const Rgba one = {1.0f, 1.0f, 1.0f, 1.0f};
    EncodePixels(Format::R5G6B5, &one, 1, white);
    // The two bytes read little-endian give the whole 16-bit value, with every field at its
    // maximum.
    EXPECT_EQ(white[0] | (white[1] << 8), 0xffff);
    // out-of-range and NaN channels clamp instead of wrapping
    const Rgba wild = {2.0f, -1.0f, std::nanf(""), 0.5f};
    EncodePixels(Format::A8R8G8B8, &wild, 1, argb);
    // Red 2.0 clamps to 255, green -1 to 0 and NaN blue to 0, while alpha 0.5 rounds to 128; in
    // memory that is B, G, R, A.
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 4), (std::vector<uint8_t>{0, 0, 255, 128}));
}

TEST(MipChain, LevelCountsAndSizes)
{
    const struct
    {
        int w, h, d, levels;
    } cases[] = {{1, 1, 1, 1}, {256, 256, 1, 9}, {256, 1, 1, 9}, {5, 3, 1, 3}, {4, 4, 16, 5}};
    for (const auto& c : cases)
    {
        // Levels follow the largest side down to 1: 5 x 3 goes 5, 2, 1 for three levels, and 4 x 4
        // x 16 needs five levels for its depth.
        EXPECT_EQ(FullMipCount(c.w, c.h, c.d), c.levels) << c.w << "x" << c.h << "x" << c.d;
    }
    // 5 >> 2 = 1 and 256 >> 3 = 32.
    EXPECT_EQ(MipSize(5, 2), 1);
    EXPECT_EQ(MipSize(256, 3), 32);
}

TEST(MipChain, FiltersEveryKindOfImage)
{
    std::string error;
    // 3x1 A8R8G8B8: the odd last column counts twice
    Image odd;
    // 3 >> 1 leaves a single texel at level 1, and 0xff000008 is the mean of the first two texels'
    // low bytes, 0x00 and 0x10.
    ASSERT_TRUE(BuildMipChain(MakeArgbImage(3, 1, {0xff000000, 0xff000010, 0xff000020}), 0, &odd, &error));
    ASSERT_EQ(odd.MipLevels(), 2);
    EXPECT_EQ(ArgbAt(odd, 0, 1, 0, 0), 0xff000008u);

    // float: exact means
    Image floats;
    // A 2 x 2 R32F texture with two levels, so level 1 holds one float.
    ASSERT_TRUE(floats.Create(ResourceType::Texture, Format::R32F, 2, 2, 1, 2, &error));
    const float values[4] = {1.0f, 2.0f, 3.0f, 10.0f};
    memcpy(floats.Level(0, 0), values, sizeof(values));
    ASSERT_TRUE(FilterMipLevels(floats, 0, &error));
    float mean = 0;
    memcpy(&mean, floats.Level(0, 1), 4);
    // (1 + 2 + 3 + 10) / 4 = 4, exact for floats.
    EXPECT_FLOAT_EQ(mean, 4.0f);

    // volume: 2x2x2 into one texel
    Image volume;
    ASSERT_TRUE(volume.Create(ResourceType::VolumeTexture, Format::A8, 2, 2, 2, 2, &error));
    const uint8_t alpha[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    memcpy(volume.Level(0, 0), alpha, 8);
    ASSERT_TRUE(FilterMipLevels(volume, 0, &error));
    // Four 0s and four 255s average 127.5, which comes back as 128.
    EXPECT_EQ(volume.Level(0, 1)[0], 128);

    // every cube face gets its own chain
    Image cube;
    ASSERT_TRUE(cube.Create(ResourceType::CubeTexture, Format::X8R8G8B8, 2, 2, 1, 2, &error));
    // Each face is filled with its own byte, face * 40, so any mixing between faces would show at
    // level 1.
    for (int face = 0; face < 6; face++) memset(cube.Level(face, 0), face * 40, 16);
    ASSERT_TRUE(FilterMipLevels(cube, 0, &error));
    for (int face = 0; face < 6; face++) EXPECT_EQ(cube.Level(face, 1)[0], face * 40) << face;

    // DXT: decoded, filtered and encoded again
    Image dxt;
    ASSERT_TRUE(dxt.Create(ResourceType::Texture, Format::DXT1, 8, 8, 1, 4, &error));
    std::vector<uint8_t> red(64 * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    // An 8 x 8 DXT1 image with four levels, 8, 4, 2 and 1; the last is a single texel inside one
    // block.
    EncodeDxtSurface(Format::DXT1, red.data(), 8, 8, dxt.Level(0, 0));
    ASSERT_TRUE(FilterMipLevels(dxt, 0, &error));
    uint8_t last[4];
    DecodeDxtSurface(Format::DXT1, dxt.Level(0, 3), 1, 1, last);
    // Solid red survives decoding, filtering and re-encoding all the way down to the 1 x 1 level.
    EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{255, 0, 0, 255}));

    // 4 equals the image's level count, and the call fails.
    EXPECT_FALSE(FilterMipLevels(dxt, 4, &error));
}
