//------------------------------------------------------------------------------
//  kydata/skycube.cc
//------------------------------------------------------------------------------
#include "kydata/skycube.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kydata
{
namespace
{
const float Pi = 3.14159265358979f;

// Scrambles all 32 bits so that a change in any input bit spreads over the whole result; Hash
// chains it once per input.
uint32_t Mix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

/// 0..1 from a lattice cell, the layer's seed and what the number is for
float Hash(int i, int j, int k, unsigned seed, unsigned what)
{
    // Seed and purpose are mixed first, then each lattice coordinate in turn, so the five purposes
    // Stars asks for (0 to 4) give unrelated numbers for the same cell.
    uint32_t h = Mix(seed * 0x9e3779b9u + what);
    h = Mix(h ^ uint32_t(i));
    h = Mix(h ^ (uint32_t(j) * 0x85ebca6bu));
    h = Mix(h ^ (uint32_t(k) * 0xc2b2ae35u));
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never reaches 1.
    return float(h >> 8) * (1.0f / 16777216.0f);
}

float SmoothFall(float edge, float x)
{
    // A smoothstep that falls from 1 at x = 0 to 0 at x >= edge; with edge 2 and x 1, t is 0.5 and
    // the result is 0.5.
    const float t = std::min(std::max(1.0f - x / edge, 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// the picture's colour at (u, v), bilinear, across u repeating, v clamped
ImageData::Color Sample(const ImageData& picture, float u, float v)
{
    const int w = picture.Width(), h = picture.Height();
    // The half-texel shift puts texel centres at whole coordinates; y is clamped to the first and
    // last rows so the poles do not blend past the picture's edge.
    const float x = u * float(w) - 0.5f, y = std::min(std::max(v * float(h) - 0.5f, 0.0f), float(h - 1));
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    // A double modulo wraps negative columns: with w = 4 and u = 0, x is -0.5, fx is -1, x0 is 3
    // and x1 is 0, so the seam blends the last and first columns half and half.
    const int x0 = ((int(fx) % w) + w) % w, x1 = (x0 + 1) % w;
    // At the clamped bottom row y1 stays at h - 1 and ay is 0, so no row past the picture is read.
    const int y0 = int(fy), y1 = std::min(y0 + 1, h - 1);
    ImageData::Color c;
    const ImageData::Color& p00 = picture.Pixel(x0, y0);
    const ImageData::Color& p10 = picture.Pixel(x1, y0);
    const ImageData::Color& p01 = picture.Pixel(x0, y1);
    const ImageData::Color& p11 = picture.Pixel(x1, y1);
    c.r = (p00.r * (1 - ax) + p10.r * ax) * (1 - ay) + (p01.r * (1 - ax) + p11.r * ax) * ay;
    c.g = (p00.g * (1 - ax) + p10.g * ax) * (1 - ay) + (p01.g * (1 - ax) + p11.g * ax) * ay;
    c.b = (p00.b * (1 - ax) + p10.b * ax) * (1 - ay) + (p01.b * (1 - ax) + p11.b * ax) * ay;
    c.a = 1.0f;
    return c;
}

// Lowest byte first, the little-endian order of the DDS header.
void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
    {
        out.push_back(char((v >> (8 * i)) & 0xff));
    }
}

uint8_t Byte(float v)
{
    // Clamps to 0..1 first, so light that stars have summed above 1 saturates at 255; 0.5 rounds
    // to 128.
    return uint8_t(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255.0f));
}
}

// Every texel starts black and opaque, and Wrap and Stars only ever add to it.
SkyCube::SkyCube(int size) : size(size), texels(size_t(6) * size_t(size) * size_t(size))
{
    for (ImageData::Color& c : this->texels)
    {
        c = ImageData::Color{0, 0, 0, 1};
    }
}

const ImageData::Color& SkyCube::Texel(int face, int x, int y) const
{
    // Faces are stored one after another, rows within a face: with size 4, face 1, x 2, y 3 the
    // index is (1 * 4 + 3) * 4 + 2 = 30. This order is also the face order Dds writes.
    return this->texels[(size_t(face) * size_t(this->size) + size_t(y)) * size_t(this->size) + size_t(x)];
}

ImageData::Color& SkyCube::At(int face, int x, int y)
{
    return this->texels[(size_t(face) * size_t(this->size) + size_t(y)) * size_t(this->size) + size_t(x)];
}

void SkyCube::Direction(int face, float x, float y, float dir[3]) const
{
    // x and y are texel coordinates, so s and t run from -1 at one edge of the face to 1 at the
    // other; Wrap passes x + 0.5 to hit texel centres.
    const float s = 2.0f * x / float(this->size) - 1.0f, t = 2.0f * y / float(this->size) - 1.0f;
    // The axis component is ±1 and the others lie in -1..1, so the vector's length is between 1
    // and the square root of 3.
    const float faces[6][3] = {{1, -t, -s}, {-1, -t, s}, {s, 1, t}, {s, -1, -t}, {s, -t, 1}, {-s, -t, -1}};
    dir[0] = faces[face][0], dir[1] = faces[face][1], dir[2] = faces[face][2];
}

void SkyCube::Wrap(const ImageData& picture, const ImageData::Color& tint)
{
    for (int face = 0; face < 6; face++)
    {
        for (int y = 0; y < this->size; y++)
        {
            for (int x = 0; x < this->size; x++)
            {
                float d[3];
                this->Direction(face, float(x) + 0.5f, float(y) + 0.5f, d);
                const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
                // atan2 needs no unit vector; u is 0.5 looking along +X and 1 along -X.
                const float u = std::atan2(d[2], d[0]) / (2.0f * Pi) + 0.5f;
                // Only the y component is normalised; v is 0 straight up (+Y, the picture's top
                // row) and 1 straight down. The clamp keeps rounding just past ±1 out of acos.
                const float v = std::acos(std::min(std::max(d[1] / len, -1.0f), 1.0f)) / Pi;
                const ImageData::Color c = Sample(picture, u, v);
                ImageData::Color& texel = this->At(face, x, y);
                // The picture is added, not assigned, so Wrap may be called more than once and
                // stars may be painted before or after it.
                texel.r += c.r * tint.r, texel.g += c.g * tint.g, texel.b += c.b * tint.b;
            }
        }
    }
}

void SkyCube::Stars(unsigned seed, float cells, float rare, float size, float gain)
{
    // The number of cells on each side of the origin, per axis, that can hold a star near the
    // sphere of radius cells.
    const int reach = int(std::ceil(cells + size)) + 1;
    for (int i = -reach; i < reach; i++)
    {
        for (int j = -reach; j < reach; j++)
        {
            // the cells of this column that the sphere can pass near
            const float nx = std::max(0.0f, std::max(float(i), -float(i + 1)));
            const float ny = std::max(0.0f, std::max(float(j), -float(j + 1)));
            // nx and ny are the distances from the origin to the column's nearest side on each
            // axis: i for a cell [i, i + 1] with i >= 0, -(i + 1) below.
            const float near2 = nx * nx + ny * ny;
            // The margin of 2 beyond cells + size leaves room for where the star sits inside its
            // cell; a column farther out cannot reach the shell.
            const float outer = cells + size + 2.0f;
            if (near2 > outer * outer)
            {
                continue;
            }
            // How far along k the outer sphere reaches within this column.
            const int kMax = int(std::ceil(std::sqrt(outer * outer - near2)));
            // cells wholly inside the shell's inner side hold no star in reach
            const float fx = float(std::max(std::abs(i), std::abs(i + 1)));
            const float fy = float(std::max(std::abs(j), std::abs(j + 1)));
            const float inner = std::max(cells - size - 2.0f, 0.0f);
            // fx and fy are the column's farthest extents; where its whole cross-section lies
            // inside the inner radius, kIn cells each way along k lie wholly inside it too.
            const float hollow2 = inner * inner - fx * fx - fy * fy;
            const int kIn = hollow2 > 0.0f ? int(std::floor(std::sqrt(hollow2))) : 0;
            for (int k = -kMax - 1; k <= kMax; k++)
            {
                // For k from -kIn + 1 to kIn - 1 the cell lies inside the inner sphere; setting k
                // to kIn - 1 jumps past them all, the loop's increment landing on kIn.
                if (std::max(std::abs(k), std::abs(k + 1)) < kIn)
                {
                    k = kIn - 1;
                    continue;
                }
                const float h = Hash(i, j, k, seed, 0);
                // Only cells whose hash is at or above rare hold a star: rare 0.98 keeps about one
                // cell in fifty.
                if (h < rare)
                {
                    continue;
                }
                // The star sits between 0.2 and 0.8 of the way across its cell on each axis, away
                // from its neighbours' stars.
                const float q[3] = {float(i) + 0.2f + 0.6f * Hash(i, j, k, seed, 1),
                                    float(j) + 0.2f + 0.6f * Hash(i, j, k, seed, 2),
                                    float(k) + 0.2f + 0.6f * Hash(i, j, k, seed, 3)};
                const float dist = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
                const float gap = std::fabs(dist - cells);
                // A star farther than size from the sphere's surface is not seen.
                if (gap >= size)
                {
                    continue;
                }
                // the disc where the sphere cuts the star's ball, and its light
                const float radius = std::sqrt(size * size - gap * gap);
                // The hash above rare is rescaled to 0..1: with rare 0.98 and h 0.99 that factor
                // is 0.5.
                const float peak = SmoothFall(size, gap) * (h - rare) / (1.0f - rare) * gain;
                const float hue = Hash(i, j, k, seed, 4);
                // About one star in five is blue and about three in twenty yellow; the rest are
                // white.
                const ImageData::Color tint = hue < 0.2f    ? ImageData::Color{0.7f, 0.8f, 1.0f, 1}
                                              : hue > 0.85f ? ImageData::Color{1.0f, 0.9f, 0.7f, 1}
                                                            : ImageData::Color{1, 1, 1, 1};
                const float dir[3] = {q[0] / dist, q[1] / dist, q[2] / dist};
                // radius in direction units, then its light over the disc
                const ImageData::Color light{tint.r * peak, tint.g * peak, tint.b * peak,
                                             0.6f * Pi * radius * radius / (cells * cells)};
                this->Splat(dir, radius / cells, light);
            }
        }
    }
}

void SkyCube::Splat(const float dir[3], float radius, const ImageData::Color& light)
{
    const float n = float(this->size);
    for (int face = 0; face < 6; face++)
    {
        // Faces come in pairs per axis; m is the direction's component along this face's outward
        // axis.
        const int axis = face / 2;
        const float m = (face % 2) ? -dir[axis] : dir[axis];
        // Faces the direction points away from, or meets only at a steep slant, are skipped; a
        // star near an edge still lands on two or three faces, so its dot continues across the
        // seam.
        if (m <= 0.3f)
        {
            continue;
        }
        float s = 0, t = 0;
        switch (face)
        {
        // Each case projects onto the face plane and inverts Direction: face 0 looks along (1, -t,
        // -s), so s = -z / x and t = -y / x.
        case 0: s = -dir[2] / m, t = -dir[1] / m; break;
        case 1: s = dir[2] / m, t = -dir[1] / m; break;
        case 2: s = dir[0] / m, t = dir[2] / m; break;
        case 3: s = dir[0] / m, t = -dir[2] / m; break;
        case 4: s = dir[0] / m, t = -dir[1] / m; break;
        default: s = -dir[0] / m, t = -dir[1] / m; break;
        }
        // direction units to texels on this face; a dot at least a texel across
        const float texelsPerUnit = 0.5f * n / m;
        const float sigma = std::max(0.5f * radius * texelsPerUnit, 0.5f);
        const float energy = light.a * texelsPerUnit * texelsPerUnit;
        // Dividing by the Gaussian's integral 2πσ² makes the weights sum to about the disc's area
        // in texels, so a star's total light stays the same whatever the face size or blur.
        const float scale = energy / (2.0f * Pi * sigma * sigma);
        const float cx = (s + 1.0f) * 0.5f * n, cy = (t + 1.0f) * 0.5f * n;
        const int reach = int(std::ceil(3.0f * sigma));
        // A dot whose centre lies more than its reach outside the face cannot touch it.
        if (cx < -float(reach) || cy < -float(reach) || cx > n + float(reach) || cy > n + float(reach))
        {
            continue;
        }
        // Three sigma each way covers nearly all the Gaussian; texels off the face are dropped
        // below.
        for (int y = int(std::floor(cy)) - reach; y <= int(std::floor(cy)) + reach; y++)
        {
            for (int x = int(std::floor(cx)) - reach; x <= int(std::floor(cx)) + reach; x++)
            {
                if (x < 0 || y < 0 || x >= this->size || y >= this->size)
                {
                    continue;
                }
                const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                const float w = scale * std::exp(-(dx * dx + dy * dy) / (2.0f * sigma * sigma));
                ImageData::Color& texel = this->At(face, x, y);
                texel.r += light.r * w, texel.g += light.g * w, texel.b += light.b * w;
            }
        }
    }
}

std::string SkyCube::Dds(Channels channels) const
{
    const bool light = channels == Light;
    // The four-byte magic, then a 124-byte header of 31 little-endian words.
    std::string out = "DDS ";
    const uint32_t n = uint32_t(this->size);
    // header: caps, height, width, pitch, pixel format
    Put32(out, 124);
    // The flags mark the caps, height, width, pitch and pixel format fields as filled in.
    Put32(out, 0x1u | 0x2u | 0x4u | 0x8u | 0x1000u);
    Put32(out, n);
    Put32(out, n);
    // Pitch is bytes per row: four per texel for X8R8G8B8, one for A8.
    Put32(out, n * (light ? 1u : 4u));
    Put32(out, 0);
    // One mip level after a depth of 0, then eleven reserved words.
    Put32(out, 1);
    for (int i = 0; i < 11; i++)
    {
        Put32(out, 0);
    }
    // pixel format: flags, four-character code, bits, r, g, b, a masks
    const uint32_t colour[7] = {0x40u, 0, 32, 0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0};
    // Colour has the RGB flag, 32 bits and masks that put blue in the lowest byte; light is an
    // alpha-only 8-bit format.
    const uint32_t alpha[7] = {0x2u, 0, 8, 0, 0, 0, 0xffu};
    Put32(out, 32);
    // The pixel format block is 32 bytes: its size, then the seven words of the chosen format.
    for (uint32_t word : light ? alpha : colour)
    {
        Put32(out, word);
    }
    // a complex texture: a cube map with all six faces
    Put32(out, 0x8u | 0x1000u);
    Put32(out, 0x200u | 0x400u | 0x800u | 0x1000u | 0x2000u | 0x4000u | 0x8000u);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    out.reserve(out.size() + this->texels.size() * (light ? 1 : 4));
    // Texels go out face by face in the stored order +X, -X, +Y, -Y, +Z, -Z, which is the order
    // DDS cube maps expect.
    for (const ImageData::Color& c : this->texels)
    {
        if (light)
        {
            // Luminance with the Rec. 601 weights; light above 1 saturates in Byte.
            out.push_back(char(Byte(0.299f * c.r + 0.587f * c.g + 0.114f * c.b)));
            continue;
        }
        // B, G, R, then an opaque padding byte: read as a little-endian word this matches the
        // masks above.
        out.push_back(char(Byte(c.b)));
        out.push_back(char(Byte(c.g)));
        out.push_back(char(Byte(c.r)));
        out.push_back(char(0xff));
    }
    return out;
}
}
