//------------------------------------------------------------------------------
//  Multimedia file I/O over installed I/O procedures.
//
//  A buffered handle keeps the file bytes from lBufOffset up to pchEndRead
//  in its buffer; the logical position is lBufOffset + (pchNext -
//  pchBuffer). The procedure's file position (lDiskOffset) only matters
//  when the buffer is refilled.
//------------------------------------------------------------------------------
#include "platform/sound/mmio.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

// The public state plus the storage it points into. With MMIO_ALLOCBUF, pchBuffer points into
// buffer, so the vector must not be resized while the handle is open.
struct platform::MMIOHandle
{
    platform::MMIOINFO info;
    std::vector<char> buffer;
};

namespace platform
{
namespace
{
struct InstalledProc
{
    FOURCC code;
    LPMMIOPROC proc;
};

/// the process's installed procedures
class ProcTable
{
public:
    // A function-local static, built on first use; C++11 makes its initialization thread-safe.
    static ProcTable& Get()
    {
        static ProcTable table;
        return table;
    }

    // Keeps one entry per code: a second install for the same code replaces the earlier procedure
    // instead of adding another entry.
    LPMMIOPROC Install(FOURCC code, LPMMIOPROC proc)
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        for (InstalledProc& p : this->procs)
        {
            if (p.code == code)
            {
                p.proc = proc;
                return proc;
            }
        }
        this->procs.push_back({code, proc});
        return proc;
    }

    LPMMIOPROC Remove(FOURCC code, LPMMIOPROC proc)
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        for (size_t i = 0; i < this->procs.size(); i++)
        {
            // Both the code and the procedure must match, so removing with a different procedure
            // leaves the entry in place.
            if (this->procs[i].code == code && this->procs[i].proc == proc)
            {
                this->procs.erase(this->procs.begin() + long(i));
                return proc;
            }
        }
        return nullptr;
    }

    LPMMIOPROC Find(FOURCC code)
    {
        std::lock_guard<std::mutex> lock(this->mutex);
        for (const InstalledProc& p : this->procs)
        {
            if (p.code == code)
            {
                return p.proc;
            }
        }
        return nullptr;
    }

private:
    std::mutex mutex;
    std::vector<InstalledProc> procs;
};

/// the code of "name.EXT+rest": EXT in capitals, padded with blanks; 0
/// when the name has no "+" or no extension before it
FOURCC CodeFromName(const char* name)
{
    // Only the part before the first "+" is searched. The last dot in it starts the extension:
    // "a.b.wav+x" gives "WAV ", and "X.OST2+/p" gives "OST2".
    const char* plus = strchr(name, '+');
    if (!plus)
    {
        return 0;
    }
    const char* dot = nullptr;
    for (const char* p = name; p < plus; p++)
    {
        if ('.' == *p)
        {
            dot = p;
        }
    }
    // Returns 0 when there is no dot, when the extension is empty, or when the extension is longer
    // than four characters.
    if (!dot || dot + 1 == plus || plus - dot - 1 > 4)
    {
        return 0;
    }
    char c[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; dot + 1 + i < plus; i++)
    {
        c[i] = char(toupper(static_cast<unsigned char>(dot[1 + i])));
    }
    return mmioFOURCC(c[0], c[1], c[2], c[3]);
}

