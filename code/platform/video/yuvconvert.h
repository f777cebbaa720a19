#ifndef PLATFORM_VIDEO_YUVCONVERT_H
#define PLATFORM_VIDEO_YUVCONVERT_H
//------------------------------------------------------------------------------
//  Y'CbCr to 32-bit BGRA pixels, with the integer ITU-R BT.601 conversion of
//  video range values (luma 16..235, chroma 16..240 around 128):
//
//      y = 298 (Y - 16), u = U - 128, v = V - 128
//      R = (y + 409 v + 128) >> 8
//      G = (y - 100 u - 208 v + 128) >> 8
//      B = (y + 516 u + 128) >> 8           each clamped to 0..255
//
//  The chroma planes may be subsampled by 2 in either direction (4:2:0,
//  4:2:2) or not at all (4:4:4): a pixel takes the chroma sample at its
//  position shifted right by the plane's shifts.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
namespace video
{
struct YuvPlanes
{
    const uint8_t* y = nullptr;
    int yStride = 0;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    int uvStride = 0;
    /// 1 where the chroma planes have half the luma resolution, else 0
    int chromaShiftX = 1;
    int chromaShiftY = 1;
};

/// one pixel: out[0] blue, out[1] green, out[2] red
void YuvToBgr(int y, int u, int v, uint8_t out[3]);

/// width x height pixels into rows dstPitch bytes apart, 4 bytes per pixel
/// (blue, green, red, alpha 255); dst may be a locked texture
void ConvertYuvToBgra(const YuvPlanes& src, int width, int height, uint8_t* dst, int dstPitch);
}
}
#endif
