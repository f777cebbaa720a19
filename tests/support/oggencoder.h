#ifndef TESTS_SUPPORT_OGGENCODER_H
#define TESTS_SUPPORT_OGGENCODER_H
//------------------------------------------------------------------------------
//  Ogg Vorbis fixtures made with libvorbisenc: a sine tone of a given length
//  encoded into the bytes of an Ogg file.
//
//  Header only: the programs that include this link vorbisenc, vorbis and
//  ogg themselves.
//------------------------------------------------------------------------------
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace oggencoder
{
struct Tone
{
    int channels = 2;
    long rate = 44100;
    long frames = 44100;
    /// of full scale
    float amplitude = 0.5f;
    float frequency = 440.0f;
    float quality = 0.3f;
    /// one "TITLE=..." comment when not empty
    std::string title;
};

/// the sample of a channel at a frame: the tone, half a period later on
/// each further channel
inline float ToneSample(const Tone& t, int channel, long frame)
{
    const double phase = 2.0 * M_PI * t.frequency * double(frame) / double(t.rate) + M_PI * channel;
    return float(t.amplitude * std::sin(phase));
}

/// the complete file; empty when the encoder refuses the settings
inline std::string Encode(const Tone& t)
{
    std::string out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (0 != vorbis_encode_init_vbr(&vi, t.channels, t.rate, t.quality))
    {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    if (!t.title.empty())
    {
        vorbis_comment_add_tag(&vc, "TITLE", t.title.c_str());
    }
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page og;
    // the headers on pages of their own, the audio from a fresh page on
    while (ogg_stream_flush(&os, &og))
    {
        out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
        out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
    }

    const long chunk = 1024;
    long done = 0;
    bool eos = false;
    while (!eos)
    {
        const long n = std::min(chunk, t.frames - done);
        if (n > 0)
        {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (int c = 0; c < t.channels; c++)
            {
                for (long i = 0; i < n; i++)
                {
                    buffer[c][i] = ToneSample(t, c, done + i);
                }
            }
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        }
        else
        {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op))
            {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                {
                    out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
                    out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
                    eos = eos || ogg_page_eos(&og);
                }
            }
        }
        if (n <= 0 && !eos)
        {
            // whatever the last packet left on a page
            while (ogg_stream_flush(&os, &og))
            {
                out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
                out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
                eos = eos || ogg_page_eos(&og);
            }
            eos = true;
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
}
#endif
