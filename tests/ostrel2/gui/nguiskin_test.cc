//------------------------------------------------------------------------------
//  Skins, brushes and brush resources: uv rectangles, texture names,
//  resolution in the current and the other skin, textures that go when a
//  brush is not drawn, duplicate names, sounds and the skin's commands.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "audio3/nsound3.h"
#include "gui/nguilabel.h"
#include "gui/nguiresource.h"

#include <cstdio>

namespace
{
// Formats a rectangle as its four coordinates "x0 y0 x1 y1", each through Num, so a whole
// rectangle can be compared as one string.
std::string RectText(const rectangle& r)
{
    return Num(r.v0.x) + " " + Num(r.v0.y) + " " + Num(r.v1.x) + " " + Num(r.v1.y);
}
}

// Fixture on GuiTest whose only addition builds labels that draw a named brush of the skins under
// test.
class GuiSkinTest : public GuiTest
{
protected:
    // The label goes below the user root window at a fixed rectangle. The brush is handed over by
    // name only, so a name that no skin has shows up at the next Render, not here.
    nGuiLabel* Label(const std::string& name, const char* brush)
    {
        nGuiLabel* label = this->New<nGuiLabel>("nguilabel", "/res/gui/UserRootWindow/" + name,
                                                rectangle(0.1f, 0.1f, 0.2f, 0.2f));
        label->SetDefaultBrush(brush);
        return label;
    }
};

TEST_F(GuiSkinTest, UvRectanglesHaveAHalfTexelInsetAtLeftAndTop)
{
    // Expected uv rectangles, with v running up. For "white", 16 x 16 at (0, 0) of 256 x 256: x0 =
    // 0.5 / 256 = 0.001953125, x1 = 16 / 256 = 0.0625, y0 = 1 - 16 / 256 = 0.9375 and y1 = 1 - 0.5
    // / 256 = 0.998046875. Only the left and top edges move in by half a texel.
    const struct
    {
        const char* brush;
        rectangle uv;
    } cases[] = {
        // 16 x 16 at (0, 0) of 256 x 256
        {"white", rectangle(0.001953125f, 0.9375f, 0.0625f, 0.998046875f)},
        // 32 x 32 at (0, 0) of 128 x 64
        {"other", rectangle(0.5f / 128.0f, 0.5f, 0.25f, 1.0f - 0.5f / 64.0f)},
        // 16 x 16 at (16, 0) of 256 x 256
        {"red", rectangle(16.5f / 256.0f, 0.9375f, 0.125f, 0.998046875f)},
    };
    for (const auto& c : cases)
    {
        // FindBrush gives null for an unknown name, and the assertion ends the case before
        // GetUvRect could be called on it.
        nGuiResource* res = this->userSkin->FindBrush(c.brush);
        ASSERT_NE(nullptr, res) << c.brush;
        const rectangle& uv = res->GetUvRect();
        EXPECT_FLOAT_EQ(c.uv.v0.x, uv.v0.x) << c.brush;
        EXPECT_FLOAT_EQ(c.uv.v0.y, uv.v0.y) << c.brush;
        EXPECT_FLOAT_EQ(c.uv.v1.x, uv.v1.x) << c.brush;
        EXPECT_FLOAT_EQ(c.uv.v1.y, uv.v1.y) << c.brush;
    }
}

TEST_F(GuiSkinTest, ScreenSpaceBrushSizeIsHalfAPixelSmaller)
{
    // The brush is 16 x 16, less half a pixel, on a 1024 x 768 display, so it is 15.5 / 1024 wide
    // and 15.5 / 768 high.
    const vector2 size = this->gui->ComputeScreenSpaceBrushSize("white");
    EXPECT_FLOAT_EQ(15.5f / 1024.0f, size.x);
    EXPECT_FLOAT_EQ(15.5f / 768.0f, size.y);
    float x = 0.0f;
    float y = 0.0f;
    // The script command must print the same two floats. sscanf returning 2 shows that both were
    // there before they are compared.
    ASSERT_EQ(2, sscanf(this->Tcl("/sys/servers/gui.computescreenspacebrushsize white").c_str(), "%f %f", &x, &y));
    EXPECT_FLOAT_EQ(size.x, x);
    EXPECT_FLOAT_EQ(size.y, y);
    // the brush was only borrowed: its texture goes at the end of the
    // first frame that does not draw it
    this->Render();
    this->Render();
    // There is one unload line after two frames, so the texture goes once and the second frame
    // does not unload it again.
    EXPECT_EQ(std::vector<std::string>{"Unload tex:gui_256x256.png"}, GuiLogLines("Unload"));
}

