//------------------------------------------------------------------------------
//  Application::App: the display-mode defaults and the command-line options.
//------------------------------------------------------------------------------
#include "support/testenv.h"
#include "veldorin/application/apptest.h"

#include <gtest/gtest.h>

namespace
{
// One case of the option tables: a command line and the start-up level, display type, width,
// height, feature set and render path the application is expected to hold after parsing it; an
// empty string expects a setting left empty.
struct Expected
{
    const char* cmdLine;
    const char* level;
    nDisplayMode2::Type type;
    int width;
    int height;
    const char* featureSet;
    const char* renderPath;
};

/// the application's settings after the base display mode and the options
void ExpectParsed(const Expected& c)
{
    // Each case gets a fresh application, so no option from an earlier case carries over.
    apptest::TestApp app;
    app.SetCommandLine(c.cmdLine);
    // The base display mode is set up before the options are parsed, so the expected sizes are the
    // base 1024 by 768 changed only by what the options set.
    app.SetupDisplayMode();
    app.ParseCmdLineArgs();
    const nDisplayMode2& mode = app.GetDisplayMode();
    // Each check streams the command line, so a failure names the case that broke.
    EXPECT_STREQ(c.level, app.GetStartupLevel().Get()) << c.cmdLine;
    EXPECT_EQ(c.type, mode.GetType()) << c.cmdLine;
    EXPECT_EQ(c.width, mode.GetWidth()) << c.cmdLine;
    EXPECT_EQ(c.height, mode.GetHeight()) << c.cmdLine;
    EXPECT_STREQ(c.featureSet, app.GetFeatureSet().Get()) << c.cmdLine;
    EXPECT_STREQ(c.renderPath, app.GetRenderPath().Get()) << c.cmdLine;
}

// Short names keep the case tables on one line each.
const nDisplayMode2::Type W = nDisplayMode2::Windowed;
const nDisplayMode2::Type F = nDisplayMode2::Fullscreen;
}

// The same set-up and parse as ExpectParsed with an empty command line, checking the base mode's
// fields that the option tables never touch.
TEST(AppCommandLine, DefaultsAreAWindowAt0x0Of1024By768)
{
    apptest::TestApp app;
    app.SetCommandLine("");
    app.SetupDisplayMode();
    app.ParseCmdLineArgs();
    const nDisplayMode2& mode = app.GetDisplayMode();
    EXPECT_STREQ("t81m6 software - App Test - 1.0.0", mode.GetWindowTitle().Get());
    EXPECT_STREQ("Icon", mode.GetIcon().Get());
    EXPECT_EQ(nDisplayMode2::Windowed, mode.GetType());
    EXPECT_EQ(0, mode.GetXPos());
    EXPECT_EQ(0, mode.GetYPos());
    EXPECT_EQ(1024, mode.GetWidth());
    EXPECT_EQ(768, mode.GetHeight());
    EXPECT_FALSE(mode.GetVerticalSync());
    EXPECT_TRUE(mode.GetDialogBoxMode());
    EXPECT_TRUE(app.GetStartupLevel().IsEmpty());
    EXPECT_TRUE(app.GetFeatureSet().IsEmpty());
    EXPECT_TRUE(app.GetRenderPath().IsEmpty());
}

TEST(AppCommandLine, OptionsSetLevelDisplayFeatureSetAndRenderPath)
{
    // Options may come in any order: "-h 600 -level stage1 -w 1280" gives level stage1 at 1280 by
    // 600. In "-w -h" the width takes "-h" as its value, which is no number, and "-h" is then no
    // longer an option, so both sizes stay at 1024 by 768. Quotes group words into one argument,
    // and "800px" yields 800 from its leading digits.
    const Expected cases[] = {
        {"-level stage3", "stage3", W, 1024, 768, "", ""},
        {"-fullscreen", "", F, 1024, 768, "", ""},
        {"-w 800 -h 600", "", W, 800, 600, "", ""},
        {"-h 600 -level stage1 -w 1280", "stage1", W, 1280, 600, "", ""},
        {"-featureset dx9 -renderpath shaders:dx7_renderpath.xml", "", W, 1024, 768, "dx9",
         "shaders:dx7_renderpath.xml"},
        // the value is the next argument, whatever it looks like
        {"-level -fullscreen", "-fullscreen", F, 1024, 768, "", ""},
        {"-w -h", "", W, 1024, 768, "", ""},
        // the first occurrence counts
        {"-level stage1 -level stage2", "stage1", W, 1024, 768, "", ""},
        {"\"-level\" \"my stage\"", "my stage", W, 1024, 768, "", ""},
        // leading digits count, leading blanks and a sign are allowed
        {"-w 800px -h \" +600\"", "", W, 800, 600, "", ""},
        // an option without a value keeps the default
        {"-w", "", W, 1024, 768, "", ""},
        {"-fullscreen -h", "", F, 1024, 768, "", ""},
        {"-level", "", W, 1024, 768, "", ""},
        {"-featureset", "", W, 1024, 768, "", ""},
        {"-featureset \"\" -renderpath \"\"", "", W, 1024, 768, "", ""},
        // options are case-sensitive
        {"-W 800 -H 600 -Level stage1 -FullScreen -FEATURESET dx9", "", W, 1024, 768, "", ""},
    };
    // Each case is checked on its own application through ExpectParsed.
    for (const Expected& c : cases)
    {
        ExpectParsed(c);
    }
}

TEST(AppCommandLine, SizesThatAreNoPositiveNumberKeepTheDefault)
{
    // Every size here is either no number, zero, negative, or too large, and each is expected to
    // leave the base size in place. The last case shows width and height are judged separately.
    const Expected cases[] = {
        {"-w abc", "", W, 1024, 768, "", ""},
        {"-w 0 -h 0", "", W, 1024, 768, "", ""},
        {"-w -5 -h -1", "", W, 1024, 768, "", ""},
        // more than a display mode can hold
        {"-w 70000 -h 99999999999", "", W, 1024, 768, "", ""},
        // a bad width does not spoil a good height
        {"-w abc -h 600", "", W, 1024, 600, "", ""},
    };
    for (const Expected& c : cases)
    {
        ExpectParsed(c);
    }
}

namespace
{
/// an application whose full-screen hook asks for full screen
class ForcingApp : public apptest::TestApp
{
public:
    // The hook answers true, so the test below can show whether the display type reads it.
    bool GetForceFullscreen() const override { return true; }
};
}

TEST(AppCommandLine, FullScreenComesFromTheOptionAloneNotTheHook)
{
    {
        // The plain test application answers false, so ForcingApp differs from it only in this
        // hook.
        apptest::TestApp plain;
        EXPECT_FALSE(plain.GetForceFullscreen());
    }

    // With the hook forcing full screen, an empty command line still expects a window; only
    // "-fullscreen" gives full screen.
    const struct Case
    {
        const char* cmdLine;
        nDisplayMode2::Type type;
    } cases[] = {{"", W}, {"-fullscreen", F}};
    for (const Case& c : cases)
    {
        ForcingApp app;
        app.SetCommandLine(c.cmdLine);
        app.SetupDisplayMode();
        app.ParseCmdLineArgs();
        EXPECT_EQ(c.type, app.GetDisplayMode().GetType()) << c.cmdLine;
    }
}
