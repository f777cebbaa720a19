/*
 * Checks the MMIO layer against an in-memory file. MemProc serves opens, reads and seeks from a
 * std::string whose address OpenMem stores in the info record's first word, and it counts its
 * reads and seeks in the next two words so a test can see how often buffering reached it. OpenMem
 * installs MemProc under its code before every open, so each test can open a file even after
 * another test has removed the procedure. Chunk and U32 build little-endian RIFF chunk bytes,
 * padded to even length, for the descend and ascend tests. Pattern gives bytes that differ between
 * nearby offsets, so a shifted read is caught.
 */
#include "platform/sound/mmio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace
{
/// The file is the std::string whose address the opener puts into the first
/// info word; the second word counts the procedure's reads, the third its
/// seeks. A name "refuse" is refused.
long MemProc(MMIOINFO* info, unsigned msg, intptr_t p1, intptr_t p2)
{
    // Every message reads the data pointer, even OPEN, which does not use it. MemProc keeps its
    // own position in the string in lDiskOffset.
    const std::string* data = reinterpret_cast<const std::string*>(info->adwInfo[0]);
    switch (msg)
    {
    case MMIOM_OPEN:
        // p1 holds a name string. A name containing refuse fails the open with
        // MMIOERR_FILENOTFOUND, which the routing test expects to get back in wErrorRet.
        if (strstr(reinterpret_cast<const char*>(p1), "refuse"))
        {
            return MMIOERR_FILENOTFOUND;
        }
        // Each open starts at offset 0.
        info->lDiskOffset = 0;
        return 0;
    case MMIOM_READ:
    {
        // Counting here, and not in the caller, lets BufferingSavesProcedureReads see how many
        // buffer fills the reads needed.
        info->adwInfo[1]++;
        const long size = long(data->size());
        // The request is clamped to the bytes left, and at or past the end the read returns 0. For
        // example, size 3, offset 0 and request 8 give 3.
        const long n = info->lDiskOffset >= size ? 0 : std::min(long(p2), size - info->lDiskOffset);
        memcpy(reinterpret_cast<char*>(p1), data->data() + info->lDiskOffset, size_t(n));
        info->lDiskOffset += n;
        return n;
    }
    case MMIOM_SEEK:
    {
        info->adwInfo[2]++;
        // Any origin other than SEEK_SET or SEEK_CUR counts as SEEK_END here. A negative target is
        // not clamped, so SEEK_SET with -1 returns -1.
        const long base = SEEK_SET == p2 ? 0 : SEEK_CUR == p2 ? info->lDiskOffset : long(data->size());
        // like an archive file: a seek past the end stops at the end
        info->lDiskOffset = std::min(base + long(p1), long(data->size()));
        return info->lDiskOffset;
    }
    default:
        return 0;
    }
}

const FOURCC MemCode = mmioFOURCC('M', 'E', 'M', ' ');

// bufferSize 0 leaves the buffer size to the layer. BufferingSavesProcedureReads relies on that
// default holding all 1000 bytes.
HMMIO OpenMem(const std::string& data, uint32_t flags = MMIO_READ, long bufferSize = 0)
{
    mmioInstallIOProc(MemCode, MemProc, MMIO_INSTALLPROC);
    MMIOINFO info;
    memset(&info, 0, sizeof(info));
    // The string must outlive the handle, because MemProc reads through this pointer on every
    // message.
    info.adwInfo[0] = reinterpret_cast<intptr_t>(&data);
    info.cchBuffer = bufferSize;
    return mmioOpen("file.mem+memory", &info, flags);
}

std::string U32(uint32_t v)
{
    // Little-endian, as RIFF sizes are stored, so 6 becomes the bytes 06 00 00 00.
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string Chunk(const char* id, const std::string& data, uint32_t size)
{
    // The size is written as given, not taken from data, so a test can declare a chunk larger than
    // its bytes. For example, Chunk("big ", "ab", 100) writes 100 but carries 2 bytes.
    std::string c = std::string(id, 4) + U32(size) + data;
    // Odd data gets one pad byte that the size does not count, so the next chunk starts at an even
    // offset. "odd" makes a 12-byte chunk of size 3.
    return (data.size() & 1) ? c + '\0' : c;
}

std::string Chunk(const char* id, const std::string& data)
{
    return Chunk(id, data, uint32_t(data.size()));
}

/// bytes whose value tells their offset
std::string Pattern(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
    {
        // Successive bytes step by 7, and the i / 251 term adds one more every 251 bytes, so a
        // read from a slightly shifted offset returns different bytes.
        s += char((i * 7 + i / 251) & 0xff);
    }
    return s;
}
}

TEST(Mmio, OpenRoutesTheNameToItsProcedure)
{
    const std::string data = "abc";
    // The first install returns the procedure it installed. FINDPROC then looks the procedure up
    // by code without changing it.
    ASSERT_EQ(MemProc, mmioInstallIOProc(MemCode, MemProc, MMIO_INSTALLPROC));
    EXPECT_EQ(MemProc, mmioInstallIOProc(MemCode, nullptr, MMIO_FINDPROC));

    MMIOINFO info;
    memset(&info, 0, sizeof(info));
    // Only the data word is set. Buffer size 0 and no MMIO_ALLOCBUF make this handle unbuffered.
    info.adwInfo[0] = reinterpret_cast<intptr_t>(&data);
    // the extension before the first "+" picks the procedure, in any case
    HMMIO h = mmioOpen("X.mem+/some/path+with.plus", &info, MMIO_READ);
    ASSERT_NE(nullptr, h);
    char buf[8] = {};
    // Only 3 bytes exist, so a request for 8 returns 3 and leaves the rest of buf zero for STREQ.
    // The next read is at the end and returns 0.
    EXPECT_EQ(3, mmioRead(h, buf, 8));
    EXPECT_STREQ("abc", buf);
    EXPECT_EQ(0, mmioRead(h, buf, 8));
    EXPECT_EQ(MMSYSERR_NOERROR, mmioClose(h, 0));

    struct Case
    {
        const char* name;
        uint32_t error;
    };
    // An unknown extension and a name without + both fail with MMIOERR_CANNOTOPEN. A routed name
    // that the procedure refuses carries the procedure's own error back.
    for (const Case& c : {Case{"X.OGG+/a", MMIOERR_CANNOTOPEN}, Case{"plain/path", MMIOERR_CANNOTOPEN},
                          Case{"X.MEM+refuse", MMIOERR_FILENOTFOUND}})
    {
        // When mmioOpen returns null it reports the reason in wErrorRet, so the record is cleared
        // before each case.
        memset(&info, 0, sizeof(info));
        EXPECT_EQ(nullptr, mmioOpen(c.name, &info, MMIO_READ)) << c.name;
        EXPECT_EQ(c.error, info.wErrorRet) << c.name;
    }

    // REMOVEPROC returns the removed procedure. Afterwards the name no longer routes and the open
    // fails.
    EXPECT_EQ(MemProc, mmioInstallIOProc(MemCode, MemProc, MMIO_REMOVEPROC));
    EXPECT_EQ(nullptr, mmioInstallIOProc(MemCode, nullptr, MMIO_FINDPROC));
    memset(&info, 0, sizeof(info));
    EXPECT_EQ(nullptr, mmioOpen("X.MEM+abc", &info, MMIO_READ));
}

TEST(Mmio, BufferedReadsSeeksAndDirectAccessSeeTheSameBytes)
{
    const std::string data = Pattern(1000);
    // A 64-byte buffer against 1000 bytes forces several fills and makes seeks land both inside
    // and outside the buffered range.
    HMMIO h = OpenMem(data, MMIO_READ | MMIO_ALLOCBUF, 64);
    ASSERT_NE(nullptr, h);

    char buf[300];
    ASSERT_EQ(10, mmioRead(h, buf, 10));
    EXPECT_EQ(data.substr(0, 10), std::string(buf, 10));
    // a read across several buffer fills
    ASSERT_EQ(200, mmioRead(h, buf, 200));
    EXPECT_EQ(data.substr(10, 200), std::string(buf, 200));
    EXPECT_EQ(210, mmioSeek(h, 0, SEEK_CUR));

    // seeks inside the buffer, back, forward and from the end
    EXPECT_EQ(205, mmioSeek(h, -5, SEEK_CUR));
    ASSERT_EQ(3, mmioRead(h, buf, 3));
    EXPECT_EQ(data.substr(205, 3), std::string(buf, 3));
    EXPECT_EQ(17, mmioSeek(h, 17, SEEK_SET));
    ASSERT_EQ(4, mmioRead(h, buf, 4));
    EXPECT_EQ(data.substr(17, 4), std::string(buf, 4));
    // SEEK_END counts from the file size: 1000 - 10 = 990, which leaves 10 bytes for a 300-byte
    // read.
    EXPECT_EQ(990, mmioSeek(h, -10, SEEK_END));
    EXPECT_EQ(10, mmioRead(h, buf, 300));
    EXPECT_EQ(data.substr(990), std::string(buf, 10));
    EXPECT_EQ(0, mmioRead(h, buf, 300));
    // A negative absolute target and the unknown origin 7 both fail with -1.
    EXPECT_EQ(-1, mmioSeek(h, -1, SEEK_SET));
    EXPECT_EQ(-1, mmioSeek(h, 0, 7));

    // the caller walks the buffer itself, refilling it when it runs empty
    ASSERT_EQ(500, mmioSeek(h, 500, SEEK_SET));
    MMIOINFO info;
    // The handle's position follows the caller's pchNext only after mmioSetInfo hands the record
    // back, as the seek after the walk checks.
    ASSERT_EQ(MMSYSERR_NOERROR, mmioGetInfo(h, &info, 0));
    std::string walked;
    while (walked.size() < 600)
    {
        if (info.pchNext == info.pchEndRead)
        {
            // When mmioAdvance leaves pchNext equal to pchEndRead, the file is used up. Here that
            // happens after 500 bytes, before the 600 asked for.
            ASSERT_EQ(MMSYSERR_NOERROR, mmioAdvance(h, &info, MMIO_READ));
            if (info.pchNext == info.pchEndRead)
            {
                break;
            }
        }
        walked += *info.pchNext++;
    }
    EXPECT_EQ(data.substr(500), walked);
    ASSERT_EQ(MMSYSERR_NOERROR, mmioSetInfo(h, &info, 0));
    EXPECT_EQ(1000, mmioSeek(h, 0, SEEK_CUR));

    // the handed back pointer must lie in the buffer's bytes
    info.pchNext = info.pchEndRead + 1;
    EXPECT_NE(MMSYSERR_NOERROR, mmioSetInfo(h, &info, 0));
    EXPECT_EQ(1000, mmioSeek(h, 0, SEEK_CUR));
    mmioClose(h, 0);

    // unbuffered: no direct access
    HMMIO u = OpenMem(data);
    ASSERT_NE(nullptr, u);
    // With no buffer there is nothing to walk, so mmioAdvance fails, while plain seeks and reads
    // still work.
    EXPECT_EQ(MMIOERR_UNBUFFERED, mmioAdvance(u, &info, MMIO_READ));
    EXPECT_EQ(300, mmioSeek(u, 300, SEEK_SET));
    ASSERT_EQ(2, mmioRead(u, buf, 2));
    EXPECT_EQ(data.substr(300, 2), std::string(buf, 2));
    mmioClose(u, 0);
}

TEST(Mmio, BufferingSavesProcedureReads)
{
    const std::string data = Pattern(1000);
    // No buffer size is given, so the layer's default is used.
    HMMIO h = OpenMem(data, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(nullptr, h);
    char c;
    for (int i = 0; i < 1000; i++)
    {
        ASSERT_EQ(1, mmioRead(h, &c, 1));
        ASSERT_EQ(data[size_t(i)], c);
    }
    MMIOINFO info;
    mmioGetInfo(h, &info, 0);
    // one fill of the default buffer holds the whole file
    EXPECT_EQ(1, info.adwInfo[1]);
    mmioClose(h, 0);
}

TEST(Mmio, DescendFindsChunksWithinTheParent)
{
    // Inside RIFF, from offset 8: WAVE at 8, junk at 12 to 23 with its pad, the fmt header at 24
    // and its data at 32 to 47, LIST at 48 to 61, and data at 62 to 79. The RIFF size is 72, and
    // tail follows at 80.
    const std::string riffData = "WAVE" + Chunk("junk", "odd") + Chunk("fmt ", std::string(16, 'f')) +
                                 Chunk("LIST", "INFOxy") + Chunk("data", "0123456789");
    const std::string file = Chunk("RIFF", riffData) + Chunk("tail", "zz");
    // The unbuffered and buffered paths must agree. Buffer size 16 is smaller than the file, so
    // the descents cross buffer fills.
    for (uint32_t flags : {uint32_t(MMIO_READ), uint32_t(MMIO_READ | MMIO_ALLOCBUF)})
    {
        HMMIO h = OpenMem(file, flags, 16);
        ASSERT_NE(nullptr, h);
        MMCKINFO riff = {};
        riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
        // FINDRIFF matches ckid RIFF and the form type in fccType. dwDataOffset 8 points past the
        // header, at the form type.
        ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF));
        EXPECT_EQ(FOURCC_RIFF, riff.ckid);
        EXPECT_EQ(uint32_t(riffData.size()), riff.cksize);
        EXPECT_EQ(8u, riff.dwDataOffset);

        // the odd chunk's pad byte is skipped
        MMCKINFO ck = {};
        ck.ckid = mmioFOURCC('f', 'm', 't', ' ');
        ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &ck, &riff, MMIO_FINDCHUNK));
        EXPECT_EQ(16u, ck.cksize);
        // 12 skips RIFF's header and form type, 12 more skip the padded junk chunk, and 8 skip the
        // fmt header.
        EXPECT_EQ(12u + 12u + 8u, ck.dwDataOffset);
        EXPECT_EQ(long(ck.dwDataOffset), mmioSeek(h, 0, SEEK_CUR));
        ASSERT_EQ(MMSYSERR_NOERROR, mmioAscend(h, &ck, 0));

        // a list chunk reports its type
        MMCKINFO list = {};
        list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
        // FINDLIST matches LIST chunks by the type in their first four data bytes. cksize 6 counts
        // those four bytes too.
        ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &list, &riff, MMIO_FINDLIST));
        EXPECT_EQ(6u, list.cksize);
        ASSERT_EQ(MMSYSERR_NOERROR, mmioAscend(h, &list, 0));

        // the next chunk, whatever it is
        MMCKINFO next = {};
        // Flags 0 take whatever chunk starts at the current position, which is data after
        // ascending out of LIST.
        ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &next, &riff, 0));
        EXPECT_EQ(mmioFOURCC('d', 'a', 't', 'a'), next.ckid);
        char buf[10];
        ASSERT_EQ(10, mmioRead(h, buf, 10));
        EXPECT_EQ("0123456789", std::string(buf, 10));

        // "tail" lies behind the RIFF chunk: not found inside it, found
        // at the top level
        mmioSeek(h, long(riff.dwDataOffset) + 4, SEEK_SET);
        MMCKINFO tail = {};
        tail.ckid = mmioFOURCC('t', 'a', 'i', 'l');
        EXPECT_EQ(MMIOERR_CHUNKNOTFOUND, mmioDescend(h, &tail, &riff, MMIO_FINDCHUNK));
        // From offset 0 with no parent, the search walks top-level chunks and skips RIFF whole to
        // reach tail at 80.
        mmioSeek(h, 0, SEEK_SET);
        ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &tail, nullptr, MMIO_FINDCHUNK));
        EXPECT_EQ(2u, tail.cksize);
        mmioClose(h, 0);
    }
}

