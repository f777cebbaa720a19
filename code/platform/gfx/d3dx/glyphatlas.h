#ifndef PLATFORM_GFX_D3DX_GLYPHATLAS_H
#define PLATFORM_GFX_D3DX_GLYPHATLAS_H
//------------------------------------------------------------------------------
//  Pages of 8-bit alpha holding rasterised glyphs, packed in shelves (rows
//  of the height of their tallest glyph) with one empty texel around each
//  glyph so filtering never bleeds a neighbour in. A full page starts a new
//  one. Each page counts a version that rises with every change, so the
//  device knows when to upload it again.
//------------------------------------------------------------------------------
#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
namespace d3dx
{
struct AtlasPage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< width x height alpha, rows top to bottom
    uint32_t version = 0;
};

class GlyphAtlas
{
public:
    /// Pages are pageSize x pageSize (a glyph that does not fit gets a page
    /// of the next power of two, up to MaxPageSize).
    explicit GlyphAtlas(int pageSize = 512);

    static const int MaxPageSize = 4096;

    /// Copies a w x h alpha bitmap (rows `pitch` bytes apart) in; false when
    /// it is larger than any page can be. Empty bitmaps take no room.
    bool Insert(int w, int h, const uint8_t* pixels, int pitch, int* page, int* x, int* y);

    int PageCount() const { return int(this->pages.size()); }
    const AtlasPage& Page(int index) const { return *this->pages[size_t(index)]; }

    /// Raises every page's version (after a device reset the pages must be
    /// uploaded again).
    void Touch();
    /// Drops every page.
    void Clear();

private:
    struct Shelf
    {
        int y;
        int height;
        int x;
    };
    struct PageState
    {
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
    };

    bool Place(int page, int w, int h, int* x, int* y);
    int AddPage(int size);

    int pageSize;
    std::vector<std::unique_ptr<AtlasPage>> pages;
    std::vector<PageState> states;
};
}
}
#endif
