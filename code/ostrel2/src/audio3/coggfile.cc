//------------------------------------------------------------------------------
//  COggFile
//------------------------------------------------------------------------------
#include "audio3/coggfile.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <climits>
#include <cstring>

using platform::WAVEFORMATEX;

namespace
{
/// file bytes handed to the page synchroniser at a time
const int ReadChunk = 4096;
/// file bytes per step of the size scan
const int ScanChunk = 65536;

// Scales a decoded float sample to 16 bits and clips it: 0.5 gives 16383.5, which the cast
// truncates to 16383, and 1.2 gives 39320.4, which is clipped to 32767. A NaN fails the first test
// and becomes -32768.
int16_t ToSample(float f)
{
    float v = f * 32767.0f;
    // written so that NaN clips too
    if (!(v >= -32768.0f))
    {
        v = -32768.0f;
    }
    else if (v > 32767.0f)
    {
        v = 32767.0f;
    }
    return int16_t(v);
}
}

/// the libogg and libvorbis state, with what of it is set up
struct COggFile::Decoder
{
    ogg_sync_state oy;
    ogg_stream_state os;
    ogg_page og;
    ogg_packet op;
    vorbis_info vi;
    vorbis_comment vc;
    vorbis_dsp_state vd;
    vorbis_block vb;
    bool syncInit = false;
    bool streamInit = false;
    bool infoInit = false;
    bool dspInit = false;
    bool blockInit = false;
};

// The Decoder is owned by this object from construction until the destructor. The format stays all
// zero until StartDecoder succeeds, so Read works out zero frames per call before then.
COggFile::COggFile() :
    file(nullptr),
    decoder(new Decoder),
    endOfStream(false),
    lastPageIn(false),
    samplesWaiting(false),
    extraSilentReads(1),
    decodedSize(0)
{
    memset(&this->format, 0, sizeof(this->format));
}

// Close already clears the decoder and the file. The null checks and init flags make the two later
// calls harmless, and they still release whatever a failed Open left behind.
COggFile::~COggFile()
{
    if (this->IsOpen())
    {
        this->Close();
    }
    this->ClearDecoder();
    this->CloseFile();
    delete this->decoder;
}

void COggFile::CloseFile()
{
    if (this->file)
    {
        if (this->file->IsOpen())
        {
            this->file->Close();
        }
        this->file->Release();
        this->file = nullptr;
    }
}

// Releases in reverse order of setup: the block before the dsp state, the dsp state before the
// info it was built from, and the sync state last.
void COggFile::ClearDecoder()
{
    Decoder& d = *this->decoder;
    if (d.blockInit)
    {
        vorbis_block_clear(&d.vb);
        d.blockInit = false;
    }
    if (d.dspInit)
    {
        vorbis_dsp_clear(&d.vd);
        d.dspInit = false;
    }
    if (d.streamInit)
    {
        ogg_stream_clear(&d.os);
        d.streamInit = false;
    }
    if (d.infoInit)
    {
        vorbis_comment_clear(&d.vc);
        vorbis_info_clear(&d.vi);
        d.infoInit = false;
    }
    if (d.syncInit)
    {
        ogg_sync_clear(&d.oy);
        d.syncInit = false;
    }
}

// Asks the sync state for room for one chunk, reads the file straight into it, and reports how
// many bytes were written. A negative read counts as zero. A return of 0 means end of file or no
// buffer, and callers treat it as the end of the input.
int COggFile::Feed()
{
    char* buffer = ogg_sync_buffer(&this->decoder->oy, ReadChunk);
    if (!buffer)
    {
        return 0;
    }
    const int bytes = n_max(0, this->file->Read(buffer, ReadChunk));
    ogg_sync_wrote(&this->decoder->oy, bytes);
    return bytes;
}

