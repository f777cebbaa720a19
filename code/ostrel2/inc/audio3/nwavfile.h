#ifndef N_WAVFILE_H
#define N_WAVFILE_H
//------------------------------------------------------------------------------
//  nWavFile: reads RIFF wave files through the multimedia file calls, with
//  an I/O procedure of its own ('OST2') that reads through the engine's file
//  server, so wave files behind path assigns and inside archives open alike.
//
//  The file must be a RIFF chunk of form "WAVE" that holds a "fmt " chunk
//  of at least 16 bytes and a "data" chunk. A RIFF or "data" chunk that
//  claims more bytes than the file (or the RIFF chunk) holds is cut to the
//  bytes there, with a log line: a truncated file plays what it has. PCM
//  formats get no extra bytes; other formats carry the extra bytes their
//  "fmt " chunk stores (none when the chunk has only the 16 bytes).
//
//  Open() treats a file that does not open or is no wave file as fatal;
//  TryOpen() is the same without the fatal error, for callers that handle a
//  bad file themselves. Either prints why a file is no wave file.
//------------------------------------------------------------------------------
#include "audio3/naudiofile.h"
#include "kernel/ntypes.h"
#include "platform/sound/mmio.h"

#include <vector>

class nWavFile : public nAudioFile
{
public:
    enum OpenResult
    {
        Opened,
        CannotOpen,
        NotWave,
    };

    nWavFile();
    ~nWavFile() override;

    /// fatal when the file does not open or is no wave file
    bool Open(const nString& filename) override;
    OpenResult TryOpen(const nString& filename);
    void Close() override;
    /// at most the bytes left in the data chunk
    int Read(void* buffer, int bytesToRead) override;
    /// back to the start of the data chunk
    bool Reset() override;
    /// bytes in the data chunk
    int GetSize() const override;
    platform::WAVEFORMATEX* GetFormat() override;

    /// the code of the I/O procedure, and the prefix that routes a file
    /// name to it
    static const platform::FOURCC IOProcCode;
    static const char* const IOProcPrefix;

private:
    static long IOProc(platform::MMIOINFO* lpMMIOInfo, unsigned uMsg, intptr_t lParam1, intptr_t lParam2);
    static void InstallIOProc();

    /// RIFF, format and data chunks; false with a printed reason
    bool ReadHeader(const nString& filename);
    /// the format record from the "fmt " chunk the position is in
    bool ReadFormat(const nString& filename, const platform::MMCKINFO& ckFormat);
    /// positions on the start of the data chunk and cuts its size to the
    /// bytes there; the size the file gives goes to storedSize
    bool FindData(uint32_t* storedSize);
    bool Refuse(const nString& filename, const char* reason, ...) N_PRINTF_FORMAT(3, 4);

    platform::HMMIO m_hmmio;
    /// the format record and its extra bytes
    std::vector<unsigned char> format;
    platform::MMCKINFO ckRiff;
    /// the data chunk; its size counts down as bytes are read
    platform::MMCKINFO ckData;
    /// where the RIFF chunk's bytes end in the file
    int64_t dataLimit;
    int dataSize;
};

#endif
