//------------------------------------------------------------------------------
//  Fonts: FreeType rasterising into the glyph atlas, text through the layout.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/font.h"

#include "platform/gfx/d3dx/spritebatch.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace platform
{
namespace d3dx
{
namespace
{
// kDefaultHeight stands in when the description asks for height 0, and kMaxHeight bounds the
// requested pixel height whichever its sign.
const int kDefaultHeight = 16;
const int kMaxHeight = 2048;
}

struct Font::Face
{
    FT_Face handle = nullptr;
    // Closes the FreeType face it holds; a Face with no handle does nothing.
    ~Face()
    {
        if (this->handle)
        {
            FT_Done_Face(this->handle);
        }
    }
};

Font::Font() : face(new Face) {}

Font::~Font()
{
    // the face goes before the library it came from
    this->face.reset();
}

bool Font::Init(std::shared_ptr<void> lib, void* ftFace, const FontDesc& fontDesc, bool bold, bool slant,
                std::string* error)
{
    // Holding a share of the library keeps FreeType alive as long as this font's face, even after
    // the FontLibrary is gone.
    this->library = std::move(lib);
    this->face->handle = static_cast<FT_Face>(ftFace);
    this->desc = fontDesc;
    this->embolden = bold;
    this->oblique = slant;
    // Only NONANTIALIASED_QUALITY switches to 1-bit rendering; every other quality renders grey
    // levels.
    this->mono = fontDesc.quality == NONANTIALIASED_QUALITY;
    FT_Face f = this->face->handle;
    if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0)
    {
        if (error) *error = "font face is not scalable";
        return false;
    }
    const int requested = fontDesc.height == 0 ? kDefaultHeight : std::abs(fontDesc.height);
    if (requested > kMaxHeight)
    {
        if (error) *error = "font height out of range";
        return false;
    }
    // the cell of Direct3D's fonts is the face's Windows ascent plus descent
    double faceAscent = f->ascender;
    double faceDescent = -f->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    // The OS/2 table's Windows metrics win when present and nonzero; the face's ascender and
    // descender come next, and an 80/20 split of the em is the last resort.
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0)
    {
        faceAscent = os2->usWinAscent;
        faceDescent = os2->usWinDescent;
    }
    if (faceAscent + faceDescent <= 0)
    {
        faceAscent = f->units_per_EM * 0.8;
        faceDescent = f->units_per_EM * 0.2;
    }
    const double upem = f->units_per_EM;
    double em = 0;
    // A positive height is the whole cell: with 2048 units, ascent 1600 and descent 448, height 16
    // gives em = 16 * 2048 / 2048 = 16, ascent lround(12.5) = 13 and line height 16.
    if (fontDesc.height >= 0)
    {
        em = requested * upem / (faceAscent + faceDescent);
        this->lineHeight = requested;
        this->ascent = int(std::lround(faceAscent * em / upem));
    }
    else
    {
        // A negative height is the em itself: with the same face, -16 gives em 16, ascent 13 and
        // line height 13 + lround(3.5) = 17.
        em = requested;
        this->ascent = int(std::lround(faceAscent * em / upem));
        this->lineHeight = this->ascent + int(std::lround(faceDescent * em / upem));
    }
    // At 72 dpi points equal pixels, and the size is given in 26.6 fixed point, hence em * 64.
    if (FT_Set_Char_Size(f, 0, FT_F26Dot6(std::lround(em * 64.0)), 72, 72) != 0)
    {
        if (error) *error = "font size not accepted by the face";
        return false;
    }
    // The average width comes from the OS/2 table scaled to pixels; without it, Advance('x')
    // rasterises that glyph now, which needs the size set above.
    int average = (os2 && os2->xAvgCharWidth > 0) ? int(std::lround(os2->xAvgCharWidth * em / upem)) : 0;
    if (average <= 0)
    {
        average = this->Advance('x');
    }
    // A tab spans eight average characters, and never less than one pixel.
    this->tabWidth = std::max(1, 8 * average);
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint)
{
    auto found = this->glyphs.find(codepoint);
    if (found != this->glyphs.end())
    {
        return found->second;
    }
    // Every code point is cached, even one that fails to load or render: it keeps zero size, and
    // after a failed load zero advance as well, so DrawText skips it.
    Glyph glyph;
    FT_Face f = this->face->handle;
    // A code point the face lacks gets glyph index 0, FreeType's missing-glyph glyph.
    const FT_UInt index = FT_Get_Char_Index(f, codepoint);
    const FT_Int32 target = this->mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL;
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT | target) == 0)
    {
        FT_GlyphSlot slot = f->glyph;
        if (this->embolden)
        {
            FT_GlyphSlot_Embolden(slot);
        }
        if (this->oblique)
        {
            FT_GlyphSlot_Oblique(slot);
        }
        // The advance is 26.6 fixed point, rounded to whole pixels: 600 gives (600 + 32) >> 6 = 9.
        glyph.advance = int((slot->advance.x + 32) >> 6);
        if (FT_Render_Glyph(slot, this->mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0)
        {
            const FT_Bitmap& bitmap = slot->bitmap;
            const int w = int(bitmap.width);
            const int h = int(bitmap.rows);
            std::vector<uint8_t> alpha(size_t(w) * size_t(h));
            for (int y = 0; y < h; y++)
            {
                const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * std::abs(bitmap.pitch);
                for (int x = 0; x < w; x++)
                {
                    uint8_t value = 0;
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    {
                        // Mono bitmaps pack eight pixels to a byte, with the leftmost pixel in the
                        // top bit; set bits become full alpha.
                        value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    }
                    else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                    {
                        // Grey levels are stretched so that the top level, num_grays - 1, becomes
                        // 255.
                        value = uint8_t(row[x] * 255 / std::max(1, int(bitmap.num_grays) - 1));
                    }
                    alpha[size_t(y) * size_t(w) + size_t(x)] = value;
                }
            }
            // When the atlas has no room the glyph keeps its advance but zero size, so it takes up
            // space and draws nothing.
            if (this->atlas.Insert(w, h, alpha.data(), w, &glyph.page, &glyph.x, &glyph.y))
            {
                glyph.width = w;
                glyph.height = h;
                glyph.left = slot->bitmap_left;
                glyph.top = slot->bitmap_top;
            }
        }
    }
    // References into an unordered_map survive rehashing, so the returned reference stays valid as
    // more glyphs are cached.
    return this->glyphs.emplace(codepoint, glyph).first->second;
}