uint32_t U32At(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    // Assembles the bytes little-endian, the same order mmioFOURCC uses, so ids read from a file
    // compare directly with FOURCC_RIFF and FOURCC_LIST.
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

long CallProc(HMMIO h, unsigned msg, intptr_t p1, intptr_t p2)
{
    // The procedure gets the handle's own MMIOINFO, so it can update lDiskOffset and its adwInfo
    // words in place.
    return h->info.pIOProc(&h->info, msg, p1, p2);
}

bool IsBuffered(HMMIO h)
{
    return nullptr != h->info.pchBuffer;
}

/// the logical position
long Position(HMMIO h)
{
    if (IsBuffered(h))
    {
        // For example, with lBufOffset 8192 and pchNext 100 bytes into the buffer, the position is
        // 8292.
        return h->info.lBufOffset + long(h->info.pchNext - h->info.pchBuffer);
    }
    return h->info.lDiskOffset;
}

long DiskSeek(HMMIO h, long offset, int origin)
{
    const long pos = CallProc(h, MMIOM_SEEK, offset, origin);
    if (pos >= 0)
    {
        // Only a successful seek moves lDiskOffset; on -1 the last known position stays.
        h->info.lDiskOffset = pos;
    }
    return pos;
}

long DiskRead(HMMIO h, char* buffer, long count)
{
    const long before = h->info.lDiskOffset;
    const long got = CallProc(h, MMIOM_READ, reinterpret_cast<intptr_t>(buffer), count);
    if (got > 0)
    {
        // lDiskOffset advances by the bytes actually read; 0 at end of file or -1 leaves it
        // unchanged.
        h->info.lDiskOffset = before + got;
    }
    return got;
}

void EmptyBuffer(HMMIO h, long pos)
{
    // The buffer holds no bytes but still stands at pos, so Position() gives pos and the next read
    // refills from there.
    h->info.lBufOffset = pos;
    h->info.pchNext = h->info.pchBuffer;
    h->info.pchEndRead = h->info.pchBuffer;
}

/// the buffer from the file at pos; an empty buffer at the end of the file
bool FillBuffer(HMMIO h, long pos)
{
    EmptyBuffer(h, pos);
    // The seek is skipped when the procedure is already at pos, so sequential reads refill without
    // a seek message each time.
    if (h->info.lDiskOffset != pos && DiskSeek(h, pos, SEEK_SET) < 0)
    {
        return false;
    }
    if (h->info.lDiskOffset != pos)
    {
        // the procedure stopped at the end of the file
        return true;
    }
    const long got = DiskRead(h, h->info.pchBuffer, h->info.cchBuffer);
    if (got < 0)
    {
        return false;
    }
    // A short read just shortens the valid bytes; 0 bytes leaves an empty buffer, which mmioRead
    // takes as end of file.
    h->info.pchEndRead = h->info.pchBuffer + got;
    return true;
}

/// exactly count bytes, or false
bool ReadExactly(HMMIO h, char* buffer, long count)
{
    // mmioRead stops short at end of file, so a truncated header counts as failure here.
    return mmioRead(h, buffer, count) == count;
}
}

LPMMIOPROC mmioInstallIOProc(FOURCC fccIOProc, LPMMIOPROC pIOProc, uint32_t dwFlags)
{
    if (dwFlags & MMIO_INSTALLPROC)
    {
        // INSTALLPROC is tested first, so it wins when several flags are set; a null procedure is
        // not registered.
        return pIOProc ? ProcTable::Get().Install(fccIOProc, pIOProc) : nullptr;
    }
    if (dwFlags & MMIO_REMOVEPROC)
    {
        return ProcTable::Get().Remove(fccIOProc, pIOProc);
    }
    if (dwFlags & MMIO_FINDPROC)
    {
        return ProcTable::Get().Find(fccIOProc);
    }
    return nullptr;
}

