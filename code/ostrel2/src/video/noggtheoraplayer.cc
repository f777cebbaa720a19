//------------------------------------------------------------------------------
//  nOggTheoraPlayer
//------------------------------------------------------------------------------
#include "video/noggtheoraplayer.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "platform/video/yuvconvert.h"

#include <climits>
#include <cstring>

N_IMPLEMENT_CLASS(nOggTheoraPlayer, "nvideoplayer")

nOggTheoraPlayer::nOggTheoraPlayer() :
    file(nullptr),
    theoraHeaders(0),
    decoderReady(false),
    frameReady(false),
    granulePos(-1),
    frameTime(0.0),
    frameIndex(-1),
    theoraLoaded(false),
    hasMoreFrames(false),
    timeAccumulator(0.0),
    decodedFrames(0)
{
    // The library structures start zeroed and are initialised only in ReadHeaders; ClearDecoder
    // touches them only when theoraLoaded is set.
    memset(&this->syncState, 0, sizeof(this->syncState));
    memset(&this->page, 0, sizeof(this->page));
    memset(&this->theoraStream, 0, sizeof(this->theoraStream));
    memset(&this->packet, 0, sizeof(this->packet));
    memset(&this->theoraInfo, 0, sizeof(this->theoraInfo));
    memset(&this->theoraComment, 0, sizeof(this->theoraComment));
    memset(&this->theoraState, 0, sizeof(this->theoraState));
    memset(&this->yuvBuffer, 0, sizeof(this->yuvBuffer));
}

nOggTheoraPlayer::~nOggTheoraPlayer()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

// Logs the reason and tears down the decoder. This leaves decoderReady and hasMoreFrames false,
// which DecodeNextFrame treats as the end of the video.
void nOggTheoraPlayer::Fail(const char* reason)
{
    n_log_print("nOggTheoraPlayer: '%s' %s\n", this->filename.Get(), reason);
    this->ClearDecoder();
}

// On an open or header failure the file object is released and the player stays closed. frameIndex
// goes back to -1 so the first decoded frame is 0.
bool nOggTheoraPlayer::Open()
{
    n_assert2(!this->filename.IsEmpty(), "a player needs its file name before it opens");
    n_assert(!this->isOpen);
    this->file = nFileServer2::Instance()->NewFileObject();
    if (!this->file->Open(this->filename, "rb"))
    {
        n_log_print("nOggTheoraPlayer: could not open '%s'\n", this->filename.Get());
        this->file->Release();
        this->file = nullptr;
        return false;
    }
    if (!this->ReadHeaders())
    {
        this->file->Close();
        this->file->Release();
        this->file = nullptr;
        return false;
    }
    this->frameIndex = -1;
    return nVideoPlayer::Open();
}

void nOggTheoraPlayer::Close()
{
    n_assert(this->isOpen);
    this->file->Close();
    this->file->Release();
    this->file = nullptr;
    this->ClearDecoder();
    nVideoPlayer::Close();
}

// Each clear matches an init that happened. The stream is cleared only if a Theora stream was
// adopted (theoraHeaders > 0), and the decoder only after theora_decode_init succeeded. The flags
// are reset even when nothing was loaded, so a second call is harmless.
void nOggTheoraPlayer::ClearDecoder()
{
    if (this->theoraLoaded)
    {
        if (this->theoraHeaders > 0)
        {
            ogg_stream_clear(&this->theoraStream);
        }
        if (this->decoderReady)
        {
            theora_clear(&this->theoraState);
        }
        theora_comment_clear(&this->theoraComment);
        theora_info_clear(&this->theoraInfo);
        ogg_sync_clear(&this->syncState);
    }
    this->theoraLoaded = false;
    this->decoderReady = false;
    this->theoraHeaders = 0;
    this->hasMoreFrames = false;
}

// Reads up to ReadChunk bytes into libogg's sync buffer. A negative read or a missing buffer
// counts as 0, and callers treat 0 as the end of the data.
int nOggTheoraPlayer::BufferData()
{
    char* buffer = ogg_sync_buffer(&this->syncState, ReadChunk);
    const int bytes = buffer ? n_max(0, this->file->Read(buffer, ReadChunk)) : 0;
    ogg_sync_wrote(&this->syncState, bytes);
    return bytes;
}

// Moves every complete page from the sync buffer into the Theora stream.
void nOggTheoraPlayer::QueuePages()
{
    while (ogg_sync_pageout(&this->syncState, &this->page) > 0)
    {
        // pages of other streams are refused by the stream's serial number
        ogg_stream_pagein(&this->theoraStream, &this->page);
    }
}

// Rewinding rereads the headers from the file's start. If that fails, decoderReady stays false and
// DecodeNextFrame ends the video.
void nOggTheoraPlayer::Rewind()
{
    if (!this->isOpen)
    {
        return;
    }
    this->ReadHeaders();
}