int Font::Advance(uint32_t codepoint)
{
    return this->GetGlyph(codepoint).advance;
}

void Font::PreloadText(const char* text, int count)
{
    for (uint32_t c : DecodeUtf8(text, count))
    {
        this->GetGlyph(c);
    }
}

bool Font::ClipQuad(GlyphQuad& q, const Rect& clip) const
{
    const float left = float(clip.left), top = float(clip.top);
    const float right = float(clip.right), bottom = float(clip.bottom);
    // A quad wholly outside the rectangle, or only touching its edge, is dropped.
    if (q.x1 <= left || q.x0 >= right || q.y1 <= top || q.y0 >= bottom)
    {
        return false;
    }
    // The texture step per pixel lets a cut edge move u or v in proportion: x 10..20 with u
    // 0..0.1, clipped at left 15, gives u0 = 0.05.
    const float du = (q.u1 - q.u0) / (q.x1 - q.x0);
    const float dv = (q.v1 - q.v0) / (q.y1 - q.y0);
    if (q.x0 < left) q.u0 += (left - q.x0) * du, q.x0 = left;
    if (q.x1 > right) q.u1 -= (q.x1 - right) * du, q.x1 = right;
    if (q.y0 < top) q.v0 += (top - q.y0) * dv, q.y0 = top;
    if (q.y1 > bottom) q.v1 -= (q.y1 - bottom) * dv, q.y1 = bottom;
    return true;
}

int Font::DrawText(SpriteBatch* sprite, const char* text, int count, Rect* rect, uint32_t format, Color color)
{
    // Cleared first, so LastQuads is empty after a call without a rectangle.
    this->quads.clear();
    if (!rect)
    {
        return 0;
    }
    LayoutText(*this, text, count, *rect, format, &this->layout);
    if (format & DT_CALCRECT)
    {
        *rect = this->layout.bounds;
        return this->layout.height;
    }
    for (const PlacedGlyph& placed : this->layout.glyphs)
    {
        const Glyph& g = this->GetGlyph(placed.codepoint);
        if (g.width == 0 || g.height == 0)
        {
            continue;
        }
        const AtlasPage& page = this->atlas.Page(g.page);
        GlyphQuad q;
        q.x0 = float(placed.x + g.left);
        // placed.y + ascent is the baseline, and top lies above it: placed.y 0, ascent 13 and top
        // 11 put the bitmap at y 2.
        q.y0 = float(placed.y + this->ascent - g.top);
        q.x1 = q.x0 + float(g.width);
        q.y1 = q.y0 + float(g.height);
        // Texture coordinates are the glyph's place in its page divided by the page size.
        q.u0 = float(g.x) / float(page.width);
        q.v0 = float(g.y) / float(page.height);
        q.u1 = float(g.x + g.width) / float(page.width);
        q.v1 = float(g.y + g.height) / float(page.height);
        q.page = g.page;
        if (!(format & DT_NOCLIP) && !this->ClipQuad(q, *rect))
        {
            continue;
        }
        this->quads.push_back(q);
    }
    if (sprite)
    {
        for (const GlyphQuad& q : this->quads)
        {
            const AtlasPage& page = this->atlas.Page(q.page);
            SpriteTexture texture;
            // The handle is the address of the page inside this font's atlas.
            texture.handle = &page;
            texture.kind = SpriteTextureKind::GlyphPage;
            texture.width = page.width;
            texture.height = page.height;
            sprite->DrawQuad(texture, q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, color);
        }
    }
    return this->layout.height;
}
}
}
