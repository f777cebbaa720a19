/*
 * Tests image file loading and saving: every format is saved from a pattern, the header is read
 * back, and the file is loaded again into a chosen device format with a tolerance per format.
 * Further tests cover the automatic mip chain and its box filter, conversion to smaller and block
 * formats, 16-bit PNM channels, damaged or oversized files with their exact messages, the pixel
 * limit, cube loading, and saving to disk (PPM and PFM headers, screenshots with padded rows, file
 * format values). Two helpers encode through SaveTextureToFileInMemory and measure per-channel
 * differences.
 */
#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/d3dx/pixelconvert.h"

#include "imagefixtures.h"

#include "support/testenv.h"

#include <cmath>

using namespace gfxd3dxtest;

namespace
{
// A failed save is recorded by EXPECT, and the bytes, possibly empty, are returned anyway so the
// caller's own checks fail next.
std::vector<unsigned char> Encode(const Image& image, ImageFileFormat format)
{
    std::vector<unsigned char> bytes;
    std::string error;
    EXPECT_TRUE(SaveTextureToFileInMemory(image, format, &bytes, &error)) << error;
    return bytes;
}

// The largest difference over the four 8-bit lanes: 0xff102030 against 0xff10202a gives 6, from
// the low byte.
int ChannelDiff(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int d = std::abs(int((a >> shift) & 255) - int((b >> shift) & 255));
        worst = std::max(worst, d);
    }
    return worst;
}
}

TEST(ImageFile, SavedFilesLoadBackWithTheirPixels)
{
    const Image source = MakePattern(5, 3);
    struct Case
    {
        ImageFileFormat format;
        Format expected;     ///< device format of the loaded file
        bool keepsAlpha;
        int tolerance;       ///< per channel
    };
    const Case cases[] = {
        {ImageFileFormat::PNG, Format::A8R8G8B8, true, 0},
        {ImageFileFormat::TGA, Format::A8R8G8B8, true, 0},
        {ImageFileFormat::BMP, Format::A8R8G8B8, true, 0},
        {ImageFileFormat::DIB, Format::X8R8G8B8, false, 0},
        {ImageFileFormat::PPM, Format::X8R8G8B8, false, 0},
        {ImageFileFormat::DDS, Format::A8R8G8B8, true, 0},
        {ImageFileFormat::JPG, Format::X8R8G8B8, false, 40},
        {ImageFileFormat::HDR, Format::A32B32G32R32F, false, 3},
    };
    for (const Case& c : cases)
    {
        // The format is traced by its numeric value, so failures inside the loop name the case.
        SCOPED_TRACE(int(c.format));
        const auto bytes = Encode(source, c.format);
        ImageInfo info;
        std::string error;
        ASSERT_TRUE(GetImageInfoFromFileInMemory(bytes.data(), bytes.size(), &info, &error)) << error;
        EXPECT_EQ(info.width, 5);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.format, c.expected);
        // A DIB is read back as BMP, the only case where the saved and the reported file format
        // differ.
        EXPECT_EQ(info.imageFileFormat, c.format == ImageFileFormat::DIB ? ImageFileFormat::BMP : c.format);

        TextureLoadOptions options;
        // Every file loads as one A8R8G8B8 level, so pixels compare word for word with the source
        // whatever the file held.
        options.format = Format::A8R8G8B8;
        options.mipLevels = 1;
        Image loaded;
        ASSERT_TRUE(CreateTextureFromFileInMemory(bytes.data(), bytes.size(), options, &loaded, &error)) << error;
        ASSERT_EQ(loaded.GetFormat(), Format::A8R8G8B8);
        for (int y = 0; y < 3; y++)
        {
            for (int x = 0; x < 5; x++)
            {
                uint32_t want = ArgbAt(source, 0, 0, x, y);
                // Formats that drop alpha are compared against the source with alpha 0xff.
                if (!c.keepsAlpha) want |= 0xff000000u;
                EXPECT_LE(ChannelDiff(ArgbAt(loaded, 0, 0, x, y), want), c.tolerance) << x << "," << y;
            }
        }
    }
}