TEST_F(GuiSkinTest, TextureNamesArePrefixTextureAndPostfix)
{
    const struct
    {
        const char* prefix;
        const char* postfix;
        const char* texName;
    } cases[] = {
        {"", "", "gui"},
        {"textures:", "", "textures:gui"},
        {"", ".dds", "gui.dds"},
        {"textures:skin/", ".dds", "textures:skin/gui.dds"},
    };
    // A counter gives each case its own brush name, b0 to b3, because a second brush under a name
    // already in use would be ignored.
    int i = 0;
    for (const auto& c : cases)
    {
        this->Tcl(std::string("/sys/share/rsrc/skins/user.settextureprefix {") + c.prefix + "}");
        this->Tcl(std::string("/sys/share/rsrc/skins/user.settexturepostfix {") + c.postfix + "}");
        const std::string name = "b" + std::to_string(i++);
        // The four numbers after the texture are x, y, width and height in pixels, and the last
        // four are a colour. The absolute rectangle is origin plus size: (1, 2) and (1 + 3, 2 + 4)
        // = (4, 6).
        this->Tcl("/sys/share/rsrc/skins/user.addbrush " + name + " gui 1 2 3 4 1 1 1 1");
        nGuiResource* res = this->userSkin->FindBrush(name.c_str());
        ASSERT_NE(nullptr, res);
        // The name is prefix, texture and postfix joined with nothing between, for example
        // "textures:skin/" + "gui" + ".dds".
        EXPECT_STREQ(c.texName, res->GetTextureName().Get());
        EXPECT_EQ("1 2 4 6", RectText(res->GetAbsoluteRect()));
    }
    // The getters return the last pair set, which is that of the fourth case.
    EXPECT_EQ("textures:skin/", this->Tcl("/sys/share/rsrc/skins/user.gettextureprefix"));
    EXPECT_EQ(".dds", this->Tcl("/sys/share/rsrc/skins/user.gettexturepostfix"));
}

TEST_F(GuiSkinTest, ABrushOnlyTheSystemSkinHasResolvesThere)
{
    // The cursor is set to Custom first, so the last check shows that falling back to the system
    // skin left the cursor as it was.
    this->gfx->SetCursorVisibility(nGfxServer2::Custom);
    this->Label("a", "sysonly");
    this->Render();
    // The label draws from the system skin's texture, while the root window, the current skin and
    // the system GUI flag stay those of the user side.
    EXPECT_EQ((std::vector<std::string>{"DiffMap0 tex:sys_64x64.png"}), GuiLogLines("DiffMap0"));
    EXPECT_EQ(this->UserRoot(), this->gui->GetRootWindowPointer());
    EXPECT_EQ(this->userSkin, this->gui->GetSkin());
    EXPECT_FALSE(this->gui->IsSystemGuiActive());
    EXPECT_EQ(nGfxServer2::Custom, this->gfx->GetCursorVisibility());
}

TEST_F(GuiSkinTest, ABrushNoSkinHasIsFatal)
{
    this->Label("a", "nosuch");
    // The brush is resolved when the label is drawn, so Render raises the fatal error that names
    // the brush.
    EXPECT_OSTREL_FATAL(this->Render(), "nGuiBrush: could not resolve brush 'nosuch'!");
    // also without a skin to fall back to
    this->gui->SetSystemSkin(nullptr);
    EXPECT_OSTREL_FATAL(this->Render(), "nGuiBrush: could not resolve brush 'nosuch'!");
}

TEST_F(GuiSkinTest, AnUndrawnBrushLetsGoOfItsTextureAtTheFramesEnd)
{
    nGuiLabel* other = this->Label("a", "other");
    nGuiLabel* white = this->Label("b", "white");
    // red is not used after this. It only keeps drawing the texture it shares with white, which
    // must then stay loaded.
    nGuiLabel* red = this->Label("c", "red");
    this->Render();
    // Three labels cause two loads, because "white" and "red" share gui_256x256.png and it is
    // loaded once.
    EXPECT_EQ((std::vector<std::string>{"Load tex:other_128x64.png", "Load tex:gui_256x256.png"}),
              GuiLogLines("Load"));
    EXPECT_TRUE(this->userSkin->FindBrush("other")->IsLoaded());

    other->Hide();
    white->Hide();
    // After one frame without them, both hidden brushes report that they are unloaded.
    this->Render();
    EXPECT_FALSE(this->userSkin->FindBrush("other")->IsLoaded());
    EXPECT_FALSE(this->userSkin->FindBrush("white")->IsLoaded());
    // the texture "red" shares stays
    EXPECT_EQ(std::vector<std::string>{"Unload tex:other_128x64.png"}, GuiLogLines("Unload"));

    // When shown again, only the brush's own texture loads. The shared one never left.
    other->Show();
    this->Render();
    EXPECT_EQ(std::vector<std::string>{"Load tex:other_128x64.png"}, GuiLogLines("Load"));
    (void)red;
}

