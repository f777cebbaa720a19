//------------------------------------------------------------------------------
//  videoenc::Encode
//------------------------------------------------------------------------------
#include "videoenc/videoencoder.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cstring>

namespace videoenc
{
namespace
{
// Number of distinct lumas the built-in pattern cycles through, 32 up to 224 in steps of 16;
// FrameOfLuma clamps its answer to 0..PatternValues-1.
const int PatternValues = 13;

// An Ogg page is written out as its header bytes directly followed by its body bytes.
void AppendPage(std::string& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

/// a beginning-of-stream page of a codec no player knows
void AppendForeignStream(std::string& out)
{
    ogg_stream_state os;
    ogg_stream_init(&os, 0xf0e1);
    static unsigned char header[] = "\x01notavideo-header";
    ogg_packet op;
    memset(&op, 0, sizeof(op));
    op.packet = header;
    op.bytes = long(sizeof(header) - 1);
    op.b_o_s = 1;
    ogg_stream_packetin(&os, &op);
    ogg_page og;
    // Flushing rather than waiting for a full page puts the lone beginning-of-stream packet on a
    // page of its own right away.
    while (ogg_stream_flush(&os, &og))
    {
        AppendPage(out, og);
    }
    ogg_stream_clear(&os);
}

void Fail(std::string* error, const char* why)
{
    if (error)
    {
        *error = why;
    }
}
}

int FrameLuma(int frame)
{
    // Example: frame 14 gives 14 % 13 = 1, so luma 48; frame 12 gives 224, frame 13 is back at 32.
    return 32 + 16 * (frame % PatternValues);
}

int FrameOfLuma(int luma)
{
    // Adding 8 before the division rounds to the nearest step: luma 55 gives 31 / 16 = 1 (frame 1,
    // luma 48), luma 57 gives 33 / 16 = 2 (frame 2, luma 64).
    const int k = (luma - 32 + 8) / 16;
    return k < 0 ? 0 : (k >= PatternValues ? PatternValues - 1 : k);
}

std::string EncodeWithoutVideo()
{
    std::string out;
    AppendForeignStream(out);
    return out;
}

std::string Encode(const Settings& s, std::string* error)
{
    std::string out;
    if (s.width <= 0 || s.height <= 0 || s.width > 16384 || s.height > 16384 || s.fpsNumerator <= 0 ||
        s.fpsDenominator <= 0 || s.frames < 0)
    {
        Fail(error, "bad size, frame rate or frame count");
        return out;
    }
    th_info ti;
    th_info_init(&ti);
    // Rounds up to a multiple of 16: width 100 gives 112, width 64 stays 64.
    ti.frame_width = ogg_uint32_t((s.width + 15) & ~15);
    ti.frame_height = ogg_uint32_t((s.height + 15) & ~15);
    ti.pic_width = ogg_uint32_t(s.width);
    ti.pic_height = ogg_uint32_t(s.height);
    ti.pic_x = 0;
    ti.pic_y = 0;
    ti.fps_numerator = ogg_uint32_t(s.fpsNumerator);
    ti.fps_denominator = ogg_uint32_t(s.fpsDenominator);
    ti.aspect_numerator = 1;
    ti.aspect_denominator = 1;
    ti.colorspace = TH_CS_UNSPECIFIED;
    ti.pixel_fmt = TH_PF_420;
    ti.target_bitrate = 0;
    ti.quality = s.quality;
    int shift = 0;
    // Smallest shift with 1 << shift at least the interval: 64 gives 6, 100 gives 7, and an
    // interval of 1 or less gives 0. The cap at 31 keeps 1 << shift from overflowing.
    while ((1 << shift) < s.keyframeInterval && shift < 31)
    {
        shift++;
    }
    ti.keyframe_granule_shift = shift;
    th_enc_ctx* enc = th_encode_alloc(&ti);
    th_info_clear(&ti);
    if (!enc)
    {
        Fail(error, "the encoder refuses the settings");
        return out;
    }
    ogg_uint32_t interval = ogg_uint32_t(s.keyframeInterval);
    // The granule shift only makes room for the interval; this control is what asks for key frames
    // at that spacing.
    th_encode_ctl(enc, TH_ENCCTL_SET_KEYFRAME_FREQUENCY_FORCE, &interval, sizeof(interval));

    if (s.foreignStream)
    {
        // Written before the video's first page so both beginning-of-stream pages come ahead of
        // any data page.
        AppendForeignStream(out);
    }
    ogg_stream_state os;
    ogg_stream_init(&os, s.serial);
    th_comment tc;
    th_comment_init(&tc);
    ogg_packet op;
    ogg_page og;
    // the first header alone on the beginning-of-stream page, the others
    // on pages of their own before the first frame
    if (th_encode_flushheader(enc, &tc, &op) <= 0)
    {
        Fail(error, "no header packet");
        th_comment_clear(&tc);
        ogg_stream_clear(&os);
        th_encode_free(enc);
        // A new empty string is returned because out may already hold the foreign stream's pages.
        return std::string();
    }
    ogg_stream_packetin(&os, &op);
    while (ogg_stream_flush(&os, &og))
    {
        AppendPage(out, og);
    }
    // The remaining header packets are queued first, then flushed together, so they end their
    // pages before the first frame's data.
    while (th_encode_flushheader(enc, &tc, &op) > 0)
    {
        ogg_stream_packetin(&os, &op);
    }
    while (ogg_stream_flush(&os, &og))
    {
        AppendPage(out, og);
    }
    th_comment_clear(&tc);

    Planes planes;
    planes.width = s.width;
    planes.height = s.height;
    // the coded frame's planes; the picture sits in their top left corner
    const int fw = (s.width + 15) & ~15;
    const int fh = (s.height + 15) & ~15;
    // Allocated once for all frames; only the picture area is overwritten per frame, so the
    // padding keeps luma 16 and chroma 128.
    std::vector<uint8_t> coded[3] = {std::vector<uint8_t>(size_t(fw * fh), 16),
                                     std::vector<uint8_t>(size_t(fw / 2 * fh / 2), 128),
                                     std::vector<uint8_t>(size_t(fw / 2 * fh / 2), 128)};
    // With frames equal to 0 the loop never runs and the file holds the header pages only.
    for (int frame = 0; frame < s.frames; frame++)
    {
        // Reset for every frame, so a fill function always starts from luma 16 and chroma 128
        // rather than the previous frame.
        planes.y.assign(size_t(s.width * s.height), 16);
        planes.u.assign(size_t(planes.ChromaWidth() * planes.ChromaHeight()), 128);
        planes.v.assign(planes.u.size(), 128);
        if (s.fill)
        {
            s.fill(frame, planes);
        }
        else
        {
            std::fill(planes.y.begin(), planes.y.end(), uint8_t(FrameLuma(frame)));
        }
        for (int row = 0; row < s.height; row++)
        {
            // Copied row by row because the picture's stride is width while the coded plane's
            // stride is fw.
            memcpy(&coded[0][size_t(row * fw)], &planes.y[size_t(row * s.width)], size_t(s.width));
        }
        for (int row = 0; row < planes.ChromaHeight(); row++)
        {
            memcpy(&coded[1][size_t(row * fw / 2)], &planes.u[size_t(row * planes.ChromaWidth())],
                   size_t(planes.ChromaWidth()));
            memcpy(&coded[2][size_t(row * fw / 2)], &planes.v[size_t(row * planes.ChromaWidth())],
                   size_t(planes.ChromaWidth()));
        }
        th_ycbcr_buffer buffer;
        buffer[0] = {fw, fh, fw, coded[0].data()};
        buffer[1] = {fw / 2, fh / 2, fw / 2, coded[1].data()};
        buffer[2] = {fw / 2, fh / 2, fw / 2, coded[2].data()};
        if (th_encode_ycbcr_in(enc, buffer) != 0)
        {
            Fail(error, "the encoder refuses a frame");
            ogg_stream_clear(&os);
            th_encode_free(enc);
            return std::string();
        }
        // Set only on the final frame, telling the encoder to mark its last packet as the end of
        // the stream.
        const int last = (frame == s.frames - 1) ? 1 : 0;
        while (th_encode_packetout(enc, last, &op) > 0)
        {
            ogg_stream_packetin(&os, &op);
            // pageout returns only pages that are ready; a partly filled page stays buffered for
            // the next frame.
            while (ogg_stream_pageout(&os, &og))
            {
                AppendPage(out, og);
            }
        }
    }
    // Flushes the last, partly filled page, which pageout alone would keep back.
    while (ogg_stream_flush(&os, &og))
    {
        AppendPage(out, og);
    }
    ogg_stream_clear(&os);
    th_encode_free(enc);
    return out;
}
}