TEST(Mmio, BrokenChunksAreNotFound)
{
    const FOURCC data = mmioFOURCC('d', 'a', 't', 'a');
    struct Case
    {
        const char* what;
        std::string file;
    };
    // A size of 0xfffffff0 points past the end rather than onto data. With the odd size
    // 0xffffffff, size plus pad byte comes to 2^32, beyond 32 bits.
    const Case cases[] = {
        {"empty file", ""},
        {"header cut short", std::string("data\x04\0", 6)},
        {"RIFF without its form type", "RIFF" + U32(2) + "WA"},
        {"size that skips past the end", Chunk("junk", "", 0xfffffff0u) + Chunk("data", "x")},
        {"size of almost 4 GB, odd", Chunk("junk", "", 0xffffffffu) + Chunk("data", "x")},
    };
    for (const Case& c : cases)
    {
        for (uint32_t flags : {uint32_t(MMIO_READ), uint32_t(MMIO_READ | MMIO_ALLOCBUF)})
        {
            HMMIO h = OpenMem(c.file, flags);
            ASSERT_NE(nullptr, h);
            MMCKINFO ck = {};
            ck.ckid = data;
            ck.fccType = mmioFOURCC('W', 'A', 'V', 'E');
            EXPECT_EQ(MMIOERR_CHUNKNOTFOUND, mmioDescend(h, &ck, nullptr, MMIO_FINDCHUNK)) << c.what;
            // The position is rewound because the failed search may have moved it.
            mmioSeek(h, 0, SEEK_SET);
            EXPECT_EQ(MMIOERR_CHUNKNOTFOUND, mmioDescend(h, &ck, nullptr, MMIO_FINDRIFF)) << c.what;
            mmioClose(h, 0);
        }
    }

    // a chunk that claims more than its parent holds is reported as stored;
    // the parent still bounds the search for the next one
    const std::string file = Chunk("RIFF", "WAVE" + Chunk("big ", "ab", 100) + Chunk("data", "x"));
    HMMIO h = OpenMem(file);
    MMCKINFO riff = {};
    // Flags 0 take the first chunk, RIFF, with no form type check.
    ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &riff, nullptr, 0));
    MMCKINFO big = {};
    ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(h, &big, &riff, 0));
    EXPECT_EQ(100u, big.cksize);
    // 12 is where big starts. Its claimed end, 12 + 8 + 100, lies beyond RIFF's end at 32, so data
    // at 22 is skipped and not found.
    mmioSeek(h, 12, SEEK_SET);
    MMCKINFO ck = {};
    ck.ckid = data;
    EXPECT_EQ(MMIOERR_CHUNKNOTFOUND, mmioDescend(h, &ck, &riff, MMIO_FINDCHUNK));
    mmioClose(h, 0);
}
