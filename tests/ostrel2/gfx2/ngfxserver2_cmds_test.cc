/*
 * Drives the gfx server through its script command interface with cmdcall::Call, which returns a
 * command's output as a string, and checks each command against the server's own getters. The
 * tests cover the display mode round trip, unknown type names falling back to fullscreen,
 * out-of-range sizes being rejected with a printed message, and the scissor, gamma, screenshot and
 * cursor commands. A last test shows that a bare base-class server refuses device work.
 */
#include "gfxtest.h"
#include "file/nfileserver2.h"
#include "support/cmdcall.h"

using cmdcall::Call;

TEST_F(GfxTest, DisplayModeCommandsRoundTrip)
{
    // The arguments are title, type, x, y, width, height and dialog box mode; a successful
    // setdisplaymode prints nothing.
    EXPECT_EQ("", Call(gfx, "setdisplaymode", {"Kryvane", "windowed", "10", "-20", "1024", "768", "true"}));
    EXPECT_EQ("Kryvane windowed 10 -20 1024 768 true", Call(gfx, "getdisplaymode"));
    EXPECT_TRUE(gfx->GetDisplayMode().GetDialogBoxMode());
    // The icon is not among the setdisplaymode arguments, so it keeps its default "Icon".
    EXPECT_STREQ("Icon", gfx->GetDisplayMode().GetIcon().Get());

    // any name but the three known ones means full screen
    for (const char* name : {"fullscreen", "Windowed", "fulscreen"})
    {
        // Type names match case-sensitively, so "Windowed" and the misspelt "fulscreen" both land
        // on fullscreen, just as "fullscreen" itself does.
        Call(gfx, "setdisplaymode", {"t", name, "0", "0", "800", "600", "false"});
        EXPECT_EQ("t fullscreen 0 0 800 600 false", Call(gfx, "getdisplaymode")) << name;
    }

    // the icon changes alone
    nDisplayMode2 multiSampled = gfx->GetDisplayMode();
    multiSampled.SetMultiSampleType(4);
    // The multisample type is set through the C++ API so the next steps can show that seticon
    // leaves it alone.
    gfx->SetDisplayMode(multiSampled);
    Call(gfx, "seticon", {"Ship"});
    EXPECT_STREQ("Ship", gfx->GetDisplayMode().GetIcon().Get());
    EXPECT_EQ(4, gfx->GetDisplayMode().GetMultiSampleType());
    // The printed mode has no icon or multisample field, so it is unchanged after seticon.
    EXPECT_EQ("t fullscreen 0 0 800 600 false", Call(gfx, "getdisplaymode"));

    // sizes the mode cannot hold leave it as it is
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"x", "windowed", "0", "0", "0", "600", "false"},
             {"x", "windowed", "0", "0", "800", "70000", "false"},
             {"x", "windowed", "40000", "0", "800", "600", "false"}})
    {
        // The rejection is only printed, so stdout is captured. Each row breaks one field: width
        // 0, height 70000 or x 40000. After each one the previous mode must still be in place.
        testing::internal::CaptureStdout();
        Call(gfx, "setdisplaymode", bad);
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("setdisplaymode: invalid"));
        EXPECT_EQ("t fullscreen 0 0 800 600 false", Call(gfx, "getdisplaymode"));
    }
}

TEST_F(GfxTest, StateCommands)
{
    // the null device can do everything
    EXPECT_EQ("dx9flt", Call(gfx, "getfeatureset"));
    // The command prints the boolean result of opening the display.
    EXPECT_EQ("true", Call(gfx, "opendisplay"));
    EXPECT_TRUE(gfx->IsDisplayOpen());

    Call(gfx, "setscissorrect", {"0.25", "0.5", "0.75", "1"});
    EXPECT_EQ("0.25 0.5 0.75 1", Call(gfx, "getscissorrect"));

    // gamma values are stored; only adjustgamma applies them (to the
    // window's ramp in a window)
    const uint16_t opened = this->RedRampAt(1);
    Call(gfx, "setgamma", {"1.5"});
    Call(gfx, "setbrightness", {"0.75"});
    Call(gfx, "setcontrast", {"0.75"});
    // Setting gamma, brightness and contrast only stores the values, so the ramp entry read right
    // after opening is unchanged.
    EXPECT_EQ(opened, this->RedRampAt(1));
    EXPECT_EQ("1.5 0.75 0.75", Call(gfx, "getgamma") + " " + Call(gfx, "getbrightness") + " " +
                                   Call(gfx, "getcontrast"));
    Call(gfx, "adjustgamma");
    EXPECT_NE(opened, this->RedRampAt(1));
    Call(gfx, "restoregamma");
    // After restoregamma, red ramp entry 1 holds 256, the value of the linear ramp.
    EXPECT_EQ(256, this->RedRampAt(1)) << "the linear ramp";

    // the command saves a JPEG file
    Call(gfx, "savescreenshot", {"temp:shot.jpg"});
    // The temp: assign is resolved through the file server, because the test reads the file from
    // disk directly.
    const std::string shot = testenv::ReadFile(nFileServer2::Instance()->ManglePath("temp:shot.jpg").Get());
    ASSERT_GE(shot.size(), 2u);
    EXPECT_EQ("\xFF\xD8", shot.substr(0, 2)) << "a JPEG file";
    Call(gfx, "closedisplay");
    EXPECT_FALSE(gfx->IsDisplayOpen());

    const struct
    {
        const char* name;
        nGfxServer2::CursorVisibility vis;
    } cursors[] = {{"none", nGfxServer2::None}, {"custom", nGfxServer2::Custom}, {"system", nGfxServer2::System}};
    for (const auto& c : cursors)
    {
        Call(gfx, "setcursorvisibility", {c.name});
        EXPECT_EQ(c.vis, gfx->GetCursorVisibility()) << c.name;
    }
    // Unlike display mode types, an unknown cursor visibility name has no fallback and ends the
    // program.
    EXPECT_OSTREL_FATAL(Call(gfx, "setcursorvisibility", {"hidden"}), "setcursorvisibility: invalid string 'hidden'");

    Call(gfx, "setmousecursor", {"textures:cursor.dds", "3", "7"});
    EXPECT_STREQ("textures:cursor.dds", gfx->GetMouseCursor().GetFilename().Get());
    EXPECT_EQ(3, gfx->GetMouseCursor().GetHotspotX());
    EXPECT_EQ(7, gfx->GetMouseCursor().GetHotspotY());
    // The command records the filename and hotspot but does not load the cursor texture.
    EXPECT_FALSE(gfx->GetMouseCursor().IsLoaded());
}

TEST_F(GfxTest, BareServerRefusesDeviceOperations)
{
    // The fixture's server is released first so the singleton slot is free for the bare base-class
    // server.
    gfx->Release();
    nGfxServer2* bare = static_cast<nGfxServer2*>(ks->New("ngfxserver2", "/sys/servers/gfx"));
    EXPECT_EQ(bare, nGfxServer2::Instance());
    // The base class has no device implementation, so even a read-only command reaches its
    // pure-virtual guard.
    EXPECT_OSTREL_FATAL(Call(bare, "getdisplaymode"), "nGfxServer2: Pure virtual function called!");
    EXPECT_OSTREL_FATAL(bare->AreVertexShadersEmulated(), "nGfxServer2::AreVertexShadersEmulated\\(\\) called!");
    // A second server while one exists fails the singleton assertion.
    EXPECT_OSTREL_FATAL(ks->New("ngfxserver2", "/sys/servers/gfx2"), "0 == Singleton");
}