HMMIO mmioOpen(const char* fileName, MMIOINFO* info, uint32_t dwOpenFlags)
{
    if (!fileName)
    {
        if (info)
        {
            info->wErrorRet = MMIOERR_FILENOTFOUND;
        }
        return nullptr;
    }
    // The code in the file name is the default; info can override it below.
    FOURCC code = CodeFromName(fileName);
    LPMMIOPROC proc = nullptr;
    // A procedure given directly wins over any code, and info's fccIOProc is recorded as the
    // handle's code.
    if (info && info->pIOProc)
    {
        proc = info->pIOProc;
        code = info->fccIOProc;
    }
    else
    {
        if (info && info->fccIOProc)
        {
            code = info->fccIOProc;
        }
        proc = code ? ProcTable::Get().Find(code) : nullptr;
    }
    if (!proc)
    {
        if (info)
        {
            info->wErrorRet = MMIOERR_CANNOTOPEN;
        }
        return nullptr;
    }

    HMMIO h = new MMIOHandle;
    // Zeroing leaves pchBuffer null, so the handle stays unbuffered unless MMIO_ALLOCBUF sets a
    // buffer below; lDiskOffset starts at 0.
    memset(&h->info, 0, sizeof(h->info));
    if (info)
    {
        // Copied before MMIOM_OPEN so the procedure already sees the caller's words when it opens
        // the file.
        memcpy(h->info.adwInfo, info->adwInfo, sizeof(h->info.adwInfo));
    }
    h->info.dwFlags = dwOpenFlags;
    h->info.fccIOProc = code;
    h->info.pIOProc = proc;
    h->info.hmmio = h;
    const long result = CallProc(h, MMIOM_OPEN, reinterpret_cast<intptr_t>(fileName), 0);
    // Any nonzero answer is the error passed back in wErrorRet.
    if (MMSYSERR_NOERROR != result)
    {
        if (info)
        {
            info->wErrorRet = uint32_t(result);
        }
        delete h;
        return nullptr;
    }
    if (dwOpenFlags & MMIO_ALLOCBUF)
    {
        // info's cchBuffer is used only when it is positive; otherwise the buffer gets
        // MMIO_DEFAULTBUFFER (8192) bytes.
        const long size = (info && info->cchBuffer > 0) ? info->cchBuffer : MMIO_DEFAULTBUFFER;
        h->buffer.resize(size_t(size));
        h->info.cchBuffer = size;
        h->info.pchBuffer = h->buffer.data();
        h->info.pchEndWrite = h->info.pchBuffer;
        // The buffer starts empty at whatever position the procedure reached while opening.
        EmptyBuffer(h, h->info.lDiskOffset);
    }
    if (info)
    {
        info->wErrorRet = MMSYSERR_NOERROR;
    }
    return h;
}

MMRESULT mmioClose(HMMIO hmmio, uint32_t flags)
{
    if (!hmmio)
    {
        return MMIOERR_INVALIDFILE;
    }
    const long result = CallProc(hmmio, MMIOM_CLOSE, intptr_t(flags), 0);
    // The handle is freed whatever the procedure answers; any nonzero answer becomes
    // MMIOERR_CANNOTCLOSE.
    delete hmmio;
    return MMSYSERR_NOERROR == result ? MMSYSERR_NOERROR : MMIOERR_CANNOTCLOSE;
}

long mmioRead(HMMIO hmmio, char* pch, long cch)
{
    if (!hmmio || !pch || cch < 0)
    {
        return -1;
    }
    if (!IsBuffered(hmmio))
    {
        // Without a buffer, each read goes straight to the procedure.
        return DiskRead(hmmio, pch, cch);
    }
    MMIOINFO& info = hmmio->info;
    long total = 0;
    while (total < cch)
    {
        const long avail = long(info.pchEndRead - info.pchNext);
        if (0 == avail)
        {
            // Refills at the logical position. A failure after some bytes were copied still
            // returns those bytes; -1 is returned only when nothing was read.
            if (!FillBuffer(hmmio, Position(hmmio)))
            {
                return total > 0 ? total : -1;
            }
            // Still empty after a refill means end of file: total is returned, which is 0 if
            // nothing was read.
            if (info.pchEndRead == info.pchNext)
            {
                break;
            }
            continue;
        }
        // For example, with cch 100 and 30 bytes buffered: 30 are copied, the buffer refills, and
        // the loop copies the remaining 70.
        const long n = avail < cch - total ? avail : cch - total;
        memcpy(pch + total, info.pchNext, size_t(n));
        info.pchNext += n;
        total += n;
    }
    return total;
}

