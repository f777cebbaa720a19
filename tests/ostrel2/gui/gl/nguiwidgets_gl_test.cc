//------------------------------------------------------------------------------
//  GUI widgets on GL, where the pixels matter: bars filled from the left
//  and, in segments, from the bottom, showing the matching part of their
//  brush over the background brush, a colour label tinting its texture,
//  and a canvas's curves drawn as lines over its brush.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gui/nguibar.h"
#include "gui/nguicanvas.h"
#include "gui/nguicolorlabel.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "script/nscriptserver.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace d3dx = platform::d3dx;

namespace
{
// With a 64-pixel display, a rectangle fraction of 0.0625 is 4 pixels and 0.9375 is 60 pixels.
const int Size = 64;

class GuiWidgetsGLTest : public EngineGLTest
{
protected:
    void SetUp() override
    {
        this->world.SetDisplaySize(Size, Size);
        this->world.Start({nServerTable::Gui});
        const std::string dir = testenv::MakeTempDir("guiwidgetsgl");
        nFileServer2::Instance()->SetAssign("tex", (dir + "/").c_str());
        // quadrants: red, green over blue, white
        this->WriteImage(dir + "/quads.png", 16, 16, [](int x, int y) {
            return (y < 8) ? ((x < 8) ? 0xffff0000u : 0xff00ff00u) : ((x < 8) ? 0xff0000ffu : 0xffffffffu);
        });
        this->WriteImage(dir + "/grey.png", 4, 4, [](int, int) { return 0xff404040u; });
        this->WriteImage(dir + "/white.png", 4, 4, [](int, int) { return 0xffffffffu; });

        nString result;
        this->world.Get<nScriptServer>(nServerTable::Script)
            ->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
        ASSERT_TRUE(this->world.OpenDisplay());
        this->gui = this->world.Get<nGuiServer>(nServerTable::Gui);
        this->gui->SetDisplaySize(Size, Size);
        ASSERT_TRUE(this->gui->Open());
        // "fill" is the quadrant image and "back" the solid 0x404040 grey. The bars use "back" as
        // their disabled brush, and the unfilled parts of the bars read this grey.
        nGuiSkin* skin = this->gui->NewSkin("hud");
        skin->SetTexturePrefix("tex:");
        skin->SetTexturePostfix(".png");
        const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
        skin->AddBrush("fill", "quads", vector2(0.0f, 0.0f), vector2(16.0f, 16.0f), white);
        skin->AddBrush("back", "grey", vector2(0.0f, 0.0f), vector2(4.0f, 4.0f), white);
        this->gui->SetSkin(skin);
    }

    // Calls argb for each pixel, with x and y counted from the top-left corner, and writes the
    // result as an A8R8G8B8 PNG.
    void WriteImage(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& argb)
    {
        d3dx::Image image;
        std::string error;
        ASSERT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, w, h, 1, 1, &error)) << error;
        for (int y = 0; y < h; y++)
        {
            uint32_t* row = reinterpret_cast<uint32_t*>(image.Level(0, 0) + size_t(y) * image.RowPitch(0));
            for (int x = 0; x < w; x++)
            {
                row[x] = argb(x, y);
            }
        }
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::PNG, &bytes, &error)) << error;
        ASSERT_TRUE(testenv::WriteFile(path, std::string(bytes.begin(), bytes.end())));
    }

    template <class T> T* New(const char* className, const char* name, const rectangle& r)
    {
        const std::string path = std::string("/res/gui/UserRootWindow/") + name;
        // The widget is created by path under the user root window, and its rectangle is set only
        // after creation.
        T* w = static_cast<T*>(this->world.Kernel()->New(className, path.c_str()));
        w->SetRect(r);
        return w;
    }

    void Frame()
    {
        nD3D9Server* gfx = this->world.Gfx();
        ASSERT_TRUE(gfx->BeginFrame());
        ASSERT_TRUE(gfx->BeginScene());
        // The clear colour is black, so pixels outside every widget read 0, as the canvas test
        // checks at (2, 2).
        gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
        this->gui->Render();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
    }

    nGuiServer* gui = nullptr;
};
}

