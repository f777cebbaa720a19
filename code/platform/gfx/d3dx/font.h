#ifndef PLATFORM_GFX_D3DX_FONT_H
#define PLATFORM_GFX_D3DX_FONT_H
//------------------------------------------------------------------------------
//  A font of one face and size, shaped like the D3DX font: DrawText lays
//  text out in a rectangle with Direct3D's format flags and hands the glyph
//  quads to a sprite batch; with DT_CALCRECT it only measures. Glyphs are
//  rasterised by FreeType on first use into the font's atlas pages (8-bit
//  alpha), which the device uploads; quads and measurements are in whole
//  pixels, so text is crisp at the pixel grid.
//
//  Made by FontLibrary::CreateFont. A font keeps the FreeType library it
//  came from alive, so it may outlive the FontLibrary object.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/fontdesc.h"
#include "platform/gfx/d3dx/glyphatlas.h"
#include "platform/gfx/d3dx/textlayout.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform
{
namespace d3dx
{
class SpriteBatch;

/// A glyph quad in pixels (corners on the pixel grid) with its texture
/// coordinates in an atlas page.
struct GlyphQuad
{
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    int page;
};

class Font : public GlyphMetricsSource
{
public:
    ~Font() override;

    const FontDesc& GetDesc() const { return this->desc; }
    /// The face file and family that the description resolved to.
    const std::string& FacePath() const { return this->facePath; }
    const std::string& FamilyName() const { return this->family; }

    int Ascent() const { return this->ascent; }
    int LineHeight() const override { return this->lineHeight; }
    int TabWidth() const override { return this->tabWidth; }
    int Advance(uint32_t codepoint) override;

    /// Lays out `count` bytes of text (negative: up to the NUL) in the
    /// rectangle. With DT_CALCRECT the rectangle becomes the text's box and
    /// nothing is drawn; otherwise the glyphs go into the sprite, which must
    /// be begun (null: the quads are only laid out, see LastQuads).
    /// Returns the text's height as DrawText does; 0 for no text.
    int DrawText(SpriteBatch* sprite, const char* text, int count, Rect* rect, uint32_t format, Color color);
    /// The quads of the last DrawText, clipped to the rectangle unless
    /// DT_NOCLIP was given.
    const std::vector<GlyphQuad>& LastQuads() const { return this->quads; }

    /// Rasterises the characters of a text ahead of time.
    void PreloadText(const char* text, int count);

    const GlyphAtlas& Atlas() const { return this->atlas; }
    /// Device loss keeps the pages; a reset makes the device upload them anew.
    void OnLostDevice() {}
    void OnResetDevice() { this->atlas.Touch(); }

private:
    friend class FontLibrary;
    struct Glyph
    {
        int advance = 0;
        int left = 0;    ///< bitmap offset from the pen position
        int top = 0;     ///< bitmap offset above the baseline
        int width = 0;
        int height = 0;
        int page = 0;
        int x = 0;       ///< place in the page
        int y = 0;
    };
    struct Face;

    Font();
    bool Init(std::shared_ptr<void> library, void* face, const FontDesc& desc, bool embolden, bool oblique,
              std::string* error);
    const Glyph& GetGlyph(uint32_t codepoint);
    bool ClipQuad(GlyphQuad& quad, const Rect& clip) const;

    std::shared_ptr<void> library;
    std::unique_ptr<Face> face;
    FontDesc desc;
    std::string facePath;
    std::string family;
    bool embolden = false;
    bool oblique = false;
    bool mono = false;
    int ascent = 0;
    int lineHeight = 0;
    int tabWidth = 8;
    GlyphAtlas atlas;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::vector<GlyphQuad> quads;
    TextLayout layout;
};
}
}
#endif
