#ifndef N_COGGFILE_H
#define N_COGGFILE_H
//------------------------------------------------------------------------------
//  COggFile: decodes an Ogg Vorbis file into 16-bit PCM, reading through the
//  engine's file server. Only the first logical stream of the file plays.
//
//  Read() clears the whole buffer and fills it with whole sample frames.
//  When the stream ends inside a read, that read still reports the full
//  count (the rest is silence); one more read reports a full count of
//  silence, and every read after that reports 0.
//
//  GetSize() is the decoded size from the stream's last granule position,
//  found by a scan of the file's pages when it opens, so that a sound
//  loaded whole gets a buffer for all of it.
//
//  A file that does not open or decode makes Open() print why and fail;
//  the reader is then closed and may open another file.
//------------------------------------------------------------------------------
#include "audio3/naudiofile.h"

class nFile;

class COggFile : public nAudioFile
{
public:
    COggFile();
    ~COggFile() override;

    bool Open(const nString& filename) override;
    void Close() override;
    int Read(void* buffer, int bytesToRead) override;
    /// starts decoding again from the first sample
    bool Reset() override;
    int GetSize() const override;
    platform::WAVEFORMATEX* GetFormat() override;

private:
    struct Decoder;

    /// the three headers and the decoder; false with a printed reason and
    /// the decoder state cleared
    bool StartDecoder();
    /// frees every libogg and libvorbis state there is
    void ClearDecoder();
    /// up to 4096 more file bytes for the page synchroniser
    int Feed();
    /// the decoded size of the first logical stream; the file position is
    /// kept
    int ScanDecodedSize();
    /// turns up to maxFrames decoded frames into interleaved 16-bit samples
    /// at dst; the frames taken
    int TakeSamples(unsigned char* dst, int maxFrames);
    void CloseFile();

    nFile* file;
    Decoder* decoder;
    platform::WAVEFORMATEX format;
    bool endOfStream;
    /// the page that ends the stream is in; its packets may still wait
    bool lastPageIn;
    bool samplesWaiting;
    int extraSilentReads;
    int decodedSize;
};

#endif
