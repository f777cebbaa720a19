//------------------------------------------------------------------------------
//  platform::video::ConvertYuvToBgra
//------------------------------------------------------------------------------
#include "platform/video/yuvconvert.h"

namespace platform
{
namespace video
{
namespace
{
inline uint8_t Clamp(int c)
{
    return uint8_t(c < 0 ? 0 : (c > 255 ? 255 : c));
}
}

// Worked values: Y 235, U and V 128 give yy 65262 and (65262+128)>>8 = 255 on all three channels
// (white); Y 16 gives 128>>8 = 0 (black).
void YuvToBgr(int y, int u, int v, uint8_t out[3])
{
    const int yy = 298 * (y - 16);
    const int uu = u - 128;
    const int vv = v - 128;
    out[0] = Clamp((yy + 516 * uu + 128) >> 8);
    out[1] = Clamp((yy - 100 * uu - 208 * vv + 128) >> 8);
    out[2] = Clamp((yy + 409 * vv + 128) >> 8);
}

namespace
{
/// one opaque BGRA pixel; branch-free so that the row loops vectorise
inline void PutPixel(uint8_t* out, int y, int u, int v)
{
    // Takes u and v already centred on 0 and folds the rounding 128 into yy, giving the same
    // values as YuvToBgr.
    const int yy = 298 * (y - 16) + 128;
    out[0] = Clamp((yy + 516 * u) >> 8);
    out[1] = Clamp((yy - 100 * u - 208 * v) >> 8);
    out[2] = Clamp((yy + 409 * v) >> 8);
    out[3] = 255;
}

/// a row whose chroma is subsampled by 2: each chroma sample serves a pair
void ConvertHalfChromaRow(const uint8_t* __restrict yRow, const uint8_t* __restrict uRow,
                          const uint8_t* __restrict vRow, int width, uint8_t* __restrict out)
{
    // For an odd width the last pixel has no partner and uses chroma sample pairs, i.e.
    // (width-1)>>1.
    const int pairs = width / 2;
    for (int c = 0; c < pairs; c++)
    {
        const int u = uRow[c] - 128;
        const int v = vRow[c] - 128;
        PutPixel(out + 8 * c, yRow[2 * c], u, v);
        PutPixel(out + 8 * c + 4, yRow[2 * c + 1], u, v);
    }
    if (width & 1)
    {
        PutPixel(out + 4 * (width - 1), yRow[width - 1], uRow[pairs] - 128, vRow[pairs] - 128);
    }
}

void ConvertFullChromaRow(const uint8_t* __restrict yRow, const uint8_t* __restrict uRow,
                          const uint8_t* __restrict vRow, int width, uint8_t* __restrict out)
{
    for (int c = 0; c < width; c++)
    {
        PutPixel(out + 4 * c, yRow[c], uRow[c] - 128, vRow[c] - 128);
    }
}
}

void ConvertYuvToBgra(const YuvPlanes& src, int width, int height, uint8_t* dst, int dstPitch)
{
    for (int row = 0; row < height; row++)
    {
        // With a vertical shift of 1, rows 0 and 1 share chroma row 0, rows 2 and 3 share row 1,
        // and so on.
        const int chromaRow = (row >> src.chromaShiftY) * src.uvStride;
        const uint8_t* yRow = src.y + row * src.yStride;
        uint8_t* out = dst + row * dstPitch;
        // Picks the per-row loop by horizontal subsampling; 4:2:0 and 4:2:2 take the pair loop,
        // 4:4:4 the full one.
        if (src.chromaShiftX)
        {
            ConvertHalfChromaRow(yRow, src.u + chromaRow, src.v + chromaRow, width, out);
        }
        else
        {
            ConvertFullChromaRow(yRow, src.u + chromaRow, src.v + chromaRow, width, out);
        }
    }
}
}
}
