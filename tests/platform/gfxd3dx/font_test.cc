/*
 * Tests the font stack built on fontconfig: face lookup by family, weight and italics, font
 * creation from a description, text measuring and drawing into glyph quads, the glyph atlas and a
 * sprite batch. One FontLibrary is opened for the fixture suite and shared by its tests, and each
 * of them is skipped when the lookup for "Arial" finds no face on the machine. The helper Ink sums
 * atlas alpha under the quads of the last draw, so bold and plain can be compared by weight of
 * ink. A separate test checks that a freshly opened library matches what fontconfig itself returns
 * for a family.
 */
#include "platform/gfx/d3dx/font.h"
#include "platform/gfx/d3dx/fontlibrary.h"
#include "platform/gfx/d3dx/spritebatch.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace platform::d3dx;

namespace
{
/// One library for the suite; the tests skip when the machine has no font.
class FontTest : public ::testing::Test
{
protected:
    // Open's result is not checked; a failed FindFace stores the reason, and SetUp then skips
    // every test of the suite with it.
    static void SetUpTestSuite()
    {
        library = new FontLibrary;
        std::string error;
        library->Open(&error);
        FaceMatch match;
        if (!library->FindFace("Arial", FW_NORMAL, false, &match, &error))
        {
            missing = "no font face on this machine (install fonts-liberation or fonts-dejavu-core): " + error;
        }
    }
    static void TearDownTestSuite()
    {
        delete library;
        library = nullptr;
    }
    void SetUp() override
    {
        if (!missing.empty())
        {
            GTEST_SKIP() << missing;
        }
    }

    // EXPECT rather than ASSERT, so a failed creation is recorded and a null pointer comes back;
    // callers check it before use.
    std::unique_ptr<Font> Make(int height, int weight = FW_NORMAL, const char* face = "Arial")
    {
        FontDesc desc;
        desc.height = height;
        desc.weight = weight;
        desc.faceName = face;
        desc.quality = ANTIALIASED_QUALITY;
        std::string error;
        std::unique_ptr<Font> font = library->CreateFont(desc, &error);
        EXPECT_TRUE(font) << error;
        return font;
    }

    /// The alpha summed over the atlas texels of a text's quads.
    static int Ink(Font& font, const char* text)
    {
        Rect rect = {0, 0, 1000, 1000};
        // With no sprite the call only lays out text, and LastQuads then holds the quads of this
        // draw.
        font.DrawText(nullptr, text, -1, &rect, 0, 0);
        int ink = 0;
        for (const GlyphQuad& q : font.LastQuads())
        {
            const AtlasPage& page = font.Atlas().Page(q.page);
            // The texture coordinates are scaled to texels and truncated, and each texel is read
            // as one alpha byte, row-major with the page width as stride.
            for (int y = int(q.v0 * float(page.height)); y < int(q.v1 * float(page.height)); y++)
                for (int x = int(q.u0 * float(page.width)); x < int(q.u1 * float(page.width)); x++)
                    ink += page.pixels[size_t(y) * size_t(page.width) + size_t(x)];
        }
        return ink;
    }

    // Static so that the fontconfig setup runs once per suite rather than once per test;
    // TearDownTestSuite deletes it.
    static FontLibrary* library;
    static std::string missing;
};

FontLibrary* FontTest::library = nullptr;
std::string FontTest::missing;
}

TEST_F(FontTest, ArialResolvesToAMetricCompatibleFace)
{
    FaceMatch regular;
    FaceMatch bold;
    std::string error;
    ASSERT_TRUE(library->FindFace("Arial", FW_NORMAL, false, &regular, &error)) << error;
    ASSERT_TRUE(library->FindFace("Arial", FW_BOLD, false, &bold, &error)) << error;
    // Arial is not expected on the machine; the lookup has to land on one of these two
    // substitutes.
    EXPECT_TRUE(regular.family == "Liberation Sans" || regular.family == "DejaVu Sans") << regular.family;
    if (regular.family == "Liberation Sans")
    {
        // Arial's widths: "Hello" takes 4667 of 2048 units per em, and a
        // 16-pixel cell has an em of 16 * 2048 / 2288 pixels: 32 and a bit
        EXPECT_NE(bold.path, regular.path);
        // Bold comes from its own file, so it has to be neither emboldened by the library nor the
        // regular file.
        EXPECT_FALSE(bold.embolden);
        std::unique_ptr<Font> font = Make(16);
        Rect rect = {0, 0, 0, 0};
        font->DrawText(nullptr, "Hello", -1, &rect, DT_CALCRECT | DT_NOCLIP, 0);
        EXPECT_NEAR(rect.Width(), 32, 1);
    }
    // an unknown face still gives a font
    FaceMatch fallback;
    // An unknown family still succeeds, falling back to some installed face.
    EXPECT_TRUE(library->FindFace("No Such Face 12345", FW_NORMAL, false, &fallback, &error)) << error;
}

