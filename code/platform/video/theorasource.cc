//------------------------------------------------------------------------------
//  platform::video::TheoraSource
//------------------------------------------------------------------------------
#include "platform/video/theorasource.h"
#include "platform/video/yuvconvert.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstring>

namespace platform
{
namespace video
{
// libogg and libtheora state of one open file; the destructor frees the decoder context and stream
// only once they exist, then the rest in reverse order of setup.
struct TheoraSource::Decoder
{
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool haveStream = false;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* ctx = nullptr;
    /// the first data packet, met while reading the headers
    ogg_packet pending;
    bool havePending = false;
    bool haveFrame = false;

    Decoder()
    {
        ogg_sync_init(&this->sync);
        th_info_init(&this->info);
        th_comment_init(&this->comment);
    }
    ~Decoder()
    {
        if (this->ctx)
        {
            th_decode_free(this->ctx);
        }
        th_setup_free(this->setup);
        th_comment_clear(&this->comment);
        th_info_clear(&this->info);
        if (this->haveStream)
        {
            ogg_stream_clear(&this->stream);
        }
        ogg_sync_clear(&this->sync);
    }
};

TheoraSource::TheoraSource() :
    file(nullptr),
    dec(nullptr),
    width(0),
    height(0),
    fps(0.0),
    framesDecoded(0),
    endOfStream(false)
{
}

TheoraSource::~TheoraSource()
{
    this->Close();
}

// Returns every field to the closed state; Open calls it first and again on failure, so a source
// can be reopened any number of times.
void TheoraSource::Close()
{
    delete this->dec;
    this->dec = nullptr;
    if (this->file)
    {
        fclose(this->file);
        this->file = nullptr;
    }
    this->width = 0;
    this->height = 0;
    this->fps = 0.0;
    this->framesDecoded = 0;
    this->endOfStream = false;
}

bool TheoraSource::Open(const std::string& path, std::string* error)
{
    this->Close();
    this->file = fopen(path.c_str(), "rb");
    if (!this->file)
    {
        *error = "cannot open the file";
        return false;
    }
    this->dec = new Decoder;
    if (!this->ReadHeaders(error))
    {
        this->Close();
        return false;
    }
    return true;
}

// Hands the sync layer up to ReadChunk bytes of the file; 0 means end of file or a read error, and
// callers treat it as the end.
int TheoraSource::BufferData()
{
    char* buffer = ogg_sync_buffer(&this->dec->sync, ReadChunk);
    const size_t bytes = buffer ? fread(buffer, 1, ReadChunk, this->file) : 0;
    ogg_sync_wrote(&this->dec->sync, long(bytes));
    return int(bytes);
}

// Reads pages until the three Theora headers are in. It picks the first beginning-of-stream page
// whose first packet is a Theora header, then feeds only that stream's pages.
bool TheoraSource::ReadHeaders(std::string* error)
{
    Decoder& d = *this->dec;
    ogg_page page;
    ogg_packet packet;
    int headers = 0;
    for (;;)
    {
        // a complete page, reading more of the file as needed
        int got;
        // pageout gives 0 when it needs more bytes and a negative value after skipping a gap,
        // which is simply passed over.
        while ((got = ogg_sync_pageout(&d.sync, &page)) == 0)
        {
            if (0 == this->BufferData())
            {
                *error = d.haveStream ? "the file ends inside the Theora headers" : "no Theora stream";
                return false;
            }
        }
        if (got < 0)
        {
            continue;
        }
        // Until the stream is chosen, every page must be a beginning-of-stream page; each is tried
        // in a throwaway stream, and non-Theora ones are discarded.
        if (!d.haveStream)
        {
            // the Theora stream is one of the beginning-of-stream pages
            if (!ogg_page_bos(&page))
            {
                *error = "no Theora stream";
                return false;
            }
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&page));
            ogg_stream_pagein(&trial, &page);
            if (1 == ogg_stream_packetout(&trial, &packet) &&
                th_decode_headerin(&d.info, &d.comment, &d.setup, &packet) > 0)
            {
                d.stream = trial;
                d.haveStream = true;
                // The page's first packet was the identification header, the first of three.
                headers = 1;
            }
            else
            {
                ogg_stream_clear(&trial);
            }
            continue;
        }
        // Fails for pages whose serial number belongs to another stream.
        if (ogg_stream_pagein(&d.stream, &page) != 0)
        {
            // another stream's page
            continue;
        }
        int ret;
        while ((ret = ogg_stream_packetout(&d.stream, &packet)) != 0)
        {
            // A gap inside the headers (negative packetout) counts as broken.
            const int h = ret < 0 ? -1 : th_decode_headerin(&d.info, &d.comment, &d.setup, &packet);
            if (h < 0)
            {
                *error = "a broken Theora header";
                return false;
            }
            // A result of 0 is a data packet: it is an error before all three headers, otherwise
            // it is kept so the first frame is not lost.
            if (0 == h)
            {
                if (headers < 3)
                {
                    *error = "a broken Theora header";
                    return false;
                }
                d.pending = packet;
                d.havePending = true;
                break;
            }
            headers++;
        }
        if (d.havePending || (headers >= 3 && d.setup))
        {
            break;
        }
    }

