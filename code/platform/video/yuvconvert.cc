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

void YuvToBgr(int y, int u, int v, uint8_t out[3])
{
    const int yy = 298 * (y - 16);
    const int uu = u - 128;
    const int vv = v - 128;
    out[0] = Clamp((yy + 516 * uu + 128) >> 8);
    out[1] = Clamp((yy - 100 * uu - 208 * vv + 128) >> 8);
    out[2] = Clamp((yy + 409 * vv + 128) >> 8);
}

void ConvertYuvToBgra(const YuvPlanes& src, int width, int height, uint8_t* dst, int dstPitch)
{
    for (int row = 0; row < height; row++)
    {
        const uint8_t* yRow = src.y + row * src.yStride;
        const int chromaRow = (row >> src.chromaShiftY) * src.uvStride;
        const uint8_t* uRow = src.u + chromaRow;
        const uint8_t* vRow = src.v + chromaRow;
        uint8_t* out = dst + row * dstPitch;
        for (int col = 0; col < width; col++)
        {
            const int c = col >> src.chromaShiftX;
            const int uu = uRow[c] - 128;
            const int vv = vRow[c] - 128;
            const int yy = 298 * (yRow[col] - 16) + 128;
            out[0] = Clamp((yy + 516 * uu) >> 8);
            out[1] = Clamp((yy - 100 * uu - 208 * vv) >> 8);
            out[2] = Clamp((yy + 409 * vv) >> 8);
            out += 4;
        }
    }
}
}
}
