#ifndef PLATFORM_SOUND_MMIO_H
#define PLATFORM_SOUND_MMIO_H
//------------------------------------------------------------------------------
//  Multimedia file I/O: buffered reading of RIFF files through an I/O
//  procedure, with chunk navigation.
//
//  Only the calls the engine makes exist. There is no built-in file access:
//  every file is opened through an installed I/O procedure, chosen by the
//  file name's extension before the first "+" ("X.OST2+/path/file.wav" goes
//  to the procedure installed as 'OST2', which receives the whole name), or
//  by the procedure or code set in the MMIOINFO handed to mmioOpen().
//
//  The procedure answers MMIOM_OPEN (0 or an error), MMIOM_READ (bytes read
//  or -1), MMIOM_SEEK (the new position or -1) and MMIOM_CLOSE, and keeps
//  lDiskOffset at its file position. Positions are byte offsets from the
//  start of the file; the procedure's answers are taken as the truth (a
//  seek past the end may stop at the end).
//
//  Chunks: a chunk is a four-character id, a 32-bit little-endian data size
//  and the data, padded to an even length. "RIFF" and "LIST" chunks begin
//  their data with a four-character form type. mmioDescend() reads a chunk
//  header at the current position and leaves the position at the data (for
//  RIFF and LIST, after the form type); dwDataOffset is the offset of the
//  data (for RIFF and LIST, of the form type). With a parent, a search never
//  reads past the parent's data. Sizes are reported as stored; whether they
//  fit the file is the caller's judgement.
//
//  A handle belongs to one thread; installing and finding procedures is safe
//  from any thread.
//------------------------------------------------------------------------------
#include <cstdint>

namespace platform
{
typedef uint32_t FOURCC;
typedef uint32_t MMRESULT;
typedef struct MMIOHandle* HMMIO;
struct MMIOINFO;

/// a four-character code as a file stores it: the first character first
constexpr FOURCC mmioFOURCC(char a, char b, char c, char d)
{
    return FOURCC(uint8_t(a)) | (FOURCC(uint8_t(b)) << 8) | (FOURCC(uint8_t(c)) << 16) | (FOURCC(uint8_t(d)) << 24);
}

const FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
const FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

/// lParam1 and lParam2 by message: open (file name, 0), read (buffer, byte
/// count), seek (offset, SEEK_SET/SEEK_CUR/SEEK_END), close (flags, 0)
typedef long (*LPMMIOPROC)(MMIOINFO* lpMMIOInfo, unsigned uMsg, intptr_t lParam1, intptr_t lParam2);

enum
{
    MMSYSERR_NOERROR = 0,
    MMIOERR_FILENOTFOUND = 257,
    MMIOERR_OUTOFMEMORY = 258,
    MMIOERR_CANNOTOPEN = 259,
    MMIOERR_CANNOTCLOSE = 260,
    MMIOERR_CANNOTREAD = 261,
    MMIOERR_CANNOTWRITE = 262,
    MMIOERR_CANNOTSEEK = 263,
    MMIOERR_CANNOTEXPAND = 264,
    MMIOERR_CHUNKNOTFOUND = 265,
    MMIOERR_UNBUFFERED = 266,
    MMIOERR_INVALIDFILE = 267,
};

/// messages to an I/O procedure
enum
{
    MMIOM_READ = 0,
    MMIOM_WRITE = 1,
    MMIOM_SEEK = 2,
    MMIOM_OPEN = 3,
    MMIOM_CLOSE = 4,
    MMIOM_WRITEFLUSH = 5,
};

/// flags of mmioOpen (access in the low bits), mmioInstallIOProc,
/// mmioDescend and mmioAdvance
enum : uint32_t
{
    MMIO_READ = 0x0,
    MMIO_WRITE = 0x1,
    MMIO_READWRITE = 0x2,
    MMIO_RWMODE = 0x3,
    MMIO_ALLOCBUF = 0x10000,

    MMIO_INSTALLPROC = 0x10000,
    MMIO_REMOVEPROC = 0x20000,
    MMIO_FINDPROC = 0x40000,

