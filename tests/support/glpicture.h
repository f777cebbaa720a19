#ifndef TESTS_SUPPORT_GLPICTURE_H
#define TESTS_SUPPORT_GLPICTURE_H
//------------------------------------------------------------------------------
//  Reading the back buffer of a GL test and comparing it with a reference
//  picture made by our own run (tests/.../fixtures/*.png). A missing
//  reference is written from the back buffer and the test fails, so a new
//  picture is always looked at by eye before it is committed.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "gfx2/ntexture2.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace testenv
{
/// the back buffer's pixels as 0x00RRGGBB, row 0 first
inline std::vector<uint32_t> ReadBackBuffer(platform::gfx::Device* device)
{
    platform::gfx::Surface* back = device->GetBackBuffer();
    std::unique_ptr<platform::gfx::Surface> copy;
    EXPECT_EQ(platform::gfx::Result::Ok,
              device->CreateOffscreenPlainSurface(back->Width(), back->Height(), back->GetFormat(),
                                                  platform::gfx::Pool::SystemMem, &copy));
    EXPECT_EQ(platform::gfx::Result::Ok, device->GetRenderTargetData(back, copy.get()));
    std::vector<uint32_t> pixels(size_t(back->Width()) * back->Height());
    for (uint32_t y = 0; y < back->Height(); y++)
    {
        memcpy(&pixels[size_t(y) * back->Width()], copy->MemoryData() + y * copy->Pitch(), back->Width() * 4);
    }
    for (uint32_t& p : pixels)
    {
        p &= 0x00FFFFFFu;
    }
    return pixels;
}

/// true when a colour channel differs by more than the tolerance
inline bool ChannelsDiffer(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
        {
            return true;
        }
    }
    return false;
}

/// Compares a back buffer of width x height pixels with the reference
/// picture at `reference`: at most 1% of the pixels may be off by more than
/// 8 in a channel (llvmpipe's rounding moves edges by a pixel).
inline ::testing::AssertionResult MatchesReference(nD3D9Server* gfx, const std::vector<uint32_t>& pixels, int width,
                                                   int height, const std::string& reference)
{
    const std::string bytes = ReadFile(reference);
    if (bytes.empty())
    {
        if (!gfx->SaveScreenShot(reference.c_str(), nTexture2::PNG))
        {
            return ::testing::AssertionFailure() << "no reference and it could not be written: " << reference;
        }
        return ::testing::AssertionFailure() << "no reference yet: " << reference << " was written, check it by eye";
    }
    platform::d3dx::Image image;
    std::string error;
    platform::d3dx::TextureLoadOptions options;
    options.generateMips = false;
    options.format = platform::d3dx::Format::X8R8G8B8;
    if (!platform::d3dx::LoadImageFromFileInMemory(bytes.data(), bytes.size(), options, &image, &error))
    {
        return ::testing::AssertionFailure() << reference << ": " << error;
    }
    if ((int(image.Width()) != width) || (int(image.Height()) != height) || (pixels.size() != size_t(width) * height))
    {
        return ::testing::AssertionFailure() << reference << " is " << image.Width() << "x" << image.Height()
                                             << ", the picture " << pixels.size() << " pixels";
    }
    int differing = 0;
    for (size_t i = 0; i < pixels.size(); i++)
    {
        uint32_t expected = 0;
        memcpy(&expected, image.Level(0, 0) + i * 4, 4);
        differing += ChannelsDiffer(pixels[i], expected & 0x00FFFFFFu, 8) ? 1 : 0;
    }
    if (differing > width * height / 100)
    {
        return ::testing::AssertionFailure() << differing << " pixels off by more than 8 in a channel against "
                                             << reference;
    }
    return ::testing::AssertionSuccess();
}

/// the same for a square back buffer of `size` pixels
inline ::testing::AssertionResult MatchesReference(nD3D9Server* gfx, const std::vector<uint32_t>& pixels, int size,
                                                   const std::string& reference)
{
    return MatchesReference(gfx, pixels, size, size, reference);
}

/// the back buffer of the gfx server's open display, at the display's size
inline ::testing::AssertionResult MatchesReference(nD3D9Server* gfx, const std::string& reference)
{
    platform::gfx::Device* device = gfx->GetD3DDevice();
    if (!device)
    {
        return ::testing::AssertionFailure() << "no display is open to compare with " << reference;
    }
    const platform::gfx::Surface* back = device->GetBackBuffer();
    return MatchesReference(gfx, ReadBackBuffer(device), int(back->Width()), int(back->Height()), reference);
}
} // namespace testenv

#endif
