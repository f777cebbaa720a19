#ifndef PLATFORM_GFX_D3DX_TEXTLAYOUT_H
#define PLATFORM_GFX_D3DX_TEXTLAYOUT_H
//------------------------------------------------------------------------------
//  Text layout with Direct3D's text format flags: lines, word breaks, tabs,
//  horizontal and vertical alignment in a rectangle, and the rectangle
//  measurement of "calculate rect". Positions are whole pixels; glyph
//  shapes are the font's business, so a test can lay out text with any
//  source of advances.
//
//  Rules:
//  - Text is UTF-8; a byte that does not start a valid sequence stands for
//    the Latin-1 character of that value.
//  - "\r\n", "\n" and "\r" end a line; with DT_SINGLELINE they are dropped.
//    A text ending in a line break has an empty last line; an empty text
//    has no line at all (height 0).
//  - DT_WORDBREAK breaks a line after a run of spaces when the next word
//    would end past the rectangle's right edge; the spaces at the break are
//    dropped. A word wider than the rectangle stays whole on its own line.
//  - A tab moves to the next multiple of the tab width with DT_EXPANDTABS,
//    else it advances like a space. Other control characters take no room.
//  - Lines are aligned each on its own (DT_LEFT, DT_CENTER, DT_RIGHT); the
//    block of lines as a whole (DT_TOP, DT_VCENTER, DT_BOTTOM), centring
//    rounded towards the top left.
//  - The result's height is what DrawText returns: the text's height, plus
//    the distance from the rectangle's top for DT_VCENTER and DT_BOTTOM.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace d3dx
{
/// Text format flags, with the values Direct3D's text drawing takes.
enum TextFormatFlags : uint32_t
{
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
};

/// Advances and line metrics of a font, in whole pixels.
class GlyphMetricsSource
{
public:
    virtual ~GlyphMetricsSource() {}
    /// Horizontal advance of a character.
    virtual int Advance(uint32_t codepoint) = 0;
    /// Distance from one line's top to the next line's top.
    virtual int LineHeight() const = 0;
    /// Distance between tab stops.
    virtual int TabWidth() const = 0;
};

/// One character placed: x is its pen position, y the top of its line.
struct PlacedGlyph
{
    uint32_t codepoint;
    int x;
    int y;
};

struct TextLayout
{
    std::vector<PlacedGlyph> glyphs;  ///< every visible character and space, in text order
    Rect bounds;                      ///< the lines' box (the DT_CALCRECT answer)
    int lineCount = 0;
    int height = 0;                   ///< what DrawText returns
};

/// Code points of `count` bytes of UTF-8 (a negative count: up to the NUL).
std::vector<uint32_t> DecodeUtf8(const char* text, int count);

/// Lays the text out in the rectangle.
void LayoutText(GlyphMetricsSource& metrics, const char* text, int count, const Rect& rect, uint32_t format,
                TextLayout* out);
}
}
#endif
