//------------------------------------------------------------------------------
//  nWavFile
//------------------------------------------------------------------------------
#include "audio3/nwavfile.h"
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

using namespace platform;

const FOURCC nWavFile::IOProcCode = mmioFOURCC('O', 'S', 'T', '2');
const char* const nWavFile::IOProcPrefix = "X.OST2+";

namespace
{
const FOURCC FourCCWave = mmioFOURCC('W', 'A', 'V', 'E');
const FOURCC FourCCFmt = mmioFOURCC('f', 'm', 't', ' ');
const FOURCC FourCCData = mmioFOURCC('d', 'a', 't', 'a');
/// bytes of the format record every "fmt " chunk starts with
const int PcmFormatSize = 16;

uint16_t U16At(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
}

nWavFile::nWavFile() : m_hmmio(nullptr), dataLimit(0), dataSize(0)
{
    memset(&this->ckRiff, 0, sizeof(this->ckRiff));
    memset(&this->ckData, 0, sizeof(this->ckData));
    InstallIOProc();
}

nWavFile::~nWavFile()
{
    if (this->IsOpen())
    {
        this->Close();
    }
}

void nWavFile::InstallIOProc()
{
    // readers may be made on the loader thread and the main thread at once
    static std::once_flag installed;
    std::call_once(installed, [] {
        LPMMIOPROC p = mmioInstallIOProc(IOProcCode, IOProc, MMIO_INSTALLPROC);
        n_assert2(p, "the wave file I/O procedure must install");
    });
}

long nWavFile::IOProc(MMIOINFO* lpMMIOInfo, unsigned uMsg, intptr_t lParam1, intptr_t lParam2)
{
    n_assert2(0 != lpMMIOInfo, "the I/O procedure gets the file's state");
    n_assert2(IOProcCode == lpMMIOInfo->fccIOProc && IOProc == lpMMIOInfo->pIOProc,
              "only files opened through this procedure come here");
    nFile* file = reinterpret_cast<nFile*>(lpMMIOInfo->adwInfo[0]);
    switch (uMsg)
    {
    case MMIOM_OPEN:
    {
        const char* name = reinterpret_cast<const char*>(lParam1);
        const size_t prefixLen = strlen(IOProcPrefix);
        // reading only, and a path must follow the prefix
        if ((lpMMIOInfo->dwFlags & MMIO_RWMODE) != MMIO_READ || !name || strlen(name) <= prefixLen)
        {
            return MMIOERR_CANNOTOPEN;
        }
        file = nFileServer2::Instance()->NewFileObject();
        if (!file->Open(name + prefixLen, "rb"))
        {
            file->Release();
            return MMIOERR_CANNOTOPEN;
        }
        lpMMIOInfo->adwInfo[0] = reinterpret_cast<intptr_t>(file);
        lpMMIOInfo->lDiskOffset = 0;
        return MMSYSERR_NOERROR;
    }
    case MMIOM_READ:
    {
        n_assert2(0 != file && file->IsOpen(), "reads come between open and close");
        const int count = int(n_min(long(lParam2), long(INT_MAX)));
        if (count < 0)
        {
            return -1;
        }
        const int got = file->Read(reinterpret_cast<void*>(lParam1), count);
        if (got > 0)
        {
            lpMMIOInfo->lDiskOffset += got;
        }
        return got;
    }
    case MMIOM_SEEK:
    {
        n_assert2(0 != file && file->IsOpen(), "seeks come between open and close");
        const long offset = long(lParam1);
        if (offset < INT_MIN || offset > INT_MAX)
        {
            return -1;
        }
        nFile::nSeekType origin;
        switch (int(lParam2))
        {
        case SEEK_SET:
            origin = nFile::START;
            break;
        case SEEK_CUR:
            origin = nFile::CURRENT;
            break;
        case SEEK_END:
            origin = nFile::END;
            break;
        default:
            return -1;
        }
        if (!file->Seek(int(offset), origin))
        {
            return -1;
        }
        lpMMIOInfo->lDiskOffset = file->Tell();
        return lpMMIOInfo->lDiskOffset;
    }
    case MMIOM_CLOSE:
        n_assert2(0 != file, "only an open file closes");
        file->Close();
        file->Release();
        lpMMIOInfo->adwInfo[0] = 0;
        return MMSYSERR_NOERROR;
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
        return -1;
    default:
        return 0;
    }
}

bool nWavFile::Open(const nString& filename)
{
    switch (this->TryOpen(filename))
    {
    case CannotOpen:
        n_fatal_error("nWavFile::Open(): failed to open file '%s'!", filename.Get());
    case NotWave:
        n_fatal_error("nWavFile::Open(): not a wav file (%s)!", filename.Get());
    default:
        return true;
    }
}

nWavFile::OpenResult nWavFile::TryOpen(const nString& filename)
{
    n_assert2(filename.IsValid(), "a wave file needs a name");
    n_assert2(!this->IsOpen(), "the reader is open already");
    const nString path = nFileServer2::Instance()->ManglePath(filename);
    nString mmioName = IOProcPrefix;
    mmioName.Append(path);
    MMIOINFO info;
    memset(&info, 0, sizeof(info));
    this->m_hmmio = mmioOpen(mmioName.Get(), &info, MMIO_READ | MMIO_ALLOCBUF);
    if (!this->m_hmmio)
    {
        return CannotOpen;
    }
    if (!this->ReadHeader(filename))
    {
        mmioClose(this->m_hmmio, 0);
        this->m_hmmio = nullptr;
        this->format.clear();
        return NotWave;
    }
    nAudioFile::Open(filename);
    return Opened;
}

bool nWavFile::Refuse(const nString& filename, const char* reason, ...)
{
    char text[256];
    va_list args;
    va_start(args, reason);
    vsnprintf(text, sizeof(text), reason, args);
    va_end(args);
    n_log_print("nWavFile: '%s' %s\n", filename.Get(), text);
    return false;
}

bool nWavFile::ReadHeader(const nString& filename)
{
    HMMIO h = this->m_hmmio;
    const long fileSize = mmioSeek(h, 0, SEEK_END);
    if (fileSize < 0 || mmioSeek(h, 0, SEEK_SET) != 0)
    {
        return this->Refuse(filename, "cannot be measured");
    }

    memset(&this->ckRiff, 0, sizeof(this->ckRiff));
    if (MMSYSERR_NOERROR != mmioDescend(h, &this->ckRiff, nullptr, 0) || FOURCC_RIFF != this->ckRiff.ckid ||
        FourCCWave != this->ckRiff.fccType)
    {
        return this->Refuse(filename, "does not start with a RIFF chunk of form WAVE");
    }
    // a file cut short (a copy or a recording that stopped) still plays
    // what it holds: its chunks end where the file does
    const int64_t riffEnd = n_min(int64_t(this->ckRiff.dwDataOffset) + this->ckRiff.cksize, int64_t(fileSize));
    this->dataLimit = riffEnd;

    MMCKINFO ckFormat;
    memset(&ckFormat, 0, sizeof(ckFormat));
    ckFormat.ckid = FourCCFmt;
    if (MMSYSERR_NOERROR != mmioDescend(h, &ckFormat, &this->ckRiff, MMIO_FINDCHUNK))
    {
        return this->Refuse(filename, "has no \"fmt \" chunk");
    }
    if (int64_t(ckFormat.dwDataOffset) + ckFormat.cksize > riffEnd)
    {
        return this->Refuse(filename, "has a \"fmt \" chunk that runs past its RIFF chunk");
    }
    if (!this->ReadFormat(filename, ckFormat))
    {
        return false;
    }
    if (MMSYSERR_NOERROR != mmioAscend(h, &ckFormat, 0))
    {
        return this->Refuse(filename, "ends after its \"fmt \" chunk");
    }

    uint32_t storedSize = 0;
    if (!this->FindData(&storedSize))
    {
        return this->Refuse(filename, "has no \"data\" chunk");
    }
    if (storedSize != this->ckData.cksize)
    {
        n_log_print("nWavFile: '%s' has a \"data\" chunk of %u bytes, only %u are there; those are played\n",
                    filename.Get(), storedSize, this->ckData.cksize);
    }
    // within a file whose size is an int
    this->dataSize = int(this->ckData.cksize);
    return true;
}

bool nWavFile::ReadFormat(const nString& filename, const MMCKINFO& ckFormat)
{
    if (ckFormat.cksize < uint32_t(PcmFormatSize))
    {
        return this->Refuse(filename, "has a \"fmt \" chunk of %u bytes, at least %d are needed", ckFormat.cksize,
                            PcmFormatSize);
    }
    unsigned char record[PcmFormatSize];
    if (mmioRead(this->m_hmmio, reinterpret_cast<char*>(record), PcmFormatSize) != PcmFormatSize)
    {
        return this->Refuse(filename, "ends inside its \"fmt \" chunk");
    }
    uint16_t extraSize = 0;
    if (WAVE_FORMAT_PCM != U16At(record) && ckFormat.cksize >= uint32_t(PcmFormatSize + 2))
    {
        unsigned char sizeBytes[2];
        if (mmioRead(this->m_hmmio, reinterpret_cast<char*>(sizeBytes), 2) != 2)
        {
            return this->Refuse(filename, "ends inside its \"fmt \" chunk");
        }
        extraSize = U16At(sizeBytes);
        // the extra bytes belong to the chunk: beyond it lies the next one
        if (uint32_t(PcmFormatSize + 2) + extraSize > ckFormat.cksize)
        {
            return this->Refuse(filename, "has %u extra format bytes, more than its \"fmt \" chunk holds",
                                unsigned(extraSize));
        }
    }
    this->format.assign(sizeof(WAVEFORMATEX) + extraSize, 0);
    memcpy(this->format.data(), record, PcmFormatSize);
    this->GetFormat()->cbSize = extraSize;
    if (extraSize > 0 &&
        mmioRead(this->m_hmmio, reinterpret_cast<char*>(this->format.data() + sizeof(WAVEFORMATEX)), extraSize) !=
            long(extraSize))
    {
        return this->Refuse(filename, "ends inside its \"fmt \" chunk");
    }
    return true;
}

bool nWavFile::FindData(uint32_t* storedSize)
{
    const long start = long(this->ckRiff.dwDataOffset) + 4;
    memset(&this->ckData, 0, sizeof(this->ckData));
    this->ckData.ckid = FourCCData;
    if (mmioSeek(this->m_hmmio, start, SEEK_SET) != start ||
        MMSYSERR_NOERROR != mmioDescend(this->m_hmmio, &this->ckData, &this->ckRiff, MMIO_FINDCHUNK) ||
        int64_t(this->ckData.dwDataOffset) > this->dataLimit)
    {
        // nothing left to read rather than a stale count
        this->ckData.cksize = 0;
        return false;
    }
    if (storedSize)
    {
        *storedSize = this->ckData.cksize;
    }
    const int64_t there = this->dataLimit - int64_t(this->ckData.dwDataOffset);
    if (int64_t(this->ckData.cksize) > there)
    {
        this->ckData.cksize = uint32_t(there);
    }
    return true;
}

bool nWavFile::Reset()
{
    n_assert2(this->IsOpen(), "resetting needs an open file");
    return this->FindData(nullptr);
}

int nWavFile::Read(void* buffer, int bytesToRead)
{
    n_assert2(this->IsOpen(), "reading needs an open file");
    n_assert2(this->m_hmmio, "an open file has its handle");
    n_assert2(buffer, "a buffer to read into");
    n_assert2(bytesToRead > 0, "a read asks for bytes");
    const int wanted = int(n_min(uint32_t(bytesToRead), this->ckData.cksize));
    MMIOINFO info;
    if (MMSYSERR_NOERROR != mmioGetInfo(this->m_hmmio, &info, 0))
    {
        return 0;
    }
    unsigned char* dst = static_cast<unsigned char*>(buffer);
    int copied = 0;
    while (copied < wanted)
    {
        if (info.pchNext == info.pchEndRead)
        {
            if (MMSYSERR_NOERROR != mmioAdvance(this->m_hmmio, &info, MMIO_READ) ||
                info.pchNext == info.pchEndRead)
            {
                // the file got shorter since it was opened
                break;
            }
        }
        const int n = int(n_min(long(info.pchEndRead - info.pchNext), long(wanted - copied)));
        memcpy(dst + copied, info.pchNext, size_t(n));
        info.pchNext += n;
        copied += n;
    }
    mmioSetInfo(this->m_hmmio, &info, 0);
    this->ckData.cksize -= uint32_t(copied);
    return copied;
}

int nWavFile::GetSize() const
{
    n_assert2(this->IsOpen(), "the size needs an open file");
    return this->dataSize;
}

WAVEFORMATEX* nWavFile::GetFormat()
{
    n_assert2(!this->format.empty(), "the format is read when the file opens");
    return reinterpret_cast<WAVEFORMATEX*>(this->format.data());
}

void nWavFile::Close()
{
    n_assert2(this->IsOpen(), "only an open file closes");
    n_assert2(0 != this->m_hmmio, "an open file has its handle");
    this->format.clear();
    mmioClose(this->m_hmmio, 0);
    this->m_hmmio = nullptr;
    nAudioFile::Close();
}
