#include "platform/gfx/d3dx/textlayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::d3dx;

namespace
{
/// Every character 10 pixels wide, 'W' 20; lines 16 high; tabs every 40.
class Monospace : public GlyphMetricsSource
{
public:
    int Advance(uint32_t c) override { return c == 'W' ? 20 : 10; }
    int LineHeight() const override { return 16; }
    int TabWidth() const override { return 40; }
};

TextLayout Lay(const std::string& text, Rect rect, uint32_t format)
{
    Monospace metrics;
    TextLayout layout;
    LayoutText(metrics, text.c_str(), int(text.size()), rect, format, &layout);
    return layout;
}

/// The laid-out text with a '|' at every line start after the first.
std::string Lines(const TextLayout& layout)
{
    std::string out;
    int lastY = layout.glyphs.empty() ? 0 : layout.glyphs[0].y;
    for (const PlacedGlyph& g : layout.glyphs)
    {
        if (g.y != lastY) out += '|';
        lastY = g.y;
        out += char(g.codepoint);
    }
    return out;
}
}

TEST(TextLayout, AlignsLinesAndBlocksInTheRectangle)
{
    const Rect rect = {100, 50, 300, 150};  // 200 x 100
    struct Case
    {
        uint32_t format;
        int firstX;  ///< of "abc" (30 wide)
        int firstY;
        int height;  ///< DrawText's answer
    };
    const Case cases[] = {
        {DT_LEFT | DT_TOP, 100, 50, 16},
        {DT_CENTER, 185, 50, 16},
        {DT_RIGHT, 270, 50, 16},
        {DT_VCENTER, 100, 92, 58},
        {DT_BOTTOM, 100, 134, 100},
        {DT_RIGHT | DT_BOTTOM, 270, 134, 100},
    };
    for (const Case& c : cases)
    {
        const TextLayout layout = Lay("abc", rect, c.format);
        ASSERT_EQ(layout.glyphs.size(), 3u);
        EXPECT_EQ(layout.glyphs[0].x, c.firstX) << c.format;
        EXPECT_EQ(layout.glyphs[0].y, c.firstY) << c.format;
        EXPECT_EQ(layout.glyphs[2].x, c.firstX + 20) << c.format;
        EXPECT_EQ(layout.height, c.height) << c.format;
        EXPECT_EQ(layout.bounds.left, c.firstX);
        EXPECT_EQ(layout.bounds.right, c.firstX + 30);
        EXPECT_EQ(layout.bounds.top, c.firstY);
        EXPECT_EQ(layout.bounds.bottom, c.firstY + 16);
    }
    // each line of a block is aligned on its own
    const TextLayout two = Lay("abc\nab", rect, DT_RIGHT | DT_BOTTOM);
    ASSERT_EQ(two.glyphs.size(), 5u);
    EXPECT_EQ(two.glyphs[0].x, 270);
    EXPECT_EQ(two.glyphs[0].y, 118);
    EXPECT_EQ(two.glyphs[3].x, 280);
    EXPECT_EQ(two.glyphs[3].y, 134);
    EXPECT_EQ(two.bounds.left, 270);
}

TEST(TextLayout, BreaksWordsAtSpacesOnlyWhenAsked)
{
    const Rect narrow = {0, 0, 75, 100};  // seven characters and a half
    struct Case
    {
        const char* text;
        uint32_t format;
        const char* lines;
        int lineCount;
    };
    const Case cases[] = {
        {"one two three", DT_WORDBREAK, "one two|three", 2},
        {"one two three", 0, "one two three", 1},
        {"on  two", DT_WORDBREAK, "on  two", 1},          // 70 wide: fits
        {"abcdefghij xy", DT_WORDBREAK, "abcdefghij|xy", 2},    // a long word stays whole
        {"ab abcdefghij", DT_WORDBREAK, "ab|abcdefghij", 2},
        {"  abcdefghij", DT_WORDBREAK, "  abcdefghij", 1},      // leading spaces never make an empty line
        {"a\nb\r\nc\rd", 0, "a|b|c|d", 4},
        {"a\nb\r\nc", DT_SINGLELINE, "abc", 1},
        {"WWWW a", DT_WORDBREAK, "WWWW|a", 2},                  // 80 wide: just too much
        {"a\n", 0, "a", 2},                                     // a final break opens an empty line
        {"", DT_WORDBREAK, "", 0},
    };
    for (const Case& c : cases)
    {
        const TextLayout layout = Lay(c.text, narrow, c.format);
        EXPECT_EQ(Lines(layout), c.lines) << c.text;
        EXPECT_EQ(layout.lineCount, c.lineCount) << c.text;
        EXPECT_EQ(layout.bounds.Height(), 16 * c.lineCount) << c.text;
    }
    // the spaces at a break are dropped from the line's width: "one two" is 70
    const TextLayout right = Lay("one two three", narrow, DT_WORDBREAK | DT_RIGHT);
    EXPECT_EQ(right.glyphs[0].x, 5);
}

TEST(TextLayout, TabsMoveToTabStopsOnlyWhenExpanded)
{
    const Rect rect = {0, 0, 500, 20};
    const TextLayout expanded = Lay("ab\tc", rect, DT_EXPANDTABS);
    ASSERT_EQ(expanded.glyphs.size(), 3u);  // the tab is no glyph
    EXPECT_EQ(expanded.glyphs[2].x, 40);
    EXPECT_EQ(expanded.bounds.right, 50);
    const TextLayout plain = Lay("ab\tc", rect, 0);
    EXPECT_EQ(plain.glyphs[2].x, 30);
    // a second tab from a stop goes to the next one
    EXPECT_EQ(Lay("\t\tc", rect, DT_EXPANDTABS).glyphs[0].x, 80);
}

TEST(TextLayout, Utf8WithLatin1ForStrayBytes)
{
    const std::pair<std::string, std::vector<uint32_t>> cases[] = {
        {"A\xc3\xa4", {'A', 0xe4}},
        {"\xe2\x82\xac", {0x20ac}},
        {"\xf0\x9f\x98\x80", {0x1f600}},
        {"\xe4x", {0xe4, 'x'}},           // a Latin-1 byte
        {"\xe2\x82", {0xe2, 0x82}},        // cut sequence
        {"\xc0\x80", {0xc0, 0x80}},        // overlong
        {"\xed\xa0\x80", {0xed, 0xa0, 0x80}},  // surrogate
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(DecodeUtf8(c.first.c_str(), -1), c.second) << c.first;
    }
    EXPECT_EQ(DecodeUtf8("abc", 2), (std::vector<uint32_t>{'a', 'b'}));
    EXPECT_TRUE(DecodeUtf8(nullptr, 3).empty());
}