TEST(ImageFile, OneLevelFilesGetAFullChainOfBoxFilteredLevels)
{
    // 2x2: the 1x1 level is the rounded mean of the four pixels
    const Image source = MakeArgbImage(2, 2, {0xff000000, 0xff0000ff, 0x00ff0000, 0x8000ff00});
    const auto png = Encode(source, ImageFileFormat::PNG);
    Image loaded;
    std::string error;
    ASSERT_TRUE(CreateTextureFromFileInMemory(png.data(), png.size(), TextureLoadOptions(), &loaded, &error)) << error;
    ASSERT_EQ(loaded.MipLevels(), 2);
    // Alpha is (255 + 255 + 0 + 128 + 2) / 4 = 160, and each colour channel is (255 + 2) / 4 = 64;
    // the + 2 rounds the mean to nearest.
    EXPECT_EQ(ArgbAt(loaded, 0, 1, 0, 0), MakeArgb((255 + 255 + 0 + 128 + 2) / 4, 64, 64, 64));

    // the level count follows the larger side; generation off keeps one level
    const Image wide = MakePattern(16, 2);
    const auto widePng = Encode(wide, ImageFileFormat::PNG);
    ASSERT_TRUE(CreateTextureFromFileInMemory(widePng.data(), widePng.size(), TextureLoadOptions(), &loaded, &error));
    // 16x2 gives 16x2, 8x1, 4x1, 2x1 and 1x1: five levels, with the short side held at 1 once it
    // gets there.
    EXPECT_EQ(loaded.MipLevels(), 5);
    EXPECT_EQ(loaded.LevelWidth(4), 1);
    EXPECT_EQ(loaded.LevelHeight(4), 1);
    TextureLoadOptions none;
    none.generateMips = false;
    ASSERT_TRUE(CreateTextureFromFileInMemory(widePng.data(), widePng.size(), none, &loaded, &error));
    EXPECT_EQ(loaded.MipLevels(), 1);
}

TEST(ImageFile, TargetFormatsConvertOnLoad)
{
    // The pixel has alpha 0x80, red 0xff, green 0x80 and blue 0x00; the bytes below are that
    // colour in each format, little-endian.
    const Image source = MakeArgbImage(1, 1, {0x80ff8000});
    const auto png = Encode(source, ImageFileFormat::PNG);
    struct Case
    {
        Format format;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {Format::X8R8G8B8, {0x00, 0x80, 0xff, 0xff}},
        {Format::R5G6B5, {0x00, 0xfc}},          // 11111 100000 00000
        {Format::A1R5G5B5, {0x00, 0xfe}},        // alpha 0x80 rounds to 1
        {Format::A4R4G4B4, {0x80, 0x8f}},
        {Format::A8, {0x80}},
    };
    for (const Case& c : cases)
    {
        TextureLoadOptions options;
        options.format = c.format;
        options.mipLevels = 1;
        Image loaded;
        std::string error;
        ASSERT_TRUE(CreateTextureFromFileInMemory(png.data(), png.size(), options, &loaded, &error)) << error;
        EXPECT_EQ(loaded.Bytes(), c.bytes) << FormatName(c.format);
    }
    // DXT on request: one 4x4 block of a 1x1 image
    TextureLoadOptions dxt;
    dxt.format = Format::DXT5;
    Image loaded;
    std::string error;
    ASSERT_TRUE(CreateTextureFromFileInMemory(png.data(), png.size(), dxt, &loaded, &error)) << error;
    // No level count is set, but a 1x1 image has only one level, and DXT5 stores it as one 16-byte
    // 4x4 block.
    EXPECT_EQ(loaded.Bytes().size(), 16u);
}