// Restarts decoding from the file's current position; Open and Reset call it with the file at
// offset 0. The first page must appear within the first 4096 bytes. It carries the identification
// header, and the loop below then collects the comment and setup headers. Any failure logs, clears
// the decoder and returns false.
bool COggFile::StartDecoder()
{
    Decoder& d = *this->decoder;
    this->ClearDecoder();
    this->endOfStream = false;
    this->lastPageIn = false;
    this->samplesWaiting = false;
    this->extraSilentReads = 1;

    ogg_sync_init(&d.oy);
    d.syncInit = true;
    const int bytes = this->Feed();
    if (ogg_sync_pageout(&d.oy, &d.og) != 1)
    {
        // Fewer bytes than a chunk means the file ended inside the first chunk, which is logged
        // before the error.
        if (bytes < ReadChunk)
        {
            n_log_print("COggFile::Open:Done.\n");
        }
        n_log_print("COggFile::Open:Input does not appear to be an Ogg bitstream.\n");
        this->ClearDecoder();
        return false;
    }

    ogg_stream_init(&d.os, ogg_page_serialno(&d.og));
    d.streamInit = true;
    vorbis_info_init(&d.vi);
    vorbis_comment_init(&d.vc);
    d.infoInit = true;
    const char* failure = nullptr;
    if (ogg_stream_pagein(&d.os, &d.og) < 0)
    {
        failure = "COggFile::Open:Error reading first page of Ogg bitstream data.\n";
    }
    else if (ogg_stream_packetout(&d.os, &d.op) != 1)
    {
        failure = "COggFile::Open:Error reading initial header packet.\n";
    }
    else if (vorbis_synthesis_headerin(&d.vi, &d.vc, &d.op) < 0)
    {
        failure = "COggFile::Open:This Ogg bitstream does not contain Vorbis audio data.\n";
    }

    // the comment and setup headers
    int headers = 0;
    while (!failure && headers < 2)
    {
        int result = ogg_sync_pageout(&d.oy, &d.og);
        if (0 == result)
        {
            if (0 == this->Feed())
            {
                failure = "COggFile::Open:End of file before finding all Vorbis headers!\n";
            }
            continue;
        }
        // A negative pageout means bytes were skipped, and a refused pagein means a page of a
        // different serial number. Both are passed over, and the search for headers goes on.
        if (result < 0 || ogg_stream_pagein(&d.os, &d.og) < 0)
        {
            // a gap, or a page of another logical stream
            continue;
        }
        while (!failure && headers < 2)
        {
            result = ogg_stream_packetout(&d.os, &d.op);
            if (0 == result)
            {
                break;
            }
            if (result < 0 || vorbis_synthesis_headerin(&d.vi, &d.vc, &d.op) < 0)
            {
                failure = "COggFile::Open:Corrupt secondary header.  Exiting.\n";
                break;
            }
            headers++;
        }
    }
    if (!failure && 0 != vorbis_synthesis_init(&d.vd, &d.vi))
    {
        failure = "COggFile::Open:The Vorbis decoder does not start.\n";
    }
    if (failure)
    {
        n_log_print("%s", failure);
        this->ClearDecoder();
        return false;
    }
    // The dsp state is marked initialised only after vorbis_synthesis_init has succeeded, so
    // ClearDecoder never clears a state that was not set up.
    d.dspInit = true;
    vorbis_block_init(&d.vd, &d.vb);
    d.blockInit = true;

    for (int i = 0; i < d.vc.comments; i++)
    {
        n_log_print("COggFile::Open:%s\n", d.vc.user_comments[i]);
    }
    n_log_print("COggFile::Open:\nBitstream is %d channel, %ldHz\n", d.vi.channels, d.vi.rate);
    n_log_print("COggFile::Open:Encoded by: %s\n\n", d.vc.vendor ? d.vc.vendor : "");

    // The output is always 16-bit interleaved PCM. For 2 channels at 44100 Hz this gives a block
    // align of 4 and 176400 bytes per second.
    const int channels = d.vi.channels;
    this->format.wFormatTag = platform::WAVE_FORMAT_PCM;
    this->format.nChannels = uint16_t(channels);
    this->format.nSamplesPerSec = uint32_t(d.vi.rate);
    this->format.wBitsPerSample = 16;
    this->format.nBlockAlign = uint16_t(channels * 2);
    this->format.nAvgBytesPerSec = uint32_t(channels * 2) * uint32_t(d.vi.rate);
    this->format.cbSize = 0;
    return true;
}