// Resets all timing counters, finds the Theora stream, reads its three headers and checks the
// picture. It then starts the decoder and queues the pages read so far.
bool nOggTheoraPlayer::ReadHeaders()
{
    this->ClearDecoder();
    this->file->Seek(0, nFile::START);
    this->timeAccumulator = 0.0;
    this->granulePos = -1;
    this->frameTime = 0.0;
    this->decodedFrames = 0;
    this->theoraHeaders = 0;
    ogg_sync_init(&this->syncState);
    theora_comment_init(&this->theoraComment);
    theora_info_init(&this->theoraInfo);
    this->theoraLoaded = true;

    // the Theora stream among the beginning-of-stream pages; other codecs'
    // streams are passed over
    bool headerPagesDone = false;
    while (!headerPagesDone && this->BufferData() > 0)
    {
        while (ogg_sync_pageout(&this->syncState, &this->page) > 0)
        {
            // The first page that does not begin a stream ends the search. If a Theora stream was
            // found, it is handed the page.
            if (!ogg_page_bos(&this->page))
            {
                if (this->theoraHeaders > 0)
                {
                    ogg_stream_pagein(&this->theoraStream, &this->page);
                }
                headerPagesDone = true;
                break;
            }
            // Each stream-start page is tried in a temporary stream whose first packet must decode
            // as a Theora identification header. Only the first such stream is adopted, by copying
            // the state into theoraStream. Other trial streams are cleared.
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&this->page));
            ogg_stream_pagein(&trial, &this->page);
            if (0 == this->theoraHeaders && 1 == ogg_stream_packetout(&trial, &this->packet) &&
                theora_decode_header(&this->theoraInfo, &this->theoraComment, &this->packet) >= 0)
            {
                this->theoraStream = trial;
                this->theoraHeaders = 1;
            }
            else
            {
                ogg_stream_clear(&trial);
            }
        }
    }
    if (0 == this->theoraHeaders)
    {
        this->Fail("holds no Theora stream");
        return false;
    }

    // the comment and setup headers
    while (this->theoraHeaders < 3)
    {
        const int ret = ogg_stream_packetout(&this->theoraStream, &this->packet);
        if (ret < 0 || (ret > 0 && 0 != theora_decode_header(&this->theoraInfo, &this->theoraComment, &this->packet)))
        {
            this->Fail("has a broken Theora header");
            return false;
        }
        if (ret > 0)
        {
            this->theoraHeaders++;
        }
        else if (ogg_sync_pageout(&this->syncState, &this->page) > 0)
        {
            ogg_stream_pagein(&this->theoraStream, &this->page);
        }
        else if (0 == this->BufferData())
        {
            this->Fail("ends inside the Theora headers");
            return false;
        }
    }

    const theora_info& ti = this->theoraInfo;
    const int w = int(ti.frame_width);
    const int h = int(ti.frame_height);
    // The coded frame may exceed the picture by up to 16 pixels, because Theora codes in 16-pixel
    // blocks.
    if (ti.frame_width < 1 || ti.frame_height < 1 || ti.frame_width > MaxPictureSize ||
        ti.frame_height > MaxPictureSize || ti.width > MaxPictureSize + 16 || ti.height > MaxPictureSize + 16)
    {
        this->Fail("has a picture size the player does not take");
        return false;
    }
    // A zero rate would divide by zero here and in Decode.
    if (0 == ti.fps_numerator || 0 == ti.fps_denominator)
    {
        this->Fail("has no frame rate");
        return false;
    }
    // On a rewind the size must stay the same; for example, a 640x480 file reread as 320x240
    // fails.
    if (this->isOpen && (w != this->width || h != this->height))
    {
        // the frame buffer was made for the size read when it opened
        this->Fail("changed its picture size");
        return false;
    }
    if (0 != theora_decode_init(&this->theoraState, &this->theoraInfo))
    {
        this->Fail("has a broken Theora header");
        return false;
    }
    this->decoderReady = true;
    this->width = w;
    this->height = h;
    this->fps = float(ti.fps_numerator) / float(ti.fps_denominator);

    // Pages read along with the headers are still in the sync buffer and are queued so the first
    // frames' packets are kept.
    this->QueuePages();
    this->hasMoreFrames = true;
    return true;
}

