#ifndef PLATFORM_VIDEO_THEORASOURCE_H
#define PLATFORM_VIDEO_THEORASOURCE_H
//------------------------------------------------------------------------------
//  The filter graph's source and decoder: the first Theora stream of an Ogg
//  file, decoded frame by frame with libtheora and converted to BGRA on
//  request. Streams of other codecs are passed over.
//
//  Open() refuses (with a reason) files without a Theora stream, broken or
//  cut headers, pictures above MaxPictureSize and a frame rate of 0.
//------------------------------------------------------------------------------
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform
{
namespace video
{
class TheoraSource
{
public:
    enum
    {
        MaxPictureSize = 4096,
        ReadChunk = 4096,
    };

    TheoraSource();
    ~TheoraSource();
    TheoraSource(const TheoraSource&) = delete;
    TheoraSource& operator=(const TheoraSource&) = delete;

    /// false with the reason in `error`
    bool Open(const std::string& path, std::string* error);
    void Close();
    bool IsOpen() const { return this->file != nullptr; }

    /// the picture size and frame rate
    int Width() const { return this->width; }
    int Height() const { return this->height; }
    double Fps() const { return this->fps; }

    /// decodes the next frame; false at the end of the stream
    bool NextFrame();
    /// frames decoded so far
    int FramesDecoded() const { return this->framesDecoded; }
    /// the last decoded frame as BGRA rows (the fourth byte 255), `pitch`
    /// bytes apart; false before the first frame
    bool CurrentImage(uint8_t* dst, int pitch);

private:
    struct Decoder;

    /// the next block of the file into the sync layer; the bytes read
    int BufferData();
    bool ReadHeaders(std::string* error);

    FILE* file;
    Decoder* dec;
    int width;
    int height;
    double fps;
    int framesDecoded;
    bool endOfStream;
};
}
}
#endif