// Works out the decoded byte size by reading the whole file from the start with a separate sync
// state, in 64 KB steps. It keeps the last non-negative granule position of the first stream's
// pages and stops at that stream's end-of-stream page or at end of file. The file position is
// restored afterwards so that Feed resumes where it left off. The format must already be set.
int COggFile::ScanDecodedSize()
{
    const int resumeAt = this->file->Tell();
    if (!this->file->Seek(0, nFile::START))
    {
        return 0;
    }
    ogg_sync_state oy;
    ogg_page og;
    ogg_sync_init(&oy);
    bool haveSerial = false;
    int serial = 0;
    ogg_int64_t lastGranule = 0;
    bool done = false;
    while (!done)
    {
        const int result = ogg_sync_pageout(&oy, &og);
        if (result > 0)
        {
            if (!haveSerial)
            {
                serial = ogg_page_serialno(&og);
                haveSerial = true;
            }
            if (ogg_page_serialno(&og) == serial)
            {
                if (ogg_page_granulepos(&og) >= 0)
                {
                    lastGranule = ogg_page_granulepos(&og);
                }
                done = (0 != ogg_page_eos(&og));
            }
            continue;
        }
        // A negative result only reports skipped bytes, and the next pageout goes on from there.
        if (result < 0)
        {
            continue;
        }
        char* buffer = ogg_sync_buffer(&oy, ScanChunk);
        const int bytes = buffer ? n_max(0, this->file->Read(buffer, ScanChunk)) : 0;
        ogg_sync_wrote(&oy, bytes);
        done = (0 == bytes);
    }
    ogg_sync_clear(&oy);
    this->file->Seek(resumeAt, nFile::START);

    // Granule positions count sample frames, so the size is frames times block align. For example,
    // 441000 frames at 4 bytes each is 1764000 bytes. With a block align of 4, more than 536870911
    // frames gives exactly that many frames' bytes.
    const int frameBytes = this->format.nBlockAlign;
    if (frameBytes <= 0 || lastGranule <= 0)
    {
        return 0;
    }
    // a size beyond what an int holds is cut to whole frames
    const ogg_int64_t maxFrames = INT_MAX / frameBytes;
    return int((lastGranule < maxFrames ? lastGranule : maxFrames) * frameBytes);
}

// The order is fixed: open the file, read the headers (which set the format), then scan the size
// (which needs the format). The base Open runs last and marks the reader open, so a failure leaves
// it closed with the file released.
bool COggFile::Open(const nString& filename)
{
    n_assert2(0 == this->file, "the reader is open already");
    this->file = nFileServer2::Instance()->NewFileObject();
    if (!this->file->Open(filename, "rb"))
    {
        n_log_print("COggFile::Open:Cannot open file '%s'.\n", filename.Get());
        this->CloseFile();
        return false;
    }
    if (!this->StartDecoder())
    {
        this->CloseFile();
        return false;
    }
    this->decodedSize = this->ScanDecodedSize();
    return nAudioFile::Open(filename);
}

// Copies up to maxFrames of already decoded PCM into dst, interleaving the channels frame by frame
// as little-endian 16-bit values. Only the frames taken are reported back to libvorbis, and the
// rest wait for the next call. Returns 0 when nothing is decoded yet.
int COggFile::TakeSamples(unsigned char* dst, int maxFrames)
{
    Decoder& d = *this->decoder;
    float** pcm = nullptr;
    const int available = vorbis_synthesis_pcmout(&d.vd, &pcm);
    if (available <= 0)
    {
        return 0;
    }
    const int frames = n_min(available, maxFrames);
    const int channels = d.vi.channels;
    for (int i = 0; i < frames; i++)
    {
        for (int c = 0; c < channels; c++)
        {
            const uint16_t v = uint16_t(ToSample(pcm[c][i]));
            dst[0] = uchar(v & 0xff);
            dst[1] = uchar(v >> 8);
            dst += 2;
        }
    }
    vorbis_synthesis_read(&d.vd, frames);
    return frames;
}