long mmioSeek(HMMIO hmmio, long offset, int origin)
{
    if (!hmmio)
    {
        return -1;
    }
    if (!IsBuffered(hmmio))
    {
        if (SEEK_SET != origin && SEEK_CUR != origin && SEEK_END != origin)
        {
            return -1;
        }
        long target = offset;
        // A position that would overflow long is refused rather than wrapped.
        if (SEEK_CUR == origin && __builtin_add_overflow(hmmio->info.lDiskOffset, offset, &target))
        {
            return -1;
        }
        if (SEEK_END == origin)
        {
            // The offset goes straight to the procedure, since only it knows the file's end.
            return DiskSeek(hmmio, offset, SEEK_END);
        }
        // A negative target is refused before the procedure is asked.
        return target < 0 ? -1 : DiskSeek(hmmio, target, SEEK_SET);
    }

    long target = 0;
    switch (origin)
    {
    case SEEK_SET:
        target = offset;
        break;
    case SEEK_CUR:
        // Relative to the logical position, not lDiskOffset, which runs ahead by the buffered
        // bytes.
        if (__builtin_add_overflow(Position(hmmio), offset, &target))
        {
            return -1;
        }
        break;
    case SEEK_END:
    {
        // only the procedure knows where the file ends
        const long pos = DiskSeek(hmmio, offset, SEEK_END);
        if (pos >= 0)
        {
            EmptyBuffer(hmmio, pos);
        }
        return pos;
    }
    default:
        return -1;
    }
    if (target < 0)
    {
        return -1;
    }
    MMIOINFO& info = hmmio->info;
    const long buffered = long(info.pchEndRead - info.pchBuffer);
    // Inside the buffer only pchNext moves. The end is included: with lBufOffset 0 and 8192 bytes
    // buffered, target 8192 sets pchNext to pchEndRead, and the next read refills from 8192.
    if (target >= info.lBufOffset && target - info.lBufOffset <= buffered)
    {
        info.pchNext = info.pchBuffer + (target - info.lBufOffset);
        return target;
    }
    const long pos = DiskSeek(hmmio, target, SEEK_SET);
    if (pos < 0)
    {
        return -1;
    }
    // The buffer is emptied at the position the procedure reports, which may be short of target at
    // end of file.
    EmptyBuffer(hmmio, pos);
    return pos;
}

MMRESULT mmioGetInfo(HMMIO hmmio, MMIOINFO* info, uint32_t /*flags*/)
{
    if (!hmmio || !info)
    {
        return MMIOERR_INVALIDFILE;
    }
    *info = hmmio->info;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO hmmio, const MMIOINFO* info, uint32_t /*flags*/)
{
    if (!hmmio || !info)
    {
        return MMIOERR_INVALIDFILE;
    }
    MMIOINFO& own = hmmio->info;
    // Only pchNext is taken from the caller; pchBuffer, pchEndRead and the offsets stay the
    // handle's own.
    if (IsBuffered(hmmio))
    {
        // a pointer outside the valid bytes would make the position a lie
        if (info->pchNext < own.pchBuffer || info->pchNext > own.pchEndRead)
        {
            return MMIOERR_INVALIDFILE;
        }
        own.pchNext = info->pchNext;
    }
    memcpy(own.adwInfo, info->adwInfo, sizeof(own.adwInfo));
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO hmmio, MMIOINFO* info, uint32_t flags)
{
    if (!hmmio)
    {
        return MMIOERR_INVALIDFILE;
    }
    if (!IsBuffered(hmmio))
    {
        return MMIOERR_UNBUFFERED;
    }
    if (flags & MMIO_WRITE)
    {
        return MMIOERR_CANNOTWRITE;
    }
    if (info)
    {
        // The caller's advanced pchNext is taken first, so the refill starts at the byte the
        // caller reached.
        const MMRESULT r = mmioSetInfo(hmmio, info, 0);
        if (MMSYSERR_NOERROR != r)
        {
            return r;
        }
    }
    // At end of file FillBuffer succeeds with an empty buffer, which gives the header's pchNext ==
    // pchEndRead case.
    if (!FillBuffer(hmmio, Position(hmmio)))
    {
        return MMIOERR_CANNOTREAD;
    }
    if (info)
    {
        *info = hmmio->info;
    }
    return MMSYSERR_NOERROR;
}

