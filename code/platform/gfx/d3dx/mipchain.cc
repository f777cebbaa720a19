//------------------------------------------------------------------------------
//  Box-filtered mip chains.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/mipchain.h"

#include "platform/gfx/d3dx/formatinfo.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/pixelconvert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform
{
namespace d3dx
{
namespace
{
// Texel extent of one mip level: width, height and depth.
struct Box
{
    int w, h, d;
};

/// Averages 2x2x2 neighbourhoods of an interleaved buffer of 4 channels.
template <typename T>
void Downsample(const T* src, Box s, T* dst, Box t)
{
    for (int z = 0; z < t.d; z++)
    {
        // Source indices are clamped to the last plane, row and column, so a source one texel
        // wide, high or deep reads that texel twice.
        const int z0 = std::min(2 * z, s.d - 1);
        const int z1 = std::min(2 * z + 1, s.d - 1);
        const int zs[2] = {z0, z1};
        // A source of depth 1 averages only its four texels (n = 4); volumes average eight.
        const int nz = (s.d > 1) ? 2 : 1;
        for (int y = 0; y < t.h; y++)
        {
            const int y0 = std::min(2 * y, s.h - 1);
            const int y1 = std::min(2 * y + 1, s.h - 1);
            T* out = dst + ((size_t(z) * size_t(t.h) + size_t(y)) * size_t(t.w)) * 4;
            for (int x = 0; x < t.w; x++, out += 4)
            {
                const int x0 = std::min(2 * x, s.w - 1);
                const int x1 = std::min(2 * x + 1, s.w - 1);
                float sum[4] = {0, 0, 0, 0};
                for (int iz = 0; iz < nz; iz++)
                {
                    const size_t plane = size_t(zs[iz]) * size_t(s.h);
                    const T* p00 = src + ((plane + size_t(y0)) * size_t(s.w) + size_t(x0)) * 4;
                    const T* p01 = src + ((plane + size_t(y0)) * size_t(s.w) + size_t(x1)) * 4;
                    const T* p10 = src + ((plane + size_t(y1)) * size_t(s.w) + size_t(x0)) * 4;
                    const T* p11 = src + ((plane + size_t(y1)) * size_t(s.w) + size_t(x1)) * 4;
                    for (int c = 0; c < 4; c++)
                    {
                        sum[c] += float(p00[c]) + float(p01[c]) + float(p10[c]) + float(p11[c]);
                    }
                }
                const float n = float(4 * nz);
                for (int c = 0; c < 4; c++)
                {
                    if (sizeof(T) == 1)
                    {
                        // Bytes are rounded to nearest: 1, 2, 2, 2 sum to 7, and 7 / 4 + 0.5 =
                        // 2.25 stores 2; float and wider types keep the exact mean.
                        out[c] = T(int(sum[c] / n + 0.5f));
                    }
                    else
                    {
                        out[c] = T(sum[c] / n);
                    }
                }
            }
        }
    }
}

/// Integer 2x2 mean of 32-bit pixels of four 8-bit channels: the common
/// case of a 2D texture, kept free of float work.
void Downsample8888(const uint8_t* src, Box s, uint8_t* dst, Box t)
{
    for (int y = 0; y < t.h; y++)
    {
        const uint8_t* row0 = src + size_t(std::min(2 * y, s.h - 1)) * size_t(s.w) * 4;
        const uint8_t* row1 = src + size_t(std::min(2 * y + 1, s.h - 1)) * size_t(s.w) * 4;
        uint8_t* out = dst + size_t(y) * size_t(t.w) * 4;
        for (int x = 0; x < t.w; x++, out += 4)
        {
            const size_t x0 = size_t(std::min(2 * x, s.w - 1)) * 4;
            const size_t x1 = size_t(std::min(2 * x + 1, s.w - 1)) * 4;
            for (int c = 0; c < 4; c++)
            {
                // Adding 2 before the shift rounds the mean to nearest: 1 + 2 + 2 + 2 + 2 = 9, and
                // 9 >> 2 = 2.
                out[c] = uint8_t((row0[x0 + size_t(c)] + row0[x1 + size_t(c)] + row1[x0 + size_t(c)] +
                                  row1[x1 + size_t(c)] + 2) >> 2);
            }
        }
    }
}

bool IsPlain8888(Format f)
{
    return f == Format::A8R8G8B8 || f == Format::X8R8G8B8 || f == Format::A8B8G8R8 || f == Format::X8B8G8R8;
}

Box LevelBox(const Image& image, int level)
{
    return {image.LevelWidth(level), image.LevelHeight(level), image.LevelDepth(level)};
}

size_t Texels(Box b)
{
    return size_t(b.w) * size_t(b.h) * size_t(b.d);
}

/// Decodes every slice of a level into one interleaved buffer.
template <typename T>
void ReadLevel(const Image& image, int face, int level, std::vector<T>& out)
{
    const Box b = LevelBox(image, level);
    out.resize(Texels(b) * 4);
    const size_t sliceTexels = size_t(b.w) * size_t(b.h);
    for (int z = 0; z < b.d; z++)
    {
        // Volume slices lie SliceSize bytes apart; each is decoded into its place in the
        // interleaved buffer, four values per texel.
        const uint8_t* in = image.Level(face, level) + image.SliceSize(level) * size_t(z);
        if (sizeof(T) == 1)
        {
            SurfaceToRgba8(image.GetFormat(), in, b.w, b.h, reinterpret_cast<uint8_t*>(out.data()) + sliceTexels * 4 * size_t(z));
        }
        else
        {
            // For float buffers each Rgba covers four consecutive floats, hence the offset here is
            // counted in texels, not floats.
            SurfaceToFloat(image.GetFormat(), in, b.w, b.h,
                           reinterpret_cast<Rgba*>(out.data()) + sliceTexels * size_t(z));
        }
    }
}

// The inverse of ReadLevel: each slice of the interleaved buffer is encoded back into the level's
// format, DXT included.
template <typename T>
void WriteLevel(Image& image, int face, int level, const std::vector<T>& in)
{
    const Box b = LevelBox(image, level);
    const size_t sliceTexels = size_t(b.w) * size_t(b.h);
    for (int z = 0; z < b.d; z++)
    {
        uint8_t* out = image.Level(face, level) + image.SliceSize(level) * size_t(z);
        if (sizeof(T) == 1)
        {
            Rgba8ToSurface(image.GetFormat(), reinterpret_cast<const uint8_t*>(in.data()) + sliceTexels * 4 * size_t(z),
                           b.w, b.h, out);
        }
        else
        {
            FloatToSurface(image.GetFormat(), reinterpret_cast<const Rgba*>(in.data()) + sliceTexels * size_t(z), b.w,
                           b.h, out);
        }
    }
}

// Walks down the chain keeping the previous level decoded in `above`; each lower level is filtered
// from those unencoded values, so the rounding or DXT loss of one stored level does not feed into
// the next.
template <typename T>
void FilterFace(Image& image, int face, int sourceLevel)
{
    std::vector<T> above;
    std::vector<T> below;
    ReadLevel(image, face, sourceLevel, above);
    for (int level = sourceLevel + 1; level < image.MipLevels(); level++)
    {
        const Box s = LevelBox(image, level - 1);
        const Box t = LevelBox(image, level);
        below.resize(Texels(t) * 4);
        Downsample(above.data(), s, below.data(), t);
        WriteLevel(image, face, level, below);
        // Swapping reuses both buffers across levels instead of reallocating.
        above.swap(below);
    }
}
}

// Each face takes one of three paths: in-place integer averaging for 2D 8888 formats, the byte
// path for other formats of at most 8 bits per channel (DXT included), and float for the rest. A
// sourceLevel on the last level has nothing to fill and returns true.
bool FilterMipLevels(Image& image, int sourceLevel, std::string* error)
{
    if (image.IsEmpty() || sourceLevel < 0 || sourceLevel >= image.MipLevels())
    {
        if (error) *error = "no such source level";
        return false;
    }
    const Format format = image.GetFormat();
    for (int face = 0; face < image.Faces(); face++)
    {
        if (IsPlain8888(format) && image.Depth() == 1)
        {
            // the channel order does not matter to a per-channel mean
            for (int level = sourceLevel + 1; level < image.MipLevels(); level++)
            {
                // Each level is read straight from the one just written above it, so the order
                // from sourceLevel + 1 downward matters.
                Downsample8888(image.Level(face, level - 1), LevelBox(image, level - 1), image.Level(face, level),
                               LevelBox(image, level));
            }
        }
        else if (FitsRgba8(format))
        {
            FilterFace<uint8_t>(image, face, sourceLevel);
        }
        else
        {
            FilterFace<float>(image, face, sourceLevel);
        }
    }
    return true;
}

// Only level 0 of each face of src is used; any lower levels src already holds are ignored and
// refiltered.
bool BuildMipChain(const Image& src, int levels, Image* dst, std::string* error)
{
    if (src.IsEmpty())
    {
        if (error) *error = "empty image";
        return false;
    }
    const int full = FullMipCount(src.Width(), src.Height(), src.Depth());
    // A count of 0, below 0 or beyond the full chain for the size becomes the full chain.
    if (levels <= 0 || levels > full)
    {
        levels = full;
    }
    // dst is recreated with the source's type, format and size; on failure the error text is
    // whatever Create wrote.
    if (!dst->Create(src.Type(), src.GetFormat(), src.Width(), src.Height(), src.Depth(), levels, error))
    {
        return false;
    }
    for (int face = 0; face < src.Faces(); face++)
    {
        // LevelSize(0) is one face's top level, copied face by face before filtering.
        memcpy(dst->Level(face, 0), src.Level(face, 0), src.LevelSize(0));
    }
    return FilterMipLevels(*dst, 0, error);
}
}
}