    MMIO_FINDCHUNK = 0x10,
    MMIO_FINDRIFF = 0x20,
    MMIO_FINDLIST = 0x40,
};

/// I/O buffer size when MMIO_ALLOCBUF is given without a size
const long MMIO_DEFAULTBUFFER = 8192;

/// The state of an open file. mmioGetInfo() hands out a copy whose buffer
/// pointers the caller may use directly: bytes from pchNext up to
/// pchEndRead are the file's next bytes; mmioAdvance() refills the buffer
/// and mmioSetInfo() gives the advanced pchNext back.
struct MMIOINFO
{
    uint32_t dwFlags;
    FOURCC fccIOProc;
    LPMMIOPROC pIOProc;
    /// the error of a failed mmioOpen()
    uint32_t wErrorRet;
    long cchBuffer;
    char* pchBuffer;
    char* pchNext;
    char* pchEndRead;
    char* pchEndWrite;
    /// file offset of the buffer's first byte
    long lBufOffset;
    /// the I/O procedure's file position
    long lDiskOffset;
    /// the I/O procedure's own words
    intptr_t adwInfo[3];
    HMMIO hmmio;
};

struct MMCKINFO
{
    FOURCC ckid;
    uint32_t cksize;
    FOURCC fccType;
    uint32_t dwDataOffset;
    uint32_t dwFlags;
};

/// MMIO_INSTALLPROC: registers proc under the code (it replaces an earlier
/// one), answers proc, or null for a null proc. MMIO_REMOVEPROC: removes the
/// code's procedure when it is proc, answers it or null. MMIO_FINDPROC: the
/// code's procedure or null.
LPMMIOPROC mmioInstallIOProc(FOURCC fccIOProc, LPMMIOPROC pIOProc, uint32_t dwFlags);
/// Opens a file for reading (MMIO_READ, optionally MMIO_ALLOCBUF for an I/O
/// buffer of info's cchBuffer or MMIO_DEFAULTBUFFER bytes). info may give the
/// procedure (pIOProc or fccIOProc) and the procedure's first words; on
/// failure its wErrorRet holds the reason. Null when the file did not open.
HMMIO mmioOpen(const char* fileName, MMIOINFO* info, uint32_t dwOpenFlags);
/// Closes the file through its procedure and frees the handle.
MMRESULT mmioClose(HMMIO hmmio, uint32_t flags);
/// Up to cch bytes from the current position; the bytes read, 0 at the end
/// of the file, -1 on an error.
long mmioRead(HMMIO hmmio, char* pch, long cch);
/// The new position, or -1 when the origin is unknown, the position would be
/// negative or the procedure refuses.
long mmioSeek(HMMIO hmmio, long offset, int origin);
MMRESULT mmioGetInfo(HMMIO hmmio, MMIOINFO* info, uint32_t flags);
/// Takes pchNext (and the procedure's words) back from info.
MMRESULT mmioSetInfo(HMMIO hmmio, const MMIOINFO* info, uint32_t flags);
/// MMIO_READ: refills the I/O buffer from the position info's pchNext
/// stands for and updates info. At the end of the file it succeeds with
/// pchNext equal to pchEndRead.
MMRESULT mmioAdvance(HMMIO hmmio, MMIOINFO* info, uint32_t flags);
/// Enters a chunk: the next one (flags 0), the next with ck's ckid
/// (MMIO_FINDCHUNK), or the next RIFF or LIST chunk with ck's fccType
/// (MMIO_FINDRIFF, MMIO_FINDLIST). Fills ck. MMIOERR_CHUNKNOTFOUND when the
/// file or the parent ends first.
MMRESULT mmioDescend(HMMIO hmmio, MMCKINFO* ck, const MMCKINFO* parent, uint32_t flags);
/// Leaves a chunk entered with mmioDescend(): moves past its data and pad
/// byte.
MMRESULT mmioAscend(HMMIO hmmio, MMCKINFO* ck, uint32_t flags);
}
#endif