    const th_info& ti = d.info;
    // The coded frame may exceed the picture by up to 16 pixels, since Theora frames are padded to
    // whole 16-pixel blocks.
    if (ti.pic_width < 1 || ti.pic_height < 1 || ti.pic_width > MaxPictureSize || ti.pic_height > MaxPictureSize ||
        ti.frame_width > MaxPictureSize + 16 || ti.frame_height > MaxPictureSize + 16)
    {
        *error = "a picture size the player does not take";
        return false;
    }
    if (0 == ti.fps_numerator || 0 == ti.fps_denominator)
    {
        *error = "no frame rate";
        return false;
    }
    d.ctx = th_decode_alloc(&d.info, d.setup);
    if (!d.ctx)
    {
        *error = "a broken Theora header";
        return false;
    }
    this->width = int(ti.pic_width);
    this->height = int(ti.pic_height);
    // E.g. 30000/1001 gives about 29.97 frames a second.
    this->fps = double(ti.fps_numerator) / double(ti.fps_denominator);
    return true;
}

// The pending packet goes first, then the stream's packets, then new pages from the sync layer,
// then more of the file; once the file runs dry, endOfStream stays set until Close.
bool TheoraSource::NextFrame()
{
    if (!this->dec || this->endOfStream)
    {
        return false;
    }
    Decoder& d = *this->dec;
    for (;;)
    {
        ogg_packet packet;
        bool have = false;
        if (d.havePending)
        {
            packet = d.pending;
            d.havePending = false;
            have = true;
        }
        else
        {
            have = ogg_stream_packetout(&d.stream, &packet) > 0;
        }
        if (have)
        {
            // a packet the decoder refuses is no frame
            if (th_decode_packetin(d.ctx, &packet, nullptr) >= 0)
            {
                d.haveFrame = true;
                this->framesDecoded++;
                return true;
            }
            continue;
        }
        ogg_page page;
        if (ogg_sync_pageout(&d.sync, &page) > 0)
        {
            // Pages of other streams are refused here and simply dropped.
            ogg_stream_pagein(&d.stream, &page);
            continue;
        }
        if (0 == this->BufferData())
        {
            this->endOfStream = true;
            return false;
        }
    }
}

// Takes the decoder's planes, moves to the picture's offset (pic_x, pic_y) inside the coded frame,
// and converts only the picture area.
bool TheoraSource::CurrentImage(uint8_t* dst, int pitch)
{
    if (!this->dec || !this->dec->haveFrame)
    {
        return false;
    }
    th_ycbcr_buffer buffer;
    if (0 != th_decode_ycbcr_out(this->dec->ctx, buffer))
    {
        return false;
    }
    const th_info& ti = this->dec->info;
    const int x = int(ti.pic_x);
    const int y = int(ti.pic_y);
    // The picture must fit inside the luma plane, and the chroma planes must exist.
    if (x + this->width > buffer[0].width || y + this->height > buffer[0].height || buffer[1].width <= 0 ||
        buffer[1].height <= 0)
    {
        return false;
    }
    YuvPlanes planes;
    // The shifts follow from the plane sizes: 4:2:0 gives 1 and 1, 4:2:2 gives 1 and 0, 4:4:4
    // gives 0 and 0.
    planes.chromaShiftX = buffer[1].width < buffer[0].width ? 1 : 0;
    planes.chromaShiftY = buffer[1].height < buffer[0].height ? 1 : 0;
    planes.y = buffer[0].data + y * buffer[0].stride + x;
    planes.yStride = buffer[0].stride;
    // E.g. 4:2:0 with x 8, y 4 starts chroma at row 2, column 4.
    const int chroma = (y >> planes.chromaShiftY) * buffer[1].stride + (x >> planes.chromaShiftX);
    planes.u = buffer[1].data + chroma;
    planes.v = buffer[2].data + chroma;
    planes.uvStride = buffer[1].stride;
    ConvertYuvToBgra(planes, this->width, this->height, dst, pitch);
    return true;
}
}
}
