#ifndef N_OGGTHEORAPLAYER_H
#define N_OGGTHEORAPLAYER_H
//------------------------------------------------------------------------------
//  nOggTheoraPlayer: plays the Theora stream of an Ogg file (libogg,
//  libtheora) into its texture.
//
//  The file is read in 4096-byte blocks into the Ogg sync layer; its pages
//  go into the Theora stream, whose packets are decoded one frame at a
//  time. Decode() follows the video clock: it decodes as many frames as the
//  accumulated time asks for and writes only the last one to the texture.
//  A frame is converted straight into the locked level 0 of the texture
//  (BGRA, alpha 255), cropped to the smaller of the two sizes.
//
//  Files the player cannot play (no Theora stream, broken or cut headers,
//  pictures above MaxPictureSize) fail Open() with a message.
//------------------------------------------------------------------------------
#include "video/nvideoplayer.h"

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <vector>

class nFile;

class nOggTheoraPlayer : public nVideoPlayer
{
public:
    enum
    {
        /// bytes per file read
        ReadChunk = 4096,
        /// the widest and tallest picture played
        MaxPictureSize = 4096,
    };

    nOggTheoraPlayer();

    bool Open() override;
    void Close() override;
    /// reads the headers again; a file that fails now plays no more
    void Rewind() override;
    void DecodeNextFrame() override;
    void Decode(double timeSpan) override;
    int GetFrameIndex() const override;

    /// false once a non-looping video reached its end
    bool HasMoreFrames() const { return this->hasMoreFrames; }
    /// the time of the last decoded frame in seconds, from its granule
    double GetFrameTime() const { return this->frameTime; }
    /// frames decoded since the last rewind
    int GetDecodedFrames() const { return this->decodedFrames; }

protected:
    ~nOggTheoraPlayer() override;

private:
    /// Rewind's work: false with the reason logged, everything cleared
    bool ReadHeaders();
    /// the Ogg and Theora states, when initialised
    void ClearDecoder();
    /// reads the next block into the sync layer; the bytes read
    int BufferData();
    /// every complete page of the sync layer into the Theora stream
    void QueuePages();
    void WriteFrameToTexture();
    void Fail(const char* reason);

    nFile* file;
    ogg_sync_state syncState;
    ogg_page page;
    ogg_stream_state theoraStream;
    ogg_packet packet;
    theora_info theoraInfo;
    theora_comment theoraComment;
    theora_state theoraState;
    yuv_buffer yuvBuffer;
    /// 0 while no Theora stream was found, then the header packets read
    int theoraHeaders;
    /// theora_decode_init succeeded
    bool decoderReady;
    bool frameReady;
    ogg_int64_t granulePos;
    double frameTime;
    int frameIndex;
    /// the sync layer, info and comment are initialised
    bool theoraLoaded;
    bool hasMoreFrames;
    double timeAccumulator;
    int decodedFrames;
};

#endif