MMRESULT mmioDescend(HMMIO hmmio, MMCKINFO* ck, const MMCKINFO* parent, uint32_t flags)
{
    if (!hmmio || !ck)
    {
        return MMIOERR_INVALIDFILE;
    }
    // The wanted id and type are saved because ck is overwritten on a match.
    const FOURCC wantId = ck->ckid;
    const FOURCC wantType = ck->fccType;
    // offsets in 64 bits: a stored size may be anything up to 4 GB
    const int64_t parentEnd = parent ? int64_t(parent->dwDataOffset) + int64_t(parent->cksize) : INT64_MAX;
    for (;;)
    {
        // Asking mmioSeek for the current position works for both buffered and unbuffered handles.
        const int64_t pos = mmioSeek(hmmio, 0, SEEK_CUR);
        // The whole 8-byte header must fit in the parent. For example, a parent with data at 12
        // and size 100 ends at 112, so a header at 108 (ending 116) is not read.
        if (pos < 0 || pos + 8 > parentEnd)
        {
            return MMIOERR_CHUNKNOTFOUND;
        }
        char header[8];
        if (!ReadExactly(hmmio, header, 8))
        {
            return MMIOERR_CHUNKNOTFOUND;
        }
        const FOURCC id = U32At(header);
        const uint32_t size = U32At(header + 4);
        const int64_t dataOffset = pos + 8;
        FOURCC type = 0;
        const bool isForm = (FOURCC_RIFF == id || FOURCC_LIST == id);
        if (isForm)
        {
            char typeBytes[4];
            if (dataOffset + 4 > parentEnd || !ReadExactly(hmmio, typeBytes, 4))
            {
                return MMIOERR_CHUNKNOTFOUND;
            }
            type = U32At(typeBytes);
        }
        bool match = true;
        // With none of the three flags set, match stays true and the first chunk read is entered.
        if (flags & MMIO_FINDCHUNK)
        {
            match = (id == wantId);
        }
        else if (flags & MMIO_FINDRIFF)
        {
            match = (FOURCC_RIFF == id && type == wantType);
        }
        else if (flags & MMIO_FINDLIST)
        {
            match = (FOURCC_LIST == id && type == wantType);
        }
        // dwDataOffset is 32 bits, so chunks whose data lies beyond 4 GB cannot be reported.
        if (dataOffset > int64_t(UINT32_MAX))
        {
            return MMIOERR_CHUNKNOTFOUND;
        }
        if (match)
        {
            ck->ckid = id;
            ck->cksize = size;
            ck->fccType = type;
            ck->dwDataOffset = uint32_t(dataOffset);
            ck->dwFlags = 0;
            return MMSYSERR_NOERROR;
        }
        // Skips the data and the pad byte for an odd size. For example, 5 bytes of data at 20 make
        // the next header start at 26.
        const int64_t next = dataOffset + int64_t(size) + int64_t(size & 1);
        // The seek must land exactly on next; a procedure that stops short at end of file ends the
        // search.
        if (next > parentEnd || next > int64_t(LONG_MAX) || mmioSeek(hmmio, long(next), SEEK_SET) != next)
        {
            return MMIOERR_CHUNKNOTFOUND;
        }
    }
}

MMRESULT mmioAscend(HMMIO hmmio, MMCKINFO* ck, uint32_t /*flags*/)
{
    if (!hmmio || !ck)
    {
        return MMIOERR_INVALIDFILE;
    }
    // Same arithmetic as a skip in mmioDescend. dwDataOffset of a RIFF or LIST chunk points at the
    // form type, and cksize counts the type, so the result lands after the chunk either way.
    const int64_t next = int64_t(ck->dwDataOffset) + int64_t(ck->cksize) + int64_t(ck->cksize & 1);
    if (mmioSeek(hmmio, long(next), SEEK_SET) != next)
    {
        return MMIOERR_CANNOTSEEK;
    }
    return MMSYSERR_NOERROR;
}
}
