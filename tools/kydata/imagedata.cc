//------------------------------------------------------------------------------
//  kydata/imagedata.cc
//------------------------------------------------------------------------------
#include "kydata/imagedata.h"
#include "kydata/pixelfont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace kydata
{
namespace
{
// The stb write callback. context is the string that Png passes in, and each encoded chunk is
// appended to it in order.
void Append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// Clamps to 0..1 before scaling, so values pushed out of range by Noise, Add or panel shading
// saturate. For example, 0.5 gives lround(127.5) = 128.
uint8_t Byte(float v)
{
    return uint8_t(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

ImageData::Color Mix(const ImageData::Color& a, const ImageData::Color& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// xorshift: the same sequence on every machine
uint32_t Next(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

/// 0..1
float Fraction(uint32_t& state)
{
    // The low 24 bits fit a float's mantissa exactly, so the result is an exact fraction from 0 to
    // 1, both ends included.
    return float(Next(state) & 0xffffff) / float(0xffffff);
}

uint32_t Start(unsigned seed, uint32_t salt)
{
    uint32_t state = seed * 2654435761u + salt;
    // A zero state would make xorshift return zero forever, so it is replaced by 1.
    return state ? state : 1u;
}

int Wrap(int i, int period)
{
    // The result is never negative for a positive period; for example, Wrap(-1, 8) is 7. This
    // keeps lattice and pixel indices inside the repeating range.
    const int m = i % period;
    return (m < 0) ? m + period : m;
}

/// gradient noise on a lattice that repeats every px x py cells: -1..1
float Perlin(float x, float y, int px, int py, unsigned seed)
{
    static const float dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                     {0.7071f, 0.7071f}, {-0.7071f, 0.7071f}, {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    auto corner = [&](int cx, int cy) {
        // Corner coordinates are wrapped by the period before hashing, so cell px gets the same
        // gradient as cell 0 and the noise tiles every px by py cells.
        uint32_t h = uint32_t(Wrap(ix + cx, px)) * 73856093u ^ uint32_t(Wrap(iy + cy, py)) * 19349663u ^
                     (seed * 2654435761u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        const float* d = dirs[h & 7];
        return d[0] * (fx - float(cx)) + d[1] * (fy - float(cy));
    };
    // Quintic fade 6t^5 - 15t^4 + 10t^3: it has zero slope and curvature at both ends, so cell
    // borders do not show.
    const float u = fx * fx * fx * (fx * (fx * 6 - 15) + 10), v = fy * fy * fy * (fy * (fy * 6 - 15) + 10);
    const float a = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * u;
    const float b = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * u;
    return (a + (b - a) * v) * 1.414f;
}

/// octaves of noise at u, v (0..1 across the picture): -1..1
float Octaves(float u, float v, int cellsX, int cellsY, int octaves, unsigned seed)
{
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; o++)
    {
        // Each octave halves the amplitude, doubles the whole-number cell counts so it still
        // tiles, and moves the seed by 101.
        sum += amp * Perlin(u * float(cellsX), v * float(cellsY), cellsX, cellsY, seed + unsigned(o) * 101u);
        total += amp;
        amp *= 0.5f;
        cellsX *= 2;
        cellsY *= 2;
    }
    // Divides by the amplitude total, then boosts by 1.6 and clamps. For example, four octaves
    // total 1 + 0.5 + 0.25 + 0.125 = 1.875.
    return std::max(-1.0f, std::min(1.0f, sum / total * 1.6f));
}

// Stops are taken as sorted by v: the first stop whose v is not below the value ends the search.
// Outside the first and last stops, the end colour holds.
ImageData::Color RampColor(const std::vector<ImageData::Stop>& ramp, float v)
{
    if (ramp.empty())
    {
        return {v, v, v, 1};
    }
    if (v <= ramp.front().v)
    {
        return ramp.front().c;
    }
    for (size_t i = 1; i < ramp.size(); i++)
    {
        if (v <= ramp[i].v)
        {
            const float span = ramp[i].v - ramp[i - 1].v;
            // Two stops at the same v give a span of 0, and t = 1 picks the later colour, which
            // makes a hard edge.
            return Mix(ramp[i - 1].c, ramp[i].c, (span > 0) ? (v - ramp[i - 1].v) / span : 1.0f);
        }
    }
    return ramp.back().c;
}
}

// Every pixel starts as the default Color, opaque white.
ImageData::ImageData(int width, int height) : width(width), height(height), pixels(size_t(width) * size_t(height))
{
}

void ImageData::Fill(const Color& c)
{
    std::fill(this->pixels.begin(), this->pixels.end(), c);
}

void ImageData::Gradient(const Color& top, const Color& bottom)
{
    for (int y = 0; y < this->height; y++)
    {
        // A picture one pixel high takes only the top colour, which also avoids dividing by zero.
        const float t = (this->height > 1) ? float(y) / float(this->height - 1) : 0.0f;
        for (int x = 0; x < this->width; x++)
        {
            this->At(x, y) = Mix(top, bottom, t);
        }
    }
}

void ImageData::Noise(float amount, unsigned seed)
{
    // The seed alone fixes the sequence. The same offset goes to r, g and b, so the noise is grey
    // and may leave 0..1 until Png clamps it.
    uint32_t state = seed * 2654435761u + 1u;
    for (Color& c : this->pixels)
    {
        // xorshift: the same sequence on every machine
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float n = (float(state & 0xffff) / 65535.0f * 2.0f - 1.0f) * amount;
        c.r += n, c.g += n, c.b += n;
    }
}

void ImageData::Grid(int spacing, const Color& c)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            // Rows and columns at multiples of spacing get the colour, starting at 0. Spacing 8 on
            // a picture 32 wide paints columns 0, 8, 16 and 24.
            if (x % spacing == 0 || y % spacing == 0)
            {
                this->At(x, y) = c;
            }
        }
    }
}

void ImageData::Border(int border, const Color& c)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            if (x < border || y < border || x >= this->width - border || y >= this->height - border)
            {
                this->At(x, y) = c;
            }
        }
    }
}

