//------------------------------------------------------------------------------
//  Shelf-packed glyph pages.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/glyphatlas.h"

#include <cstring>

namespace platform
{
namespace d3dx
{
namespace
{
// One empty texel on every side of each glyph, so a w x h glyph takes (w+2) x (h+2) of a shelf.
const int kPadding = 1;
}

// Clamps the page size to 16..MaxPageSize: 8 becomes 16 and 5000 becomes 4096.
GlyphAtlas::GlyphAtlas(int size) : pageSize(size < 16 ? 16 : (size > MaxPageSize ? MaxPageSize : size)) {}

int GlyphAtlas::AddPage(int size)
{
    auto page = std::make_unique<AtlasPage>();
    page->width = size;
    page->height = size;
    // Pages start all zero, and padding texels are never written later, so they stay empty.
    page->pixels.assign(size_t(size) * size_t(size), 0);
    page->version = 1;
    this->pages.push_back(std::move(page));
    // states runs parallel to pages, one shelf list per page, so the two must grow and shrink
    // together.
    this->states.push_back(PageState());
    return int(this->pages.size()) - 1;
}

bool GlyphAtlas::Place(int index, int w, int h, int* x, int* y)
{
    AtlasPage& page = *this->pages[size_t(index)];
    PageState& state = this->states[size_t(index)];
    const int needW = w + 2 * kPadding;
    const int needH = h + 2 * kPadding;
    for (Shelf& shelf : state.shelves)
    {
        // a shelf takes glyphs up to its height, but not far smaller ones
        // that would waste most of it
        if (needH <= shelf.height && needH * 2 >= shelf.height && shelf.x + needW <= page.width)
        {
            *x = shelf.x + kPadding;
            *y = shelf.y + kPadding;
            // The shelf fills rightwards: a glyph 8 wide advances it by 10.
            shelf.x += needW;
            return true;
        }
    }
    // Reached only when no existing shelf took the glyph; a new shelf needs the padded height
    // below the last shelf.
    if (state.nextShelfY + needH > page.height || needW > page.width)
    {
        return false;
    }
    // The new shelf is as tall as this padded glyph and already holds it, so its x starts at
    // needW.
    state.shelves.push_back({state.nextShelfY, needH, needW});
    *x = kPadding;
    *y = state.nextShelfY + kPadding;
    state.nextShelfY += needH;
    return true;
}

bool GlyphAtlas::Insert(int w, int h, const uint8_t* pixels, int pitch, int* page, int* x, int* y)
{
    *page = 0;
    *x = *y = 0;
    if (w <= 0 || h <= 0)
    {
        // Empty glyphs succeed with page 0 at (0, 0) and create no page.
        return true;
    }
    if (w + 2 * kPadding > MaxPageSize || h + 2 * kPadding > MaxPageSize)
    {
        return false;
    }
    int index = -1;
    // First fit: pages are tried in order, and the first that places the glyph wins.
    for (int i = 0; i < int(this->pages.size()) && index < 0; i++)
    {
        if (this->Place(i, w, h, x, y))
        {
            index = i;
        }
    }
    if (index < 0)
    {
        int size = this->pageSize;
        // Doubles from the base size until the padded glyph fits: a 600x20 glyph with 512 pages
        // gets a 1024 page. On a fresh page with no shelves Place always succeeds.
        while (size < w + 2 * kPadding || size < h + 2 * kPadding)
        {
            size *= 2;
        }
        index = this->AddPage(size);
        this->Place(index, w, h, x, y);
    }
    AtlasPage& target = *this->pages[size_t(index)];
    for (int row = 0; row < h; row++)
    {
        // Copies w bytes per source row; the destination stride is the page width.
        memcpy(&target.pixels[size_t(*y + row) * size_t(target.width) + size_t(*x)],
               pixels + std::ptrdiff_t(row) * pitch, size_t(w));
    }
    // The raised version tells the device to upload this page again.
    target.version++;
    *page = index;
    return true;
}

void GlyphAtlas::Touch()
{
    for (auto& page : this->pages)
    {
        page->version++;
    }
}

void GlyphAtlas::Clear()
{
    // pageSize stays as constructed.
    this->pages.clear();
    this->states.clear();
}
}
}
