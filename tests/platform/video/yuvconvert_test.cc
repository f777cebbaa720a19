#include "platform/video/yuvconvert.h"

#include <gtest/gtest.h>

#include <vector>

using platform::video::ConvertYuvToBgra;
using platform::video::YuvPlanes;
using platform::video::YuvToBgr;

TEST(YuvConvert, VideoRangeColoursBecomeTheirBgrValues)
{
    struct Case
    {
        int y, u, v;
        int b, g, r;
    };
    // the primaries in video range, the range's ends and values that clamp
    const Case cases[] = {
        {16, 128, 128, 0, 0, 0},        // black
        {235, 128, 128, 255, 255, 255}, // white
        {128, 128, 128, 130, 130, 130}, // grey
        {81, 90, 240, 0, 0, 255},       // red
        {145, 54, 34, 1, 255, 0},       // green
        {41, 240, 110, 255, 0, 0},      // blue
        {255, 255, 255, 255, 125, 255}, // above the range: red and blue clamp
        {0, 0, 0, 0, 135, 0},           // below it: red and blue clamp at 0
    };
    for (const Case& c : cases)
    {
        uint8_t bgr[3];
        YuvToBgr(c.y, c.u, c.v, bgr);
        EXPECT_EQ(c.b, bgr[0]) << c.y << " " << c.u << " " << c.v;
        EXPECT_EQ(c.g, bgr[1]) << c.y << " " << c.u << " " << c.v;
        EXPECT_EQ(c.r, bgr[2]) << c.y << " " << c.u << " " << c.v;
    }
}

TEST(YuvConvert, PlanesAreConvertedRowByRowWithTheirChromaSamples)
{
    // a 4 x 4 picture in planes wider than it; chroma 2 x 2 (4:2:0), each
    // sample a different colour
    const int yStride = 6;
    const int uvStride = 3;
    std::vector<uint8_t> y(size_t(yStride * 4), 128);
    std::vector<uint8_t> u = {54, 90, 0, 240, 128, 0};
    std::vector<uint8_t> v = {34, 240, 0, 110, 128, 0};
    YuvPlanes planes;
    planes.y = y.data();
    planes.yStride = yStride;
    planes.u = u.data();
    planes.v = v.data();
    planes.uvStride = uvStride;

    const int pitch = 4 * 4 + 8;
    std::vector<uint8_t> out(size_t(pitch * 4), 0x77);
    ConvertYuvToBgra(planes, 4, 4, out.data(), pitch);
    auto expect = [&](int x, int yy, int cu, int cv) {
        uint8_t bgr[3];
        YuvToBgr(128, cu, cv, bgr);
        const uint8_t* px = &out[size_t(yy * pitch + x * 4)];
        EXPECT_EQ(bgr[0], px[0]) << x << "," << yy;
        EXPECT_EQ(bgr[1], px[1]) << x << "," << yy;
        EXPECT_EQ(bgr[2], px[2]) << x << "," << yy;
        EXPECT_EQ(255, px[3]) << "every pixel is opaque";
    };
    expect(0, 0, 54, 34);
    expect(1, 1, 54, 34);
    expect(3, 0, 90, 240);
    expect(0, 3, 240, 110);
    expect(3, 3, 128, 128);
    // nothing past the picture's row
    EXPECT_EQ(0x77, out[size_t(16)]);

    // 4:4:4: every pixel its own chroma sample
    std::vector<uint8_t> u4(size_t(yStride * 4), 128);
    std::vector<uint8_t> v4(size_t(yStride * 4), 128);
    u4[size_t(1 * yStride + 1)] = 240;
    v4[size_t(1 * yStride + 1)] = 110;
    planes.u = u4.data();
    planes.v = v4.data();
    planes.uvStride = yStride;
    planes.chromaShiftX = 0;
    planes.chromaShiftY = 0;
    ConvertYuvToBgra(planes, 4, 4, out.data(), pitch);
    expect(1, 1, 240, 110);
    expect(0, 0, 128, 128);
    expect(1, 0, 128, 128);
}