void ImageData::Glow(const Color& c, float power)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            // Pixel centres are mapped to -1..1, so t is near 1 at the centre, 0 at distance 1 and
            // in the corners. power sharpens the falloff.
            const float dx = (float(x) + 0.5f) / float(this->width) * 2.0f - 1.0f;
            const float dy = (float(y) + 0.5f) / float(this->height) * 2.0f - 1.0f;
            const float t = std::pow(std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)), power);
            // Replaces each pixel, alpha included, with the colour scaled by t.
            this->At(x, y) = {c.r * t, c.g * t, c.b * t, c.a * t};
        }
    }
}

void ImageData::Rect(int x, int y, int w, int h, const Color& c)
{
    // The loops clip to the picture, so a rectangle partly or wholly outside draws only its inside
    // part. A size of zero or less draws nothing.
    for (int j = std::max(0, y); j < std::min(this->height, y + h); j++)
    {
        for (int i = std::max(0, x); i < std::min(this->width, x + w); i++)
        {
            this->At(i, j) = c;
        }
    }
}

void ImageData::Frame(int x, int y, int w, int h, const Color& c)
{
    this->Rect(x, y, w, 1, c);
    this->Rect(x, y + h - 1, w, 1, c);
    this->Rect(x, y, 1, h, c);
    this->Rect(x + w - 1, y, 1, h, c);
}

void ImageData::Blend(int x, int y, const Color& c, float cover)
{
    // Points outside the picture are ignored; Text and Disc rely on this near the edges.
    if (x < 0 || y < 0 || x >= this->width || y >= this->height)
    {
        return;
    }
    Color& p = this->At(x, y);
    const float a = std::max(0.0f, std::min(1.0f, c.a * cover));
    // Moves the colour toward c by the clamped coverage a, and combines alpha by the over rule a +
    // p.a(1 - a).
    p = {p.r + (c.r - p.r) * a, p.g + (c.g - p.g) * a, p.b + (c.b - p.b) * a, a + p.a * (1.0f - a)};
}

void ImageData::Apply(Color& p, const Color& c, Mode mode) const
{
    switch (mode)
    {
    case Replace:
        p = c;
        break;
    case Over:
        p = {p.r + (c.r - p.r) * c.a, p.g + (c.g - p.g) * c.a, p.b + (c.b - p.b) * c.a, c.a + p.a * (1.0f - c.a)};
        break;
    case Add:
        // Add keeps the picture's alpha and weights the added light by c's alpha.
        p = {p.r + c.r * c.a, p.g + c.g * c.a, p.b + c.b * c.a, p.a};
        break;
    case Multiply:
        p = {p.r * c.r, p.g * c.g, p.b * c.b, p.a};
        break;
    case Alpha:
        p.a = c.a;
        break;
    }
}

void ImageData::HorizontalGradient(const Color& left, const Color& right)
{
    for (int x = 0; x < this->width; x++)
    {
        const Color c = Mix(left, right, (this->width > 1) ? float(x) / float(this->width - 1) : 0.0f);
        for (int y = 0; y < this->height; y++)
        {
            this->At(x, y) = c;
        }
    }
}

