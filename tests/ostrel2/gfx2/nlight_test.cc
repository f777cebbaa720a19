/*
 * Checks the defaults of nLight and nDisplayMode2 and their type-name conversions. Light type
 * names must match exactly or the program ends, while any unknown display mode name becomes
 * fullscreen and converts back as "fullscreen".
 */
#include "gfx2/ndisplaymode2.h"
#include "gfx2/nlight.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

TEST(nLight, DefaultsAndTypeNames)
{
    const nLight light;
    EXPECT_EQ(nLight::Point, light.GetType());
    EXPECT_FLOAT_EQ(1.0f, light.GetRange());
    // Diffuse defaults to opaque white and ambient to all zeros.
    EXPECT_EQ(vector4(1.0f, 1.0f, 1.0f, 1.0f), light.GetDiffuse());
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.0f, 0.0f), light.GetAmbient());
    EXPECT_FALSE(light.GetCastShadows());

    EXPECT_EQ(nLight::Point, nLight::StringToType("Point"));
    EXPECT_EQ(nLight::Directional, nLight::StringToType("Directional"));
    EXPECT_EQ(nLight::Spot, nLight::StringToType("Spot"));
    // Matching is case-sensitive, and an unknown name ends the program instead of falling back.
    EXPECT_OSTREL_FATAL(nLight::StringToType("point"), "nLight::StringToType\\(\\): invalid light type string 'point'!");
}

TEST(nDisplayMode2, TypeNames)
{
    const struct
    {
        const char* name;
        nDisplayMode2::Type type;
        const char* back;
    } cases[] = {
        {"windowed", nDisplayMode2::Windowed, "windowed"},
        {"alwaysontop", nDisplayMode2::AlwaysOnTop, "alwaysontop"},
        {"childwindow", nDisplayMode2::ChildWindow, "childwindow"},
        {"fullscreen", nDisplayMode2::Fullscreen, "fullscreen"},
        {"", nDisplayMode2::Fullscreen, "fullscreen"},
        {"Windowed", nDisplayMode2::Fullscreen, "fullscreen"},
    };
    for (const auto& c : cases)
    {
        // The empty string and "Windowed" fall back to Fullscreen, so they convert back as
        // "fullscreen" and not as the name given.
        EXPECT_EQ(c.type, nDisplayMode2::StringToType(c.name)) << c.name;
        EXPECT_STREQ(c.back, nDisplayMode2::TypeToString(c.type)) << c.name;
    }
    const nDisplayMode2 mode;
    EXPECT_STREQ("Ostrel2 Window", mode.GetWindowTitle().Get());
    // The default mode is 640 by 480.
    EXPECT_EQ(640, mode.GetWidth());
    EXPECT_EQ(480, mode.GetHeight());
}