int COggFile::Read(void* buffer, int bytesToRead)
{
    n_assert2(0 != this->file, "reading needs an open file");
    n_assert2(0 != buffer, "a buffer to read into");
    n_assert2(0 < bytesToRead, "a read asks for bytes");
    // The whole buffer is zeroed first, so any part left unwritten plays as silence.
    memset(buffer, 0, size_t(bytesToRead));
    Decoder& d = *this->decoder;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    const int frameBytes = this->format.nBlockAlign;
    // Only whole frames are decoded. With a block align of 4, a request for 4099 bytes asks for
    // 1024 frames, and the last 3 bytes stay zero.
    const int wanted = frameBytes > 0 ? bytesToRead / frameBytes : 0;
    int frames = 0;
    if (!this->endOfStream)
    {
        // Each pass does the first step that can make progress: drain decoded samples, then decode
        // the next packet, then (when no end-of-stream page has been taken in) take in the next
        // page, then read more of the file. The stream has ended when the end-of-stream page's
        // packets are used up or the file runs out.
        while (frames < wanted)
        {
            const int taken = this->TakeSamples(out + frames * frameBytes, wanted - frames);
            if (taken > 0)
            {
                frames += taken;
                this->samplesWaiting = true;
                continue;
            }
            this->samplesWaiting = false;
            const int packet = ogg_stream_packetout(&d.os, &d.op);
            if (packet != 0)
            {
                // a gap in the packets (-1) only costs the missing ones
                if (packet > 0 && 0 == vorbis_synthesis(&d.vb, &d.op))
                {
                    vorbis_synthesis_blockin(&d.vd, &d.vb);
                }
                continue;
            }
            if (this->lastPageIn)
            {
                this->endOfStream = true;
                break;
            }
            const int page = ogg_sync_pageout(&d.oy, &d.og);
            if (page < 0)
            {
                n_log_print("Corrupt or missing data in bitstream; continuing...\n");
                continue;
            }
            if (page > 0)
            {
                // pages of another logical stream are refused and skipped
                if (0 == ogg_stream_pagein(&d.os, &d.og) && ogg_page_eos(&d.og))
                {
                    this->lastPageIn = true;
                }
                continue;
            }
            if (0 == this->Feed())
            {
                this->endOfStream = true;
                break;
            }
        }
        // When the stream has not ended, the loop only stops once every wanted frame has been
        // written.
        if (!this->endOfStream)
        {
            return frames * frameBytes;
        }
    }
    // On the call that reaches the end, the full request is reported as read, with the tail
    // already zeroed. After that, a single empty read still returns a full buffer of silence
    // (extraSilentReads starts at 1), and later reads return 0.
    if (frames > 0)
    {
        return bytesToRead;
    }
    if (this->extraSilentReads > 0)
    {
        this->extraSilentReads--;
        return bytesToRead;
    }
    return 0;
}

// Seeks back to the start and rebuilds the decoder from the headers. If that fails,
// extraSilentReads is set to 0 as well as ending the stream, so the next Read returns 0 at once.
bool COggFile::Reset()
{
    n_assert2(this->IsOpen(), "resetting needs an open file");
    this->ClearDecoder();
    if (!this->file->Seek(0, nFile::START) || !this->StartDecoder())
    {
        // nothing more to play
        this->endOfStream = true;
        this->extraSilentReads = 0;
        return false;
    }
    return true;
}

// Returns the byte size found by the scan at Open, which is 0 when no granule position was found.
int COggFile::GetSize() const
{
    n_assert2(0 != this->file, "the size needs an open file");
    return this->decodedSize;
}

WAVEFORMATEX* COggFile::GetFormat()
{
    return &this->format;
}

void COggFile::Close()
{
    n_assert2(0 != this->file, "only an open file closes");
    this->ClearDecoder();
    this->CloseFile();
    this->decodedSize = 0;
    nAudioFile::Close();
}
