/*
 * Checks the console side of MessageBox. Display detection depends on DISPLAY, WAYLAND_DISPLAY and
 * SDL_VIDEODRIVER. When no box is shown, the call returns false and writes "caption: text" to
 * standard error.
 */
#include "platform/system/messagebox.h"

#include "platform/system/scopedenv.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBox, DisplayDetection)
{
    // Null means the variable is unset; expected is what MessageBoxDisplayAvailable should report.
    struct Case
    {
        const char* display;
        const char* wayland;
        const char* driver;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", nullptr, false},
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", "x11", true},
        {":0", nullptr, "offscreen", false},
        {":0", "wayland-0", "dummy", false},
    };
    // The cases cover these rules: empty strings count as unset, DISPLAY alone is enough, a
    // Wayland display with driver x11 is accepted, and driver offscreen or dummy turns detection
    // off even with a display set.
    for (const Case& c : cases)
    {
        // A fresh ScopedEnv per case keeps one case's variables from leaking into the next.
        ScopedEnv env;
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        env.Set("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(MessageBoxDisplayAvailable(), c.expected)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
    }
}

TEST(MessageBox, WithoutDisplayCaptionAndTextGoToStandardError)
{
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(MessageBox("Cannot start 'Kryvane' because it is already\nrunning!", "Kryvane",
                            MB_ICONERROR | MB_TOPMOST));
    // A text that already ends with a line feed gets no second one, as the expected output shows.
    EXPECT_FALSE(MessageBox("ends with a line feed\n", "Caption", MB_ICONINFORMATION));
    // A null caption and a null text print as empty strings, giving ": " plus the line end.
    EXPECT_FALSE(MessageBox(nullptr, nullptr, MB_OK));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Kryvane: Cannot start 'Kryvane' because it is already\nrunning!\n"
              "Caption: ends with a line feed\n"
              ": \n");
}
