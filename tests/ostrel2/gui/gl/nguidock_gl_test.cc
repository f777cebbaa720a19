//------------------------------------------------------------------------------
//  The system GUI on GL: the dock's twelve buttons at the top centre, and
//  the shell and the graphics browser its first and third buttons opened,
//  side by side, drawn with a skin of plain coloured brushes.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gui/nguibutton.h"
#include "gui/nguicategorybrowser.h"
#include "gui/nguidirlister.h"
#include "gui/nguidockwindow.h"
#include "gui/nguigraphicsbrowserwindow.h"
#include "gui/nguiserver.h"
#include "gui/nguiskin.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "script/nscriptserver.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace d3dx = platform::d3dx;

namespace
{
// The display and the GUI are both set to these sizes, and the test's pixel lookup indexes rows by
// Width, so the read-back buffer must be Width x Height.
const int Width = 512;
const int Height = 384;
/// the skin's texture: the dock's icons in the top rows, plain tiles below
const int Atlas = 256;

/// a 0xAARRGGBB colour at a fraction of its brightness
uint32_t Shade(uint32_t argb, float f)
{
    // Each colour channel is scaled and truncated, and alpha is forced opaque. For example,
    // 0xff283c78 at 0.8 gives r 40 to 32, g 60 to 48 and b 120 to 96, which is 0xff203060. The
    // callers here pass 0.4 and 0.8, so no channel can pass 255 and spill into its neighbour.
    const uint32_t r = uint32_t(float((argb >> 16) & 0xff) * f);
    const uint32_t g = uint32_t(float((argb >> 8) & 0xff) * f);
    const uint32_t b = uint32_t(float(argb & 0xff) * f);
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

/// the dock's icons: a coloured tile with a dark frame and, for the button
/// at index i, i + 1 white dots in a row
uint32_t Icon(int i, int x, int y)
{
    // One base colour per dock button, indexed by the button index i, so i must be below
    // NumButtons.
    static const uint32_t colors[nGuiDockWindow::NumButtons] = {
        0xff3060c0u, 0xff30a060u, 0xffc08030u, 0xffa040a0u, 0xff40a0a0u, 0xffa0a030u,
        0xff6060a0u, 0xffc05050u, 0xff808080u, 0xff50a0d0u, 0xff70b040u, 0xffd03030u,
    };
    // The outer 2 texels of the 32 x 32 cell (0 to 1 and 30 to 31 on either axis) form the frame,
    // drawn at 0.4 brightness.
    if ((x < 2) || (y < 2) || (x > 29) || (y > 29))
    {
        return Shade(colors[i], 0.4f);
    }
    // Up to six dots share one row at y 14 to 16. With more dots, six go in a row at y 10 to 12
    // and the rest in a row at y 18 to 20.
    const int dots = i + 1;
    const int row = (dots <= 6) ? 14 : ((y < 16) ? 10 : 18);
    const int inRow = (dots <= 6) ? dots : ((y < 16) ? 6 : dots - 6);
    // The dots sit on a 4-texel pitch, each 3 texels wide, and the row is centred on x 16. For i =
    // 2 there are 3 dots, dx = x - 10, and white falls at x 10 to 12, 14 to 16 and 18 to 20.
    const int dx = x - (16 - inRow * 2);
    if ((y >= row) && (y < row + 3) && (dx >= 0) && (dx < inRow * 4) && ((dx % 4) < 3))
    {
        return 0xffffffffu;
    }
    return colors[i];
}

/// the dock's brushes: "<name>_n", "_p" and "_h", one icon each
const char* const iconNames[nGuiDockWindow::NumButtons] = {"console",     "texbrowser", "gfxbrowser", "hardpoint",
                                                           "contrwindow", "dbgwindow",  "syswindow",  "disp",
                                                           "hidegui",     "charwindow", "savewindow", "quit"};

/// the plain tiles below the icons, each as large as the brushes cut from
/// it and drawn 2 pixels larger all round, so that filtering at a brush's
/// edge reads the tile's own colour
struct Tile
{
    // The name that NewSkin matches brushes against. It must be unique in the table, or a brush
    // would be added once per match.
    const char* name;
    // The tile's own rectangle in atlas texels, without the 2-texel padding that WriteAtlas paints
    // around it.
    int x, y, w, h;
    uint32_t color;
};
// All tiles lie below y 64, clear of the two icon rows. Where padded areas meet, the later entry
// wins, because WriteAtlas paints the tiles in this order.
const Tile tiles[] = {
    {"window", 4, 68, 16, 16, 0xffb8b8c0u},           {"titlebar", 24, 68, 96, 18, 0xff283c78u},
    {"close", 124, 68, 12, 12, 0xffc03030u},          {"size", 140, 68, 12, 12, 0xff606070u},
    {"arrow", 156, 68, 12, 12, 0xff8888a0u},          {"knob", 172, 68, 12, 12, 0xff5a6a9au},
    {"slider_bg", 188, 68, 12, 12, 0xffccccd4u},      {"list_background", 204, 68, 16, 16, 0xfff4f4f4u},
    {"list_selection", 224, 68, 16, 16, 0xff90b8f0u}, {"button_n", 4, 96, 72, 20, 0xffd8d8e0u},
    {"button_h", 80, 96, 72, 20, 0xffe8e8f0u},
};

// A fixture that renders on a real GL device. SetUp writes the atlas and a small object library,
// opens the display and the GUI, and installs the plain skin. Frame advances one clock tick and
// draws a full frame.
class GuiDockGLTest : public EngineGLTest
{
protected:
    void SetUp() override
    {
        this->world.SetDisplaySize(Width, Height);
        this->world.Start({nServerTable::Gui});
        // The "tex:" assign points at this folder, so the skin's texture "skin", with its prefix
        // and postfix, resolves to the skin.png written just below.
        const std::string dir = testenv::MakeTempDir("guidockgl");
        nFileServer2* files = nFileServer2::Instance();
        files->SetAssign("tex", (dir + "/").c_str());
        this->WriteAtlas(dir + "/skin.png");
        // the object library the browser shows
        const std::string lib = dir + "/proj/export/gfxlib/";
        // Six one-line library files spread over three category folders under proj:export/gfxlib/.
        // The "proj:" assign is set only after they are written.
        for (const char* f : {"characters/pilot.o2", "ships/cruiser.o2", "ships/fighter.o2", "ships/freighter.o2",
                              "stations/dock.o2", "stations/outpost.o2"})
        {
            ASSERT_TRUE(testenv::WriteFile(lib + f, "# ---\n"));
        }
        files->SetAssign("proj", (dir + "/proj/").c_str());

        nString result;
        this->world.Get<nScriptServer>(nServerTable::Script)
            ->Run("proc OnGuiServerOpen {} {}\nproc OnGuiServerClose {} {}", result);
        ASSERT_TRUE(this->world.OpenDisplay());
        // Time is stopped and pinned to the fixture clock, so the only time that passes is each
        // Frame's 1.0 step. This keeps the windows' fade-in the same on every run.
        this->world.Kernel()->GetTimeServer()->StopTime();
        this->world.Kernel()->GetTimeServer()->SetTime(this->clock);
        this->gui = this->world.Get<nGuiServer>(nServerTable::Gui);
        this->gui->SetDisplaySize(Width, Height);
        ASSERT_TRUE(this->gui->Open());
        // The skin is installed only after Open has succeeded.
        this->gui->SetSkin(this->NewSkin());
    }

    // Builds a 256 x 256 opaque-black image, then paints the icons into the top two 32-texel rows
    // and the padded tiles over them, and saves it as PNG.
    void WriteAtlas(const std::string& path)
    {
        d3dx::Image image;
        std::string error;
        ASSERT_TRUE(image.Create(d3dx::ResourceType::Texture, d3dx::Format::A8R8G8B8, Atlas, Atlas, 1, 1, &error))
            << error;
        for (int y = 0; y < Atlas; y++)
        {
            // Rows are addressed through the level's row pitch rather than Atlas * 4, because a
            // pitched image may pad its rows.
            uint32_t* row = reinterpret_cast<uint32_t*>(image.Level(0, 0) + size_t(y) * image.RowPitch(0));
            for (int x = 0; x < Atlas; x++)
            {
                row[x] = 0xff000000u;
                // The cell index counts 8 cells per row. For x = 70 and y = 40 it is 1 * 8 + 2 =
                // 10. The y < 64 and NumButtons checks leave cells 12 to 15 of the second row
                // black.
                const int icon = (y / 32) * 8 + x / 32;
                if ((y < 64) && (icon < nGuiDockWindow::NumButtons))
                {
                    row[x] = Icon(icon, x % 32, y % 32);
                }
                for (const Tile& t : tiles)
                {
                    // The test covers 2 texels beyond the tile on each side, matching the padding
                    // that the tiles comment describes.
                    if ((x >= t.x - 2) && (x < t.x + t.w + 2) && (y >= t.y - 2) && (y < t.y + t.h + 2))
                    {
                        row[x] = t.color;
                    }
                }
            }
        }
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(d3dx::SaveTextureToFileInMemory(image, d3dx::ImageFileFormat::PNG, &bytes, &error)) << error;
        ASSERT_TRUE(testenv::WriteFile(path, std::string(bytes.begin(), bytes.end())));
    }

    nGuiSkin* NewSkin()
    {
        // The three state brushes of an icon share one cell, placed with the same (i % 8, i / 8)
        // cell arithmetic that WriteAtlas uses, so the pressed, highlighted and normal icons look
        // alike.
        nGuiSkin* skin = this->gui->NewSkin("system");
        skin->SetTexturePrefix("tex:");
        skin->SetTexturePostfix(".png");
        const vector4 white(1.0f, 1.0f, 1.0f, 1.0f);
        for (int i = 0; i < nGuiDockWindow::NumButtons; i++)
        {
            const vector2 at(float((i % 8) * 32), float((i / 8) * 32));
            for (const char* state : {"_n", "_p", "_h"})
            {
                skin->AddBrush((std::string(iconNames[i]) + state).c_str(), "skin", at, vector2(32.0f, 32.0f), white);
            }
        }
        // This maps each skin brush to the tile it is cut from. button_p reuses the button_h tile,
        // and all arrow, knob, close and size states share one tile each.
        const struct
        {
            const char* brush;
            const char* tile;
        } brushes[] = {
            {"window", "window"},
            {"titlebar", "titlebar"},
            {"close_n", "close"},
            {"close_p", "close"},
            {"close_h", "close"},
            {"size_n", "size"},
            {"size_p", "size"},
            {"size_h", "size"},
            {"button_n", "button_n"},
            {"button_p", "button_h"},
            {"button_h", "button_h"},
            {"list_background", "list_background"},
            {"list_selection", "list_selection"},
            {"arrowup_n", "arrow"},
            {"arrowup_p", "arrow"},
            {"arrowup_h", "arrow"},
            {"arrowdown_n", "arrow"},
            {"arrowdown_p", "arrow"},
            {"arrowdown_h", "arrow"},
            {"sliderknobvert_n", "knob"},
            {"sliderknobvert_p", "knob"},
            {"sliderknobvert_h", "knob"},
            {"slidervert_bg", "slider_bg"},
        };
        // Brushes are found by name in the tiles table. A brush whose tile name is missing from
        // the table is simply not added.
        for (const auto& b : brushes)
        {
            for (const Tile& t : tiles)
            {
                if (0 == strcmp(t.name, b.tile))
                {
                    // The brush takes the tile's unpadded rectangle, so the padding stays outside
                    // every brush.
                    skin->AddBrush(b.brush, "skin", vector2(float(t.x), float(t.y)), vector2(float(t.w), float(t.h)),
                                   white);
                }
            }
        }
        skin->SetWindowBorder(vector4(0.006f, 0.006f, 0.006f, 0.006f));
        skin->SetTitleTextColor(vector4(1.0f, 1.0f, 1.0f, 1.0f));
        skin->SetButtonTextColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        skin->SetTextColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        skin->SetLabelTextColor(vector4(0.0f, 0.0f, 0.0f, 1.0f));
        return skin;
    }

    void Frame()
    {
        // the windows fade in on the kernel's clock
        this->clock += 1.0;
        this->world.Kernel()->GetTimeServer()->SetTime(this->clock);
        // The kernel clock and the GUI time move together. Trigger runs before Render, so each
        // drawn frame reflects the new time.
        this->gui->SetTime(this->clock);
        this->gui->Trigger();
        nD3D9Server* gfx = this->world.Gfx();
        ASSERT_TRUE(gfx->BeginFrame());
        ASSERT_TRUE(gfx->BeginScene());
        // The clear colour marks every pixel that no window covers.
        gfx->Clear(nGfxServer2::AllBuffers, 0.1f, 0.12f, 0.16f, 1.0f, 1.0f, 0);
        this->gui->Render();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
    }

    nGuiServer* gui = nullptr;
    // Starts at 10 and grows by 1 with each Frame.
    double clock = 10.0;
};
}

TEST_F(GuiDockGLTest, TheDockWithTheShellAndTheGraphicsBrowserOpen)
{
    nGuiDockWindow* dock = static_cast<nGuiDockWindow*>(this->gui->NewWindow("nguidockwindow", true));
    ASSERT_NE(nullptr, dock);
    // the buttons' releases, as the GUI posts them
    this->gui->PutEvent(nGuiEvent(dock->GetButton(0), nGuiEvent::ButtonUp));
    // The windows are looked up right after these calls, with no Frame in between, so the test
    // relies on PutEvent handling each button release at once.
    this->gui->PutEvent(nGuiEvent(dock->GetButton(2), nGuiEvent::ButtonUp));
    nGuiWindow* shell = this->gui->FindWindowByClass("nguiconsolewindow", nullptr);
    nGuiWindow* browser = this->gui->FindWindowByClass("nguigraphicsbrowserwindow", nullptr);
    ASSERT_NE(nullptr, shell);
    ASSERT_NE(nullptr, browser);
    // The two windows sit side by side, each 0.47 wide with a gap from 0.49 to 0.51. Starting at y
    // 0.12 keeps them below the dock at the top.
    shell->SetRect(rectangle(0.02f, 0.12f, 0.49f, 0.96f));
    browser->SetRect(rectangle(0.51f, 0.12f, 0.98f, 0.96f));
    // the shell shows the newest log lines: these
    for (int i = 1; i <= 24; i++)
    {
        n_log_print("line %d of the shell\n", i);
    }
    nGuiCategoryBrowser* catBrowser = static_cast<nGuiGraphicsBrowserWindow*>(browser)->GetCategoryBrowser();
    // Selects the second category line and refreshes the file lister from it. One frame passes
    // before the file selection, and two more let the state settle before the read-back.
    catBrowser->GetCategoryLister()->SetSelectionIndex(1);
    catBrowser->UpdateFileLister();
    this->Frame();
    catBrowser->GetFileLister()->SetSelectionIndex(1);
    this->Frame();
    this->Frame();

    // spot checks before the whole picture: the dock's first icon and the
    // shell's title bar, dimmed by the skin's inactive colour (0.8) as the
    // browser is the topmost window, and the browser's selected category
    const std::vector<uint32_t> pixels = this->Pixels();
    auto at = [&pixels](const rectangle& r, float fx, float fy) {
        // The fractions are interpolated across the rectangle and truncated to a pixel. For x 0.02
        // to 0.49 at fx 0.1, the result is 0.067 * 512 = 34.3, so pixel 34.
        const int x = int((r.v0.x + fx * (r.v1.x - r.v0.x)) * float(Width));
        const int y = int((r.v0.y + fy * (r.v1.y - r.v0.y)) * float(Height));
        return pixels[size_t(y) * Width + size_t(x)];
    };
    // At 0.2 across and down, the pixel is near texel 6 of the 32-texel icon. That lies inside its
    // 2-texel frame and clear of button 0's single dot at texels 14 to 16, so it reads the plain
    // icon colour.
    const uint32_t iconPixel = at(dock->GetButton(0)->GetScreenSpaceRect(), 0.2f, 0.2f);
    // Alpha is masked off the expected colour, and each channel may differ by up to 8. The
    // expected colour is the icon colour at 0.8.
    EXPECT_FALSE(testenv::ChannelsDiffer(Shade(0xff3060c0u, 0.8f) & 0xffffffu, iconPixel, 8)) << std::hex << iconPixel;
    const uint32_t titlePixel = at(shell->GetScreenSpaceRect(), 0.1f, 0.01f);
    // The expected colour is the titlebar tile at 0.8, which is 0x203060 as traced in Shade.
    EXPECT_FALSE(testenv::ChannelsDiffer(Shade(0xff283c78u, 0.8f) & 0xffffffu, titlePixel, 8))
        << std::hex << titlePixel;
    nGuiDirLister* categories = catBrowser->GetCategoryLister();
    const rectangle line = categories->GetScreenSpaceRect();
    // 1.5 line heights, taken as a fraction of the lister's height, is the middle of the second
    // line, where index 1 is selected. x at 0.9 stays clear of the line's text. The selection
    // colour is compared undimmed.
    const float lineY = 1.5f * categories->GetLineHeight() / (line.v1.y - line.v0.y);
    const uint32_t selected = at(line, 0.9f, lineY);
    EXPECT_FALSE(testenv::ChannelsDiffer(0x90b8f0u, selected, 8)) << std::hex << selected;
    const vector2 icon = this->gui->ComputeScreenSpaceBrushSize("console_n");
    // The dock's right edge lies six icon widths right of the centre at 0.5, and its bottom edge
    // is one icon height down.
    EXPECT_NEAR(0.5f + 6.0f * icon.x, dock->GetRect().v1.x, 1e-5f);
    EXPECT_NEAR(icon.y, dock->GetRect().v1.y, 1e-5f);
    EXPECT_TRUE(testenv::MatchesReference(this->world.Gfx(), pixels, Width, Height,
                                          testenv::SourceDir() + "/tests/ostrel2/gui/gl/dockshellbrowser.png"));
}