TEST_F(FontTest, HeightsGiveTheCellOrTheCharacterSize)
{
    std::unique_ptr<Font> cell = Make(16);
    // A negative height asks for the character size, so the cell it gives, checked below, is
    // taller than 16 pixels.
    std::unique_ptr<Font> em = Make(-16);
    ASSERT_TRUE(cell && em);
    EXPECT_EQ(cell->LineHeight(), 16);
    EXPECT_GT(cell->Ascent(), 10);
    EXPECT_LT(cell->Ascent(), 16);
    EXPECT_GT(em->LineHeight(), 16);  // the cell is taller than the em
    Rect rect = {0, 0, 0, 0};
    // Two lines of a 16-pixel cell measure 32 pixels, and the call returns that height as well.
    EXPECT_EQ(cell->DrawText(nullptr, "x\ny", -1, &rect, DT_CALCRECT, 0), 32);
    EXPECT_EQ(rect.Height(), 32);
    // a bold font puts more ink into the same letter
    std::unique_ptr<Font> bold = Make(16, FW_BOLD);
    // Bold has to carry more than 5/4 of the regular ink in the same letter at the same size.
    EXPECT_GT(Ink(*bold, "m"), Ink(*cell, "m") * 5 / 4);

    std::string error;
    FontDesc huge;
    huge.height = 100000;
    // The description keeps all its other defaults; the height alone is out of range, and this
    // exact message is expected.
    EXPECT_FALSE(library->CreateFont(huge, &error));
    EXPECT_EQ(error, "font height out of range");
}

TEST_F(FontTest, DrawnGlyphsLandInsideTheirRectangleAndAtlas)
{
    std::unique_ptr<Font> font = Make(20);
    ASSERT_TRUE(font);
    SpriteBatch sprite;
    ASSERT_TRUE(sprite.Begin(SPRITE_ALPHABLEND | SPRITE_SORT_TEXTURE));
    Rect rect = {0, 0, 640, 480};
    // Bottom alignment in a 640x480 rectangle; the value the test expects back is 480, the
    // rectangle's bottom edge.
    const int height = font->DrawText(&sprite, "Score: 42", -1, &rect, DT_RIGHT | DT_BOTTOM, 0xffffffff);
    ASSERT_TRUE(sprite.End());
    EXPECT_EQ(height, 480);
    const auto& quads = font->LastQuads();
    // "Score: 42" has nine characters and the space makes no quad, which leaves eight.
    ASSERT_EQ(quads.size(), 8u);  // the space has no quad
    for (const GlyphQuad& q : quads)
    {
        EXPECT_GE(q.x0, 500);  // lower right corner only
        EXPECT_LE(q.x1, 640);
        EXPECT_GE(q.y0, 460);
        EXPECT_LE(q.y1, 480);
    }
    EXPECT_GT(Ink(*font, "Score: 42"), 0);
    // All glyphs sit on atlas page 0, so a texture-sorted batch holds one run pointing at that
    // page.
    ASSERT_EQ(sprite.Runs().size(), 1u);
    EXPECT_EQ(sprite.Runs()[0].texture.kind, SpriteTextureKind::GlyphPage);
    EXPECT_EQ(sprite.Runs()[0].texture.handle, &font->Atlas().Page(0));
    // Six vertices per quad, two triangles each, for the eight glyphs.
    EXPECT_EQ(sprite.Vertices().size(), 8u * 6);

    // clipped to a small rectangle unless told not to
    Rect tiny = {0, 0, 12, 8};
    // Without DT_NOCLIP every quad has to stay within the 12x8 rectangle.
    font->DrawText(nullptr, "WWW", -1, &tiny, 0, 0);
    for (const GlyphQuad& q : font->LastQuads())
    {
        EXPECT_LE(q.x1, 12);
        EXPECT_LE(q.y1, 8);
    }
    font->DrawText(nullptr, "WWW", -1, &tiny, DT_NOCLIP, 0);
    EXPECT_EQ(font->LastQuads().size(), 3u);
    EXPECT_GT(font->LastQuads()[2].x1, 12);

    // a device reset makes every page new to the device
    const uint32_t before = font->Atlas().Page(0).version;
    // Every page's version number rises, so each page is uploaded again after the reset.
    font->OnResetDevice();
    EXPECT_GT(font->Atlas().Page(0).version, before);
}