// Loops until one frame is decoded. It first drains queued packets. At end of file it wraps once
// when loop is 1 and ends the video otherwise. Before end of file it reads more data and queues
// pages.
void nOggTheoraPlayer::DecodeNextFrame()
{
    n_assert(this->isOpen);
    this->frameReady = false;
    bool rewound = false;
    while (!this->frameReady)
    {
        if (!this->decoderReady)
        {
            // a rewind found the file unplayable
            this->hasMoreFrames = false;
            return;
        }
        while (!this->frameReady && ogg_stream_packetout(&this->theoraStream, &this->packet) > 0)
        {
            // a packet the decoder refuses is no frame
            if (theora_decode_packetin(&this->theoraState, &this->packet) >= 0)
            {
                this->granulePos = this->theoraState.granulepos;
                this->frameTime = theora_granule_time(&this->theoraState, this->granulePos);
                this->frameReady = true;
            }
        }
        if (this->frameReady)
        {
            break;
        }
        // End of file is checked only after the queued packets run out, so frames still buffered
        // at the end still play.
        if (this->file->Eof())
        {
            // one wrap per frame: a file whose stream holds no frame at all
            // would rewind for ever
            if (1 == this->loop && !rewound)
            {
                rewound = true;
                this->ReadHeaders();
                continue;
            }
            this->hasMoreFrames = false;
            return;
        }
        this->BufferData();
        this->QueuePages();
    }
    // frameIndex counts from -1 set at open; decodedFrames restarts at 0 on each ReadHeaders and
    // is what Decode compares with.
    this->frameIndex++;
    this->decodedFrames++;
    if (this->updateTexture)
    {
        this->WriteFrameToTexture();
    }
}

// Turns the accumulated time into a target frame count and decodes the difference. Example: at
// 25/1 fps and 0.5 s, frames is 12.5001 and target 12; with 10 decoded, 2 frames follow. Texture
// writes are held off inside the loop and done once for the last frame.
void nOggTheoraPlayer::Decode(double timeSpan)
{
    n_assert(this->isOpen);
    this->timeAccumulator += timeSpan;
    // Time still accumulates while the decoder is down; the next ReadHeaders zeroes it.
    if (!this->decoderReady)
    {
        return;
    }
    // a summed step carries rounding: 12 steps of 0.02 s are a hair below
    // 0.24 s, which truncated would be one frame short; a ten-thousandth of
    // a frame is far beyond the rounding of hours of steps
    const double frames =
        this->timeAccumulator * double(this->theoraInfo.fps_numerator) / double(this->theoraInfo.fps_denominator) +
        1e-4;
    // NaN and negative times ask for nothing; no overflow into the int
    const int target = frames >= double(INT_MAX) ? INT_MAX : (frames > 0.0 ? int(frames) : 0);
    const int numFrames = target - this->decodedFrames;
    if (numFrames <= 0)
    {
        return;
    }
    const bool update = this->updateTexture;
    this->updateTexture = false;
    bool decoded = false;
    for (int i = 0; i < numFrames && this->hasMoreFrames; i++)
    {
        this->DecodeNextFrame();
        decoded = decoded || this->frameReady;
    }
    this->updateTexture = update;
    if (this->updateTexture && decoded)
    {
        this->WriteFrameToTexture();
    }
}

int nOggTheoraPlayer::GetFrameIndex() const
{
    return this->frameIndex;
}

// Fetches the decoded YUV picture, crops it to the picture window at the header's offset and
// converts it into the locked texture as BGRA.
void nOggTheoraPlayer::WriteFrameToTexture()
{
    n_assert2(this->texturePtr != 0, "a decoded frame needs the texture it goes to");
    if (0 != theora_decode_YUVout(&this->theoraState, &this->yuvBuffer))
    {
        return;
    }
    const yuv_buffer& yuv = this->yuvBuffer;
    const int offX = int(this->theoraInfo.offset_x);
    const int offY = int(this->theoraInfo.offset_y);
    // the picture lies inside the coded frame (the header parser checks
    // it); the conversion reads only there
    if (offX + this->width > yuv.y_width || offY + this->height > yuv.y_height || yuv.uv_width <= 0 ||
        yuv.uv_height <= 0)
    {
        return;
    }
    platform::video::YuvPlanes planes;
    // Chroma smaller than luma means halved resolution on that axis. Example for 4:2:0 with offX 8
    // and offY 4: both shifts are 1, and the chroma offset is 2 * uv_stride + 4.
    planes.chromaShiftX = yuv.uv_width < yuv.y_width ? 1 : 0;
    planes.chromaShiftY = yuv.uv_height < yuv.y_height ? 1 : 0;
    planes.y = yuv.y + offY * yuv.y_stride + offX;
    planes.yStride = yuv.y_stride;
    const int chromaOffset = (offY >> planes.chromaShiftY) * yuv.uv_stride + (offX >> planes.chromaShiftX);
    planes.u = yuv.u + chromaOffset;
    planes.v = yuv.v + chromaOffset;
    planes.uvStride = yuv.uv_stride;
    nTexture2::LockInfo lockInfo;
    // A failed lock drops this frame's write.
    if (!this->texturePtr->Lock(nTexture2::NoOverwrite, 0, lockInfo))
    {
        return;
    }
    // Clamps to the texture size, so a smaller texture receives only the picture's top-left part.
    const int rows = n_min(this->height, this->texturePtr->GetHeight());
    const int cols = n_min(this->width, this->texturePtr->GetWidth());
    platform::video::ConvertYuvToBgra(planes, cols, rows, static_cast<uchar*>(lockInfo.surfPointer),
                                      lockInfo.surfPitch);
    this->texturePtr->Unlock(0);
}
