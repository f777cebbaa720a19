#ifndef TOOLS_VIDEOENC_VIDEOENCODER_H
#define TOOLS_VIDEOENC_VIDEOENCODER_H
//------------------------------------------------------------------------------
//  Ogg Theora files made with libtheoraenc, for test videos and fixtures.
//
//  Frames are planar Y'CbCr 4:2:0 of the picture size; the coded frame is
//  the picture rounded up to multiples of 16 with the picture in its top
//  left corner. Without a fill function every frame gets the built-in
//  pattern: a flat grey whose luma names the frame (FrameLuma), so a
//  decoded picture tells which frame it is.
//------------------------------------------------------------------------------
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace videoenc
{
/// one frame's planes: luma width x height, chroma (width+1)/2 x (height+1)/2
struct Planes
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y;
    std::vector<uint8_t> u;
    std::vector<uint8_t> v;

    int ChromaWidth() const { return (this->width + 1) / 2; }
    int ChromaHeight() const { return (this->height + 1) / 2; }
};

/// fills the planes (already sized, luma 16 and chroma 128) of a frame
typedef std::function<void(int frame, Planes& planes)> FrameFill;

struct Settings
{
    int width = 64;
    int height = 48;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int frames = 25;
    /// 0..63
    int quality = 63;
    /// at most this many frames between key frames
    int keyframeInterval = 64;
    /// a stream of another codec before the video, as players must skip
    bool foreignStream = false;
    /// the video's Ogg serial number
    int serial = 0x5eed;
    FrameFill fill;
};

/// the luma of the built-in pattern's frame: 32, 48, .. 224, then again
int FrameLuma(int frame);
/// the frame the luma of a decoded built-in pattern belongs to (nearest),
/// modulo the 13 values the pattern cycles through
int FrameOfLuma(int luma);

/// the complete file; empty with a reason in `error` when the encoder
/// refuses the settings
std::string Encode(const Settings& settings, std::string* error = nullptr);
/// an Ogg file with the foreign stream only (no video at all)
std::string EncodeWithoutVideo();
}
#endif
