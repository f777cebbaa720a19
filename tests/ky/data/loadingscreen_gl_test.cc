//------------------------------------------------------------------------------
//  The loading screen on GL (llvmpipe, one thread), as the program shows it
//  while its first level loads from the project's own data: the title and
//  the progress bar of "gui/progressbar" lit by the user-interface light
//  and seen by the loading screen's camera, the message of the day in red
//  over them. The last frame of the load (the bar full) is compared with a
//  reference picture made by our own run and checked by eye.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "levelapp.h"
#include "support/glpicture.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const int Width = 640;
const int Height = 480;
const char* const Args[] = {"invalid", "-w", "640", "-h", "480"};

class LoadingScreenGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("OSTREL_GFX_DEVICE", "gl", 1);
        setenv("LP_NUM_THREADS", "1", 1);
    }
    void TearDown() override { setenv("OSTREL_GFX_DEVICE", "null", 1); }

    /// the pixel at relative screen coordinates
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        return pixels[size_t(y * Height) * Width + size_t(x * Width)];
    }
};
}

TEST_F(LoadingScreenGL, TheFirstLevelLoadEndsWithTheFullBarAndTheMessageOfTheDay)
{
    levelapp::LevelApp app("stageMenu");
    app.SetProjectDirectory(testenv::SourceDir().c_str());
    app.SetCmdLineArgs(5, Args);
    ASSERT_TRUE(app.Open());
    // nothing is drawn after the load until the main loop runs
    nD3D9Server* gfx = nD3D9Server::Instance();
    const std::vector<uint32_t> pixels = testenv::ReadBackBuffer(gfx->GetD3DDevice());
    const std::string reference = testenv::SourceDir() + "/tests/ky/data/fixtures/loadingscreen.png";
    EXPECT_TRUE(testenv::MatchesReference(gfx, pixels, Width, Height, reference));
    app.Close();
    ASSERT_EQ(size_t(Width) * Height, pixels.size());

    // the bar reaches from 0.125 to 0.875 of the width at 0.77 of the height
    for (float x : {0.13f, 0.5f, 0.87f})
    {
        const uint32_t p = At(pixels, x, 0.77f);
        EXPECT_GT(p & 0xff, 0xc0u) << std::hex << p << " at " << x;
    }
    EXPECT_EQ(0u, At(pixels, 0.5f, 0.95f)) << "below the bar is the clear colour";
    // the message's row holds red letters
    int red = 0;
    for (int x = 0; x < Width; x++)
    {
        const uint32_t p = At(pixels, float(x) / Width, 0.375f);
        red += ((p >> 16) > 0xc0 && (p & 0xffff) < 0x2020) ? 1 : 0;
    }
    EXPECT_GT(red, 20) << "the message of the day is drawn";
}
