#ifndef TESTS_PLATFORM_GFXD3DX_IMAGEFIXTURES_H
#define TESTS_PLATFORM_GFXD3DX_IMAGEFIXTURES_H
//------------------------------------------------------------------------------
//  Small images built in code for the image service tests.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gfxd3dxtest
{
using namespace platform::d3dx;

/// A one-level A8R8G8B8 image from 0xAARRGGBB words, row by row.
inline Image MakeArgbImage(int w, int h, const std::vector<uint32_t>& argb)
{
    Image image;
    std::string error;
    EXPECT_TRUE(image.Create(ResourceType::Texture, Format::A8R8G8B8, w, h, 1, 1, &error)) << error;
    for (size_t i = 0; i < argb.size() && i < size_t(w) * size_t(h); i++)
    {
        uint8_t* p = image.Level(0, 0) + i * 4;
        p[0] = uint8_t(argb[i]);
        p[1] = uint8_t(argb[i] >> 8);
        p[2] = uint8_t(argb[i] >> 16);
        p[3] = uint8_t(argb[i] >> 24);
    }
    return image;
}

/// A pattern image with distinct colours and alpha per pixel.
inline Image MakePattern(int w, int h)
{
    std::vector<uint32_t> argb;
    for (int y = 0; y < h; y++)
    {
        for (int x = 0; x < w; x++)
        {
            argb.push_back(MakeArgb(uint32_t(255 - 9 * (x + y)), uint32_t(x * 40), uint32_t(y * 40),
                                    uint32_t(100 + x * 10 + y * 3)));
        }
    }
    return MakeArgbImage(w, h, argb);
}

/// The 0xAARRGGBB word of an A8R8G8B8 pixel.
inline uint32_t ArgbAt(const Image& image, int face, int level, int x, int y)
{
    const uint8_t* p = image.Level(face, level) + (size_t(y) * size_t(image.LevelWidth(level)) + size_t(x)) * 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

/// Fills every byte of an image with a pattern that differs per face and level.
inline void FillBytes(Image& image)
{
    for (size_t i = 0; i < image.Bytes().size(); i++)
    {
        image.Bytes()[i] = uint8_t(i * 7 + 3);
    }
}
}
#endif