TEST(ImageFile, SixteenBitFilesKeepTheirChannels)
{
    // big-endian 16-bit samples: colour with the alpha filled in, grey spread to colour
    const std::string colour = std::string("P6\n2 1\n65535\n") + std::string("\x12\x34\x56\x78\x9a\xbc\0\0\0\1\xff\xff", 12);
    const std::string grey = std::string("P5\n1 1\n65535\n") + std::string("\x80\x01", 2);
    TextureLoadOptions options;
    options.mipLevels = 1;
    options.format = Format::A16B16G16R16;
    Image image;
    std::string error;
    ASSERT_TRUE(CreateTextureFromFileInMemory(colour.data(), colour.size(), options, &image, &error)) << error;
    // The loaded bytes as words: red, green, blue, then alpha 0xffff filled in, for each pixel.
    std::vector<uint16_t> words(image.Bytes().size() / 2);
    memcpy(words.data(), image.Bytes().data(), image.Bytes().size());
    EXPECT_EQ(words, (std::vector<uint16_t>{0x1234, 0x5678, 0x9abc, 0xffff, 0x0000, 0x0001, 0xffff, 0xffff}));
    ASSERT_TRUE(CreateTextureFromFileInMemory(grey.data(), grey.size(), options, &image, &error)) << error;
    words.resize(4);
    // The grey image is one pixel, eight bytes, with 0x8001 copied into all three colours.
    memcpy(words.data(), image.Bytes().data(), 8);
    EXPECT_EQ(words, (std::vector<uint16_t>{0x8001, 0x8001, 0x8001, 0xffff}));
    // by default they become half floats on the device
    ImageInfo info;
    ASSERT_TRUE(GetImageInfoFromFileInMemory(colour.data(), colour.size(), &info, &error));
    EXPECT_EQ(info.format, Format::A16B16G16R16F);
}