float ImageData::FbmValue(const Fbm& fbm, float u, float v) const
{
    const int cx = std::max(1, fbm.scale * fbm.stretchX), cy = std::max(1, fbm.scale * fbm.stretchY);
    const int octaves = std::max(1, std::min(10, fbm.octaves));
    // A warp of 0 skips the displacement. Otherwise two 3-octave noises with their own seeds shift
    // u and v by up to warp cells; warp 2 over 8 cells moves a point at most 0.25 of the picture.
    if (fbm.warp != 0.0f)
    {
        // a periodic displacement keeps the picture seamless
        const float du = Octaves(u, v, cx, cy, 3, fbm.seed + 7001u);
        const float dv = Octaves(u, v, cx, cy, 3, fbm.seed + 9001u);
        u += fbm.warp * du / float(cx);
        v += fbm.warp * dv / float(cy);
    }
    float n = Octaves(u, v, cx, cy, octaves, fbm.seed);
    // ridge and bands replace this value rather than build on it, and bands wins when both are
    // set.
    float value = 0.5f + 0.5f * n;
    if (fbm.ridge)
    {
        value = 1.0f - std::fabs(n);
    }
    if (fbm.bands > 0.0f)
    {
        // bands counts sine cycles from top to bottom (bands 3 gives three light-dark cycles), and
        // n bends them by up to 1.2 radians.
        value = 0.5f + 0.5f * std::sin(6.2831853f * fbm.bands * v + 1.2f * n);
    }
    return std::max(0.0f, std::min(1.0f, value));
}

void ImageData::FractalNoise(const Fbm& fbm)
{
    for (int y = 0; y < this->height; y++)
    {
        for (int x = 0; x < this->width; x++)
        {
            // Sampling at pixel centres spaces u and v evenly over 0..1.
            const float u = (float(x) + 0.5f) / float(this->width), v = (float(y) + 0.5f) / float(this->height);
            this->Apply(this->At(x, y), RampColor(fbm.ramp, this->FbmValue(fbm, u, v)), fbm.mode);
        }
    }
}

void ImageData::Stars(unsigned seed, int count, const Color& c)
{
    // Each layer mixes its own salt into the seed, so Stars, Panels and Lights with equal seeds do
    // not draw the same sequence.
    uint32_t state = Start(seed, 31u);
    for (int i = 0; i < count; i++)
    {
        // The modulo covers Fraction returning exactly 1, which would otherwise give x equal to
        // the width.
        const int x = int(Fraction(state) * float(this->width)) % this->width;
        const int y = int(Fraction(state) * float(this->height)) % this->height;
        // Cubing makes most stars faint: only draws above about 0.843 pass the 0.6 threshold for a
        // cross.
        const float b = std::pow(Fraction(state), 3.0f);
        const Color light{c.r * b, c.g * b, c.b * b, c.a};
        this->Apply(this->At(x, y), light, Add);
        if (b > 0.6f)
        {
            // the bright ones get a small cross
            const Color halo{light.r * 0.4f, light.g * 0.4f, light.b * 0.4f, c.a};
            const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : around)
            {
                // The cross wraps around the edges, so the layer still tiles.
                this->Apply(this->At(Wrap(x + d[0], this->width), Wrap(y + d[1], this->height)), halo, Add);
            }
        }
    }
}

void ImageData::Panels(unsigned seed, int minSize, int maxSize, float amount, const Color& c)
{
    uint32_t state = Start(seed, 57u);
    // Raising maxSize to at least twice minSize keeps every forced split possible. Because open is
    // a stack, the order of pushes fixes how the random draws are spent, and so the output bytes.
    minSize = std::max(2, minSize);
    maxSize = std::max(minSize * 2, maxSize);
    struct Box
    {
        int x, y, w, h;
    };
    std::vector<Box> open = {{0, 0, this->width, this->height}};
    while (!open.empty())
    {
        const Box b = open.back();
        open.pop_back();
        const bool wide = b.w >= b.h;
        const int len = wide ? b.w : b.h;
        // A box longer than maxSize on either side must split; otherwise it splits with chance 0.6
        // if it is at least 2 * minSize long.
        const bool must = (b.w > maxSize) || (b.h > maxSize);
        const bool may = (len >= 2 * minSize) && (Fraction(state) < 0.6f);
        if ((must || may) && len >= 2 * minSize)
        {
            // For draws below 1, the cut runs from minSize to len - minSize; len 20 with minSize 4
            // gives cuts of 4..16.
            const int cut = minSize + int(Fraction(state) * float(len - 2 * minSize + 1));
            if (wide)
            {
                open.push_back({b.x, b.y, cut, b.h});
                open.push_back({b.x + cut, b.y, b.w - cut, b.h});
            }
            else
            {
                open.push_back({b.x, b.y, b.w, cut});
                open.push_back({b.x, b.y + cut, b.w, b.h - cut});
            }
            continue;
        }
        // The plate's shade scales its colour by 1 +- amount. The seam is blended on its top row
        // and left column only, so two touching plates share one seam line.
        const float shade = 1.0f + amount * (Fraction(state) * 2.0f - 1.0f);
        for (int y = b.y; y < b.y + b.h; y++)
        {
            for (int x = b.x; x < b.x + b.w; x++)
            {
                Color& p = this->At(x, y);
                p = {p.r * shade, p.g * shade, p.b * shade, p.a};
                if (x == b.x || y == b.y)
                {
                    this->Blend(x, y, c, 1.0f);
                }
            }
        }
    }
}

