/*
 * Checks, on a headless display, that the first screenshot after opening is all black and that a
 * clear with fractional colour components is saved with each component truncated rather than
 * rounded. Each screenshot is written as a PNG into a temp directory and read back through the
 * d3dx image loader as one RGB value per pixel, row 0 first.
 */
#include "d3d9test.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"

#include <cstring>

namespace
{
/// the RGB of every pixel of a PNG file, row 0 first
std::vector<uint32_t> ReadPngPixels(const std::string& file, int* width, int* height)
{
    const std::string data = testenv::ReadFile(file);
    platform::d3dx::Image image;
    std::string error;
    platform::d3dx::TextureLoadOptions options;
    options.generateMips = false;
    // Forcing A8R8G8B8 makes every pixel four bytes, which the loop below relies on when it reads
    // 4 bytes at row + 4 * x.
    options.format = platform::d3dx::Format::A8R8G8B8;
    EXPECT_TRUE(platform::d3dx::LoadImageFromFileInMemory(data.data(), data.size(), options, &image, &error))
        << file << ": " << error;
    *width = image.Width();
    *height = image.Height();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.Height(); y++)
    {
        // Rows are stepped by RowPitch rather than Width() * 4, so any padding at the end of a row
        // is skipped.
        const unsigned char* row = image.Level(0, 0) + size_t(y) * image.RowPitch(0);
        for (int x = 0; x < image.Width(); x++)
        {
            uint32_t p = 0;
            memcpy(&p, row + 4 * x, 4);
            // The mask drops the alpha byte, so the comparisons only see red, green and blue.
            pixels.push_back(p & 0x00FFFFFFu);
        }
    }
    return pixels;
}
}

TEST_F(D3D9GLTest, FirstFrameIsBlackAndAClearIsSavedWithTruncatedComponents)
{
    this->gfx->SetDisplayMode(Mode(nDisplayMode2::Windowed, 64, 64));
    ASSERT_TRUE(this->gfx->OpenDisplay());
    ASSERT_NE(this->gfx->GetD3DDevice(), nullptr);
    EXPECT_TRUE(this->gfx->GetWindowHandler().GetWindow()->IsHeadless());
    // The log must say there is no display, which confirms the headless path was taken.
    EXPECT_NE(this->log->text.find("no display"), std::string::npos) << this->log->text;

    const std::string dir = testenv::MakeTempDir("glshot");
    int w = 0;
    int h = 0;
    ASSERT_TRUE(this->gfx->SaveScreenShot((dir + "/first.png").c_str(), nTexture2::PNG));
    std::vector<uint32_t> first = ReadPngPixels(dir + "/first.png", &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    for (size_t i = 0; i < first.size(); i++)
    {
        ASSERT_EQ(first[i], 0u) << "pixel " << i;
    }

    this->ClearFrame(0.25f, 0.5f, 0.75f);
    ASSERT_TRUE(this->gfx->SaveScreenShot((dir + "/clear.png").c_str(), nTexture2::PNG));
    std::vector<uint32_t> cleared = ReadPngPixels(dir + "/clear.png", &w, &h);
    ASSERT_EQ(cleared.size(), 64u * 64u);
    // 0.25 * 255 = 63.75, 0.5 * 255 = 127.5, 0.75 * 255 = 191.25: truncated
    for (size_t i = 0; i < cleared.size(); i++)
    {
        // 0x3F, 0x7F and 0xBF are 63, 127 and 191; rounding would have given 0x40 and 0x80 for the
        // first two.
        ASSERT_EQ(cleared[i], 0x003F7FBFu) << "pixel " << i;
    }
    this->gfx->CloseDisplay();
}