TEST(ImageFile, BrokenFilesAreRefusedWithAReason)
{
    const auto png = Encode(MakePattern(8, 8), ImageFileFormat::PNG);
    std::vector<unsigned char> truncated(png.begin(), png.begin() + long(png.size() / 2));
    std::vector<unsigned char> flipped = png;
    // Every third byte from offset 40 onwards is changed, leaving the start of the file intact
    // while its data is damaged.
    for (size_t i = 40; i < flipped.size(); i += 3) flipped[i] ^= 0x5a;
    const std::vector<unsigned char> noise = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // A header that claims 99999 by 99999 pixels with no data after it.
    const std::string hdrHead = "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 99999 +X 99999\n";
    const std::vector<unsigned char> hugeHdr(hdrHead.begin(), hdrHead.end());
    const std::vector<unsigned char>* inputs[] = {&truncated, &flipped, &noise, &hugeHdr};
    for (const auto* input : inputs)
    {
        Image image;
        std::string error;
        EXPECT_FALSE(CreateTextureFromFileInMemory(input->data(), input->size(), TextureLoadOptions(), &image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(image.IsEmpty());
    }
    Image image;
    std::string error;
    EXPECT_FALSE(CreateTextureFromFileInMemory(nullptr, 0, TextureLoadOptions(), &image, &error));
    EXPECT_EQ(error, "empty image file");

    // a JPEG Huffman table of more than 256 codes would overrun the decoder's tables
    auto jpg = Encode(MakePattern(8, 8), ImageFileFormat::JPG);
    size_t dht = 0;
    while (dht + 1 < jpg.size() && !(jpg[dht] == 0xff && jpg[dht + 1] == 0xc4)) dht++;
    ASSERT_LT(dht + 20, jpg.size());
    // Marker 2 bytes, length 2, class and id 1, then 16 counts from dht + 5; dht + 19 and + 20 are
    // lengths 15 and 16, and 200 + 200 = 400 codes.
    jpg[dht + 19] = 200;  // the first table's counts of 15- and 16-bit codes
    jpg[dht + 20] = 200;
    EXPECT_FALSE(CreateTextureFromFileInMemory(jpg.data(), jpg.size(), TextureLoadOptions(), &image, &error));
    EXPECT_EQ(error, "corrupt JPEG: a Huffman table with more than 256 codes");

    // PNM header numbers too large for an int are refused before they are read
    for (const char* header : {"P6 8888888888 1 255\n", "P5\n1 #\n 99999999999 255\n", "P6 1 1 4294967296\n"})
    {
        SCOPED_TRACE(header);
        // Each header holds a number past what an int or, for 4294967296, a 32-bit value can hold;
        // 16 filler bytes follow, and each case has to hit the same limit message.
        std::string ppm = std::string(header) + std::string(16, '\x7f');
        EXPECT_FALSE(CreateTextureFromFileInMemory(ppm.data(), ppm.size(), TextureLoadOptions(), &image, &error));
        EXPECT_EQ(error, "corrupt PNM: a size or maximum beyond 65535");
    }

    // a limit on pixels is checked before decoding
    TextureLoadOptions small;
    // The 8x8 PNG has 64 pixels, one more than allowed.
    small.maxPixels = 63;
    EXPECT_FALSE(CreateTextureFromFileInMemory(png.data(), png.size(), small, &image, &error));
    EXPECT_EQ(error, "image has more pixels than allowed");

    // a 2D file is no cube map
    EXPECT_FALSE(CreateCubeTextureFromFileInMemory(png.data(), png.size(), TextureLoadOptions(), &image, &error));
    EXPECT_EQ(error, "the file holds no cube map");
}

TEST(ImageFile, SavesFilesOfEveryKindTheEngineAsksFor)
{
    const std::string dir = testenv::MakeTempDir("imagesave");
    const Image image = MakePattern(4, 2);
    std::string error;

    // PPM and PFM have fixed text headers; PFM rows run bottom up
    ASSERT_TRUE(SaveTextureToFile(dir + "/a.ppm", ImageFileFormat::PPM, image, &error)) << error;
    const std::string ppm = testenv::ReadFile(dir + "/a.ppm");
    // An 11-byte header, then 4 x 2 pixels of 3 bytes each with no alpha.
    EXPECT_EQ(ppm.substr(0, 11), "P6\n4 2\n255\n");
    EXPECT_EQ(ppm.size(), 11u + 4 * 2 * 3);
    ASSERT_TRUE(SaveTextureToFile(dir + "/a.pfm", ImageFileFormat::PFM, image, &error)) << error;
    const std::string pfm = testenv::ReadFile(dir + "/a.pfm");
    ASSERT_EQ(pfm.substr(0, 12), "PF\n4 2\n-1.0\n");
    float firstRed = 0;
    memcpy(&firstRed, pfm.data() + 12, 4);
    // Rows run bottom up, so the first float is the red of row 1, the last row of this 2-row
    // image, scaled from 0..255 to 0..1.
    EXPECT_FLOAT_EQ(firstRed, float((ArgbAt(image, 0, 0, 0, 1) >> 16) & 255) / 255.0f);

    // a screenshot surface with padded rows
    std::vector<uint8_t> rows(2 * 32, 0xee);
    // Rows are 32 bytes apart but hold 16 bytes of pixels; the padding keeps 0xee, so a save that
    // wrote it would change the pixels read back.
    for (int y = 0; y < 2; y++) memcpy(&rows[size_t(y) * 32], image.Level(0, 0) + y * 16, 16);
    ASSERT_TRUE(SaveSurfaceToFile(dir + "/shot.png", ImageFileFormat::PNG, Format::A8R8G8B8, rows.data(), 4, 2, 32,
                                  &error))
        << error;
    const std::string shot = testenv::ReadFile(dir + "/shot.png");
    Image back;
    TextureLoadOptions one;
    one.mipLevels = 1;
    ASSERT_TRUE(CreateTextureFromFileInMemory(shot.data(), shot.size(), one, &back, &error)) << error;
    // With the padding skipped, the PNG loads back byte for byte equal to the source.
    EXPECT_EQ(back.Bytes(), image.Bytes());

    // a folder that does not exist is a message, not a crash
    EXPECT_FALSE(SaveTextureToFile(dir + "/missing/x.png", ImageFileFormat::PNG, image, &error));
    // Saving into a missing folder returns false with a "cannot create" message.
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;

    // file format values: the nine known ones, anything else JPG
    for (int v = 0; v <= 8; v++) EXPECT_EQ(int(ImageFileFormatFromValue(v)), v);
    // Values past the nine known ones, and negative values, all map to JPG.
    EXPECT_EQ(ImageFileFormatFromValue(9), ImageFileFormat::JPG);
    EXPECT_EQ(ImageFileFormatFromValue(-1), ImageFileFormat::JPG);
}