TEST_F(FontTest, EmptyTextMeasuresNothingAndASpaceOneLine)
{
    std::unique_ptr<Font> font = Make(16);
    Rect rect = {5, 5, 5, 5};
    // Empty text measures to height 0 and collapses the rectangle to zero size.
    EXPECT_EQ(font->DrawText(nullptr, "", -1, &rect, DT_CALCRECT | DT_NOCLIP, 0), 0);
    EXPECT_EQ(rect.Width(), 0);
    EXPECT_EQ(rect.Height(), 0);
    rect = {0, 0, 0, 0};
    // A lone space makes one 16-pixel line with some width, although it draws no quad.
    EXPECT_EQ(font->DrawText(nullptr, " ", -1, &rect, DT_CALCRECT | DT_NOCLIP, 0), 16);
    EXPECT_GT(rect.Width(), 0);
    // With no rectangle nothing is drawn and the height is 0.
    EXPECT_EQ(font->DrawText(nullptr, "abc", -1, nullptr, 0, 0), 0);
}

TEST_F(FontTest, AddedFontFilesComeFirstAndGoAgain)
{
    FaceMatch system;
    std::string error;
    ASSERT_TRUE(library->FindFace("DejaVu Sans", FW_NORMAL, false, &system, &error));
    // the file of one face added under its own family name
    FontLibrary own;
    ASSERT_TRUE(own.Open(&error));
    // The return counts the faces added, so a file that does not exist adds 0.
    EXPECT_EQ(own.AddFontFile("/no/such/file.ttf"), 0);
    ASSERT_GE(own.AddFontFile(system.path), 1);
    FaceMatch match;
    // Asking bold italic of a regular face file returns that file with embolden and oblique set,
    // to be applied when drawing.
    ASSERT_TRUE(own.FindFace(system.family, FW_BOLD, true, &match, &error));
    EXPECT_EQ(match.path, system.path);
    EXPECT_TRUE(match.embolden);
    EXPECT_TRUE(match.oblique);
    EXPECT_TRUE(own.RemoveFontFile(system.path));
    // The file can be removed once; a second removal finds nothing and fails.
    EXPECT_FALSE(own.RemoveFontFile(system.path));
}

// A lookup right after Open finds the face fontconfig itself finds, and a
// library opened and dropped at once goes cleanly.
TEST(FontLibraryTest, ALookupRightAfterOpenFindsTheSystemFace)
{
    // Asks fontconfig for the match directly, apart from FontLibrary, to get the path the library
    // has to agree with.
    FcConfig* config = FcInitLoadConfigAndFonts();
    ASSERT_NE(config, nullptr);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    const std::string expected =
        found && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file ? reinterpret_cast<char*>(file) : "";
    if (found)
    {
        FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (expected.empty())
    {
        GTEST_SKIP() << "no font face on this machine (install fonts-dejavu-core)";
    }

    std::string error;
    FontLibrary fresh;
    ASSERT_TRUE(fresh.Open(&error));
    FaceMatch match;
    ASSERT_TRUE(fresh.FindFace("DejaVu Sans", FW_NORMAL, false, &match, &error)) << error;
    EXPECT_EQ(match.path, expected);

    // Goes out of scope right after Open; reaching the end of the test without a fault is the
    // check.
    FontLibrary dropped;
    ASSERT_TRUE(dropped.Open(&error));
}