TEST_F(GuiSkinTest, ADuplicateBrushNameKeepsTheFirstUntilTheBrushesBeginAnew)
{
    nGuiLabel* label = this->Label("a", "white");
    this->Render();
    // A second "white" with another texture is added. The skin logs the refusal and the first
    // brush stays, as its texture name shows.
    this->userSkin->AddBrush("white", "tex:other_128x64.png", vector2(0.0f, 0.0f), vector2(8.0f, 8.0f),
                             vector4(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_NE(std::string::npos,
              this->log->text.find("nGuiSkin::AddBrush(): skin 'user' has a brush 'white' already, the new one is "
                                   "ignored\n"));
    EXPECT_STREQ("tex:gui_256x256.png", this->userSkin->FindBrush("white")->GetTextureName().Get());
    // The count is taken before the list is begun anew. It is six, as checked below.
    const int numBrushes = this->userSkin->GetNumBrushes();

    // a fresh list: the name is free, and the label resolves again
    this->Tcl("/sys/share/rsrc/skins/user.beginbrushes");
    // The beginbrushes call just before this emptied the list. Between it and endbrushes this is
    // the only brush, and "white" is a free name again: 1 brush after, against 6 before.
    this->Tcl("/sys/share/rsrc/skins/user.addbrush white tex:other_128x64.png 0 0 8 8 1 1 1 1");
    this->Tcl("/sys/share/rsrc/skins/user.endbrushes");
    EXPECT_EQ(1, this->userSkin->GetNumBrushes());
    EXPECT_EQ(6, numBrushes);
    // The label that drew the old "white" now draws from the new brush's texture, so it resolves
    // its brush again after the list changed.
    this->Render();
    EXPECT_EQ(std::vector<std::string>{"DiffMap0 tex:other_128x64.png"}, GuiLogLines("DiffMap0"));
    (void)label;
}

TEST_F(GuiSkinTest, BrushesStayResolvableWhileTheBrushArrayGrows)
{
    nGuiLabel* label = this->Label("a", "white");
    this->Render();
    // Adds 600 brushes after the label resolved "white", so the brush array grows while the label
    // holds its brush.
    for (int i = 0; i < 600; i++)
    {
        this->userSkin->AddBrush(("extra" + std::to_string(i)).c_str(), "tex:gui_256x256.png", vector2(0.0f, 0.0f),
                                 vector2(1.0f, 1.0f), vector4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    this->Render();
    // The next frame logs the same single Draw line and "white" is still loaded, so the label's
    // brush outlived the growth.
    EXPECT_EQ(std::vector<std::string>{"Draw 6"}, GuiLogLines("Draw"));
    EXPECT_TRUE(this->userSkin->FindBrush("white")->IsLoaded());
    (void)label;
}

TEST_F(GuiSkinTest, ADynamicBrushDrawsARenderTargetOfItsSize)
{
    // A dynamic brush takes a name and a size in pixels instead of a texture and a rectangle.
    this->Tcl("/sys/share/rsrc/skins/user.adddynamicbrush rt 64 32");
    nGuiResource* res = this->userSkin->FindBrush("rt");
    ASSERT_NE(nullptr, res);
    EXPECT_TRUE(res->IsDynamic());
    nTexture2* tex = res->GetTexture();
    ASSERT_NE(nullptr, tex);
    // Its texture is a render target of exactly the size given, 64 x 32, in X8R8G8B8.
    EXPECT_EQ(64, tex->GetWidth());
    EXPECT_EQ(32, tex->GetHeight());
    EXPECT_EQ(nTexture2::X8R8G8B8, tex->GetFormat());
    EXPECT_EQ(0x4b, tex->GetUsage());
}

TEST_F(GuiSkinTest, SkinSoundsAndTheirVolumes)
{
    // Ties the sound name ButtonClick to a file. The getters below look sounds up by that name.
    this->Tcl("/sys/share/rsrc/skins/user.setsound ButtonClick sound:click.wav");
    // the name of a sound the skin has, a null string for any other
    EXPECT_EQ("ButtonClick", this->Tcl("/sys/share/rsrc/skins/user.getsound ButtonClick"));
    // ":null:" is how the command layer prints the null string that GetSoundName returns for an
    // unknown name.
    EXPECT_EQ(":null:", this->Tcl("/sys/share/rsrc/skins/user.getsound NoSuch"));
    EXPECT_STREQ("ButtonClick", this->userSkin->GetSoundName("ButtonClick"));
    EXPECT_EQ(nullptr, this->userSkin->GetSoundName("NoSuch"));
    nSound3* sound = this->userSkin->GetSound("ButtonClick");
    ASSERT_NE(nullptr, sound);
    EXPECT_STREQ("sound:click.wav", sound->GetFilename().Get());
    // Every skin sound gets these settings here: ambient, not streamed, not looped, 5 tracks,
    // priority 10, distances 500 to 5000 and full volume.
    EXPECT_TRUE(sound->GetAmbient());
    EXPECT_FALSE(sound->GetStreaming());
    EXPECT_FALSE(sound->GetLooping());
    EXPECT_EQ(5, sound->GetNumTracks());
    EXPECT_EQ(10, sound->GetPriority());
    EXPECT_EQ(500.0f, sound->GetMinDist());
    EXPECT_EQ(5000.0f, sound->GetMaxDist());
    EXPECT_EQ(1.0f, sound->GetVolume());

    this->Tcl("/sys/share/rsrc/skins/user.setsoundvolume ButtonClick 0.25");
    // A volume set through the command reads back through the command as "0.25".
    EXPECT_EQ("0.25", this->Tcl("/sys/share/rsrc/skins/user.getsoundvolume ButtonClick"));
    // an unknown name is no error
    this->userSkin->SetSoundVolume("NoSuch", 0.5f);
    // For an unknown name the setter does nothing, and the getters give a volume of 0 and a null
    // sound.
    EXPECT_EQ(0.0f, this->userSkin->GetSoundVolume("NoSuch"));
    EXPECT_EQ(nullptr, this->userSkin->GetSound("NoSuch"));
}

TEST_F(GuiSkinTest, ColoursAndFontsThroughTheCommands)
{
    const char* skin = "/sys/share/rsrc/skins/user.";
    // The default grey of 0.8 is a float printed at double precision, hence 0.800000011920929. The
    // 1 prints as "1.0".
    EXPECT_EQ("0.800000011920929 0.800000011920929 0.800000011920929 1.0",
              this->Tcl(std::string(skin) + "getinactivewindowcolor"));
    EXPECT_EQ("GuiDefault", this->Tcl(std::string(skin) + "getwindowfont"));
    EXPECT_EQ("GuiSmall", this->Tcl(std::string(skin) + "getbuttonfont"));
    const char* colours[] = {"activewindowcolor", "inactivewindowcolor", "titletextcolor", "buttontextcolor",
                             "labeltextcolor",    "entrytextcolor",      "textcolor",      "menutextcolor",
                             "windowborder"};
    for (const char* c : colours)
    {
        // 0.25, 0.5 and 0.75 are exact in a float, so each setter's value reads back in its
        // shortest form through the matching getter.
        this->Tcl(std::string(skin) + "set" + c + " 0.25 0.5 0.75 1");
        EXPECT_EQ("0.25 0.5 0.75 1.0", this->Tcl(std::string(skin) + "get" + c)) << c;
    }
    const char* fonts[] = {"windowfont", "buttonfont", "labelfont"};
    for (const char* f : fonts)
    {
        this->Tcl(std::string(skin) + "set" + f + " Hud");
        EXPECT_EQ("Hud", this->Tcl(std::string(skin) + "get" + f)) << f;
    }
}

TEST_F(GuiSkinTest, BrushesWithoutANameTextureOrSizeAreRefusedWithAMessage)
{
    // The brush count before any refused command. Each case must leave it unchanged.
    const int numBrushes = this->userSkin->GetNumBrushes();
    const struct
    {
        const char* command;
        const char* message;
    } cases[] = {
        {"addbrush {} tex:gui 0 0 8 8 1 1 1 1",
         "skin 'user' adds no brush without a name and a texture ('', 'tex:gui')"},
        {"addbrush b {} 0 0 8 8 1 1 1 1", "skin 'user' adds no brush without a name and a texture ('b', '')"},
        {"addbrush :null: tex:gui 0 0 8 8 1 1 1 1", "adds no brush without a name and a texture ('', 'tex:gui')"},
        {"adddynamicbrush {} 8 8", "skin 'user' adds no brush without a name"},
        {"adddynamicbrush rt 0 8", "skin 'user' adds no brush 'rt' of 0 x 8 pixels"},
        {"adddynamicbrush rt 8 -1", "skin 'user' adds no brush 'rt' of 8 x -1 pixels"},
    };
    // The cases are an empty name, an empty texture, ":null:" (which counts as no name, so its
    // message shows ''), and dynamic sizes of zero and below zero. Each must log its message and
    // add no brush.
    for (const auto& c : cases)
    {
        // The log is cleared for each case, so the search finds only the message of the command
        // just run.
        this->log->text.clear();
        this->Tcl(std::string("/sys/share/rsrc/skins/user.") + c.command);
        EXPECT_NE(std::string::npos, this->log->text.find(c.message)) << c.command << ": " << this->log->text;
        EXPECT_EQ(numBrushes, this->userSkin->GetNumBrushes()) << c.command;
    }
}