TEST_F(GuiWidgetsGLTest, BarsAndAColourLabel)
{
    // the left half of the brush: red over blue
    nGuiBar* across = this->New<nGuiBar>("nguibar", "across", rectangle(0.0625f, 0.0625f, 0.9375f, 0.3125f));
    // The bar spans x 4 to 60 and y 4 to 20. At 0.5 fill its left half, x 4 to 32, shows red in y
    // 4 to 12 and blue in y 12 to 20, and x 50 reads grey.
    across->SetDefaultBrush("fill");
    across->SetDisabledBrush("back");
    across->SetFillState(0.5f);
    // 4 segments at 0.6 fill 2: the bottom half of the brush, blue and white
    nGuiBar* up = this->New<nGuiBar>("nguibar", "up", rectangle(0.0625f, 0.375f, 0.4375f, 0.9375f));
    up->SetDefaultBrush("fill");
    up->SetDisabledBrush("back");
    up->SetFillMode(nGuiBar::BottomToTop);
    up->SetNumSegments(4);
    up->SetFillState(0.6f);
    nGuiColorLabel* swatch =
        this->New<nGuiColorLabel>("nguicolorlabel", "swatch", rectangle(0.5625f, 0.375f, 0.9375f, 0.9375f));
    swatch->SetColor(vector4(1.0f, 0.5f, 0.0f, 1.0f));
    swatch->Show();

    this->Frame();
    const std::vector<uint32_t> pixels = this->Pixels();
    auto at = [&pixels](int x, int y) { return pixels[size_t(y) * Size + size_t(x)]; };
    // spot checks before the whole picture
    EXPECT_EQ(0xff0000u, at(10, 6)) << std::hex << at(10, 6);
    EXPECT_EQ(0x0000ffu, at(10, 17)) << std::hex << at(10, 17);
    EXPECT_EQ(0x404040u, at(50, 10)) << std::hex << at(50, 10);
    EXPECT_EQ(0x404040u, at(10, 30)) << std::hex << at(10, 30);
    EXPECT_EQ(0x0000ffu, at(10, 50)) << std::hex << at(10, 50);
    EXPECT_EQ(0xffffffu, at(25, 50)) << std::hex << at(25, 50);
    // The label spans x 36 to 60 and y 24 to 60. Its colour is checked with a tolerance of 2 per
    // channel.
    EXPECT_FALSE(testenv::ChannelsDiffer(0xff8000u, at(48, 40), 2)) << std::hex << at(48, 40);
    EXPECT_TRUE(this->Matches(testenv::SourceDir() + "/tests/ostrel2/gui/fixtures/barsandswatch.png"));
}

TEST_F(GuiWidgetsGLTest, CanvasCurvesOverItsBrush)
{
    // 4 to 60 pixels across and down
    nGuiCanvas* canvas = this->New<nGuiCanvas>("nguicanvas", "canvas", rectangle(0.0625f, 0.0625f, 0.9375f, 0.9375f));
    canvas->SetDefaultBrush("back");
    // a red diagonal, a green line across the middle, a blue square
    canvas->BeginCurve(1.0f, 0.0f, 0.0f, 1.0f);
    // The second argument is an offset from the start, as the square shows: each edge begins where
    // the previous one ended, (0.25, 0.25) + (0.5, 0) reaching (0.75, 0.25).
    canvas->AddLine(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f));
    canvas->EndCurve();
    canvas->BeginCurve(0.0f, 1.0f, 0.0f, 1.0f);
    // The line lies at y 4 + 0.625 * 56 = 39, which the check at (8, 39) reads.
    canvas->AddLine(vector2(0.0f, 0.625f), vector2(1.0f, 0.0f));
    canvas->EndCurve();
    canvas->BeginCurve(0.0f, 0.0f, 1.0f, 1.0f);
    // The square's edges are at 4 + 0.25 * 56 = 18 and 4 + 0.75 * 56 = 46 pixels. The checks at
    // (40, 18) and (18, 30) hit its top and left edges.
    canvas->AddLine(vector2(0.25f, 0.25f), vector2(0.5f, 0.0f));
    canvas->AddLine(vector2(0.75f, 0.25f), vector2(0.0f, 0.5f));
    canvas->AddLine(vector2(0.75f, 0.75f), vector2(-0.5f, 0.0f));
    canvas->AddLine(vector2(0.25f, 0.75f), vector2(0.0f, -0.5f));
    canvas->EndCurve();

    this->Frame();
    const std::vector<uint32_t> pixels = this->Pixels();
    auto at = [&pixels](int x, int y) { return pixels[size_t(y) * Size + size_t(x)]; };
    // outside the canvas, its brush, and each curve
    EXPECT_EQ(0x000000u, at(2, 2)) << std::hex << at(2, 2);
    EXPECT_EQ(0x404040u, at(50, 10)) << std::hex << at(50, 10);
    EXPECT_EQ(0xff0000u, at(10, 10)) << std::hex << at(10, 10);
    EXPECT_EQ(0x00ff00u, at(8, 39)) << std::hex << at(8, 39);
    EXPECT_EQ(0x0000ffu, at(40, 18)) << std::hex << at(40, 18);
    EXPECT_EQ(0x0000ffu, at(18, 30)) << std::hex << at(18, 30);
    EXPECT_TRUE(this->Matches(testenv::SourceDir() + "/tests/ostrel2/gui/fixtures/canvascurves.png"));
}
