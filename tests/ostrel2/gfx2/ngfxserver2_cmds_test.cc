#include "gfxtest.h"
#include "support/cmdcall.h"

using cmdcall::Call;

TEST_F(GfxTest, DisplayModeCommandsRoundTrip)
{
    EXPECT_EQ("", Call(gfx, "setdisplaymode", {"Kryvane", "windowed", "10", "-20", "1024", "768", "true"}));
    EXPECT_EQ("Kryvane windowed 10 -20 1024 768 true", Call(gfx, "getdisplaymode"));
    EXPECT_TRUE(gfx->displayMode.GetDialogBoxMode());
    EXPECT_STREQ("Icon", gfx->displayMode.GetIcon().Get());

    // any name but the three known ones means full screen
    for (const char* name : {"fullscreen", "Windowed", "fulscreen"})
    {
        Call(gfx, "setdisplaymode", {"t", name, "0", "0", "800", "600", "false"});
        EXPECT_EQ("t fullscreen 0 0 800 600 false", Call(gfx, "getdisplaymode")) << name;
    }

    // the icon changes alone
    gfx->displayMode.SetMultiSampleType(4);
    Call(gfx, "seticon", {"Ship"});
    EXPECT_STREQ("Ship", gfx->displayMode.GetIcon().Get());
    EXPECT_EQ(4, gfx->displayMode.GetMultiSampleType());
    EXPECT_EQ("t fullscreen 0 0 800 600 false", Call(gfx, "getdisplaymode"));

    // sizes the mode cannot hold leave it as it is
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"x", "windowed", "0", "0", "0", "600", "false"},
             {"x", "windowed", "0", "0", "800", "70000", "false"},
             {"x", "windowed", "40000", "0", "800", "600", "false"}})
    {
        testing::internal::CaptureStdout();
        Call(gfx, "setdisplaymode", bad);
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("setdisplaymode: invalid"));
        EXPECT_EQ("t fullscreen 0 0 800 600 false", Call(gfx, "getdisplaymode"));
    }
}

TEST_F(GfxTest, StateCommands)
{
    EXPECT_EQ("invalid", Call(gfx, "getfeatureset"));
    EXPECT_EQ("true", Call(gfx, "opendisplay"));
    EXPECT_TRUE(gfx->IsDisplayOpen());
    Call(gfx, "closedisplay");
    EXPECT_FALSE(gfx->IsDisplayOpen());

    Call(gfx, "setscissorrect", {"0.25", "0.5", "0.75", "1"});
    EXPECT_EQ("0.25 0.5 0.75 1", Call(gfx, "getscissorrect"));

    // gamma values are stored; only adjustgamma applies them
    const int adjusted = gfx->numAdjustGamma;
    Call(gfx, "setgamma", {"1.5"});
    Call(gfx, "setbrightness", {"0.25"});
    Call(gfx, "setcontrast", {"0.75"});
    EXPECT_EQ(adjusted, gfx->numAdjustGamma);
    EXPECT_EQ("1.5 0.25 0.75", Call(gfx, "getgamma") + " " + Call(gfx, "getbrightness") + " " +
                                   Call(gfx, "getcontrast"));
    Call(gfx, "adjustgamma");
    Call(gfx, "restoregamma");
    EXPECT_EQ(adjusted + 1, gfx->numAdjustGamma);

    Call(gfx, "savescreenshot", {"temp:shot.jpg"});
    EXPECT_EQ("temp:shot.jpg:1 ", gfx->screenShots);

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
    EXPECT_OSTREL_FATAL(Call(gfx, "setcursorvisibility", {"hidden"}), "setcursorvisibility: invalid string 'hidden'");

    Call(gfx, "setmousecursor", {"textures:cursor.dds", "3", "7"});
    EXPECT_STREQ("textures:cursor.dds", gfx->GetMouseCursor().GetFilename().Get());
    EXPECT_EQ(3, gfx->GetMouseCursor().GetHotspotX());
    EXPECT_EQ(7, gfx->GetMouseCursor().GetHotspotY());
    EXPECT_FALSE(gfx->GetMouseCursor().IsLoaded());
}

TEST_F(GfxTest, BareServerRefusesDeviceOperations)
{
    gfx->Release();
    nGfxServer2* bare = static_cast<nGfxServer2*>(ks->New("ngfxserver2", "/sys/servers/gfx"));
    EXPECT_EQ(bare, nGfxServer2::Instance());
    EXPECT_OSTREL_FATAL(Call(bare, "getdisplaymode"), "nGfxServer2: Pure virtual function called!");
    EXPECT_OSTREL_FATAL(bare->AreVertexShadersEmulated(), "nGfxServer2::AreVertexShadersEmulated\\(\\) called!");
    EXPECT_OSTREL_FATAL(ks->New("ngfxserver2", "/sys/servers/gfx2"), "0 == Singleton");
}