void ImageData::Lights(unsigned seed, int count, int w, int h, const Color& c)
{
    uint32_t state = Start(seed, 91u);
    w = std::max(1, w);
    h = std::max(1, h);
    for (int i = 0; i < count; i++)
    {
        // A run holds 2 to 8 windows, each start 2 * w apart, wrapping around the edges.
        const int run = 2 + int(Fraction(state) * 7.0f);
        const int y = int(Fraction(state) * float(this->height));
        int x = int(Fraction(state) * float(this->width));
        for (int k = 0; k < run; k++, x += 2 * w)
        {
            for (int j = 0; j < h; j++)
            {
                for (int q = 0; q < w; q++)
                {
                    // The pixel is assigned rather than blended, so it also takes c's alpha.
                    this->At(Wrap(x + q, this->width), Wrap(y + j, this->height)) = c;
                }
            }
        }
    }
}

void ImageData::Text(int x, int y, int scale, const Color& c, const std::string& text, bool centred)
{
    scale = std::max(1, scale);
    // advance is the glyph width plus one blank column, all scaled.
    const int advance = (PixelFont::Width + 1) * scale;
    size_t start = 0;
    int top = y;
    // The test uses <= so an empty text or a trailing '|' still passes through once with an empty
    // line.
    while (start <= text.size())
    {
        size_t end = text.find('|', start);
        end = (end == std::string::npos) ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        // A centred line is width count * advance - scale, without the last blank column, and is
        // shifted left by half of that.
        int left = centred ? x - (int(line.size()) * advance - scale) / 2 : x;
        for (char ch : line)
        {
            for (int gy = 0; gy < PixelFont::Height; gy++)
            {
                for (int gx = 0; gx < PixelFont::Width; gx++)
                {
                    if (!PixelFont::Pixel(ch, gx, gy))
                    {
                        continue;
                    }
                    for (int sy = 0; sy < scale; sy++)
                    {
                        for (int sx = 0; sx < scale; sx++)
                        {
                            this->Blend(left + gx * scale + sx, top + gy * scale + sy, c, 1.0f);
                        }
                    }
                }
            }
            left += advance;
        }
        // The line pitch is the glyph height plus two blank rows, scaled.
        top += (PixelFont::Height + 2) * scale;
        start = end + 1;
    }
}

void ImageData::Disc(float cx, float cy, float inner, float outer, const Color& c)
{
    // The bounding box of the circle, one pixel wider on each side for the smoothed edge, clipped
    // to the picture.
    const int x0 = std::max(0, int(std::floor(cx - outer - 1))), x1 = std::min(this->width, int(std::ceil(cx + outer + 1)));
    const int y0 = std::max(0, int(std::floor(cy - outer - 1))), y1 = std::min(this->height, int(std::ceil(cy + outer + 1)));
    for (int y = y0; y < y1; y++)
    {
        for (int x = x0; x < x1; x++)
        {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            // Coverage ramps over one pixel: a pixel centre exactly on outer gets 0.5. An inner
            // radius multiplies in a second ramp that smooths the hole's edge.
            float cover = std::max(0.0f, std::min(1.0f, outer - d + 0.5f));
            if (inner > 0.0f)
            {
                cover *= std::max(0.0f, std::min(1.0f, d - inner + 0.5f));
            }
            if (cover > 0.0f)
            {
                this->Blend(x, y, c, cover);
            }
        }
    }
}

void ImageData::Stripes(int x, int y, int w, int h, int width, const Color& c)
{
    width = std::max(1, width);
    for (int j = std::max(0, y); j < std::min(this->height, y + h); j++)
    {
        for (int i = std::max(0, x); i < std::min(this->width, x + w); i++)
        {
            // Stripes are counted from the picture's origin rather than the rectangle's, so
            // touching rectangles line up.
            if (((i + j) / width) % 2 == 0)
            {
                this->Blend(i, j, c, 1.0f);
            }
        }
    }
}

// Packs 8-bit RGBA rows top first with a stride of width * 4, and stb encodes them into the string
// through Append.
std::string ImageData::Png() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(this->pixels.size() * 4);
    for (const Color& c : this->pixels)
    {
        bytes.insert(bytes.end(), {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
    }
    std::string png;
    stbi_write_png_to_func(Append, &png, this->width, this->height, 4, bytes.data(), this->width * 4);
    return png;
}
}
