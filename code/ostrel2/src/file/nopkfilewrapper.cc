//------------------------------------------------------------------------------
//  nOpkFileWrapper
//------------------------------------------------------------------------------
#include "file/nopkfilewrapper.h"
#include "file/nopkarchivehandle.h"
#include "file/nfileserver2.h"

#include <vector>

namespace
{
// Both tags are compared with the first four bytes of their block, read as a little-endian value.
const nFourCC TagMagic = N_FOURCC('O', 'P', 'K', '0');
const nFourCC TagData = N_FOURCC('D', 'A', 'T', 'A');
/// magic, header length, data block start
const int HeaderSize = 12;

// The bytes are assembled little-endian whatever the host byte order; for example, bytes 10 00 00
// 00 (hex) give 16.
uint LittleEndian32(const uchar* p)
{
    return uint(p[0]) | (uint(p[1]) << 8) | (uint(p[2]) << 16) | (uint(p[3]) << 24);
}
}

// refCount starts at 1: the creator owns one reference and hands it on or releases it.
nOpkFileWrapper::nOpkFileWrapper() : refCount(1), dataOffset(0), isOpen(false), binaryFile(0), asciiFile(0)
{
}

nOpkFileWrapper::~nOpkFileWrapper()
{
    this->Close();
}

// fetch_sub returns the previous value, so only the call that brings the count from 1 to 0 deletes
// the wrapper.
void nOpkFileWrapper::Release()
{
    if (1 == this->refCount.fetch_sub(1))
    {
        delete this;
    }
}

// Each handle is checked for null and for being open, so this works on a partly opened wrapper. A
// second call, such as the one from the destructor, does nothing.
void nOpkFileWrapper::Close()
{
    if (this->binaryFile)
    {
        if (this->binaryFile->IsOpen())
        {
            this->binaryFile->Close();
        }
        this->binaryFile->Release();
        this->binaryFile = 0;
    }
    if (this->asciiFile)
    {
        if (this->asciiFile->IsOpen())
        {
            this->asciiFile->Close();
        }
        this->asciiFile->Release();
        this->asciiFile = 0;
    }
    this->isOpen = false;
}

bool nOpkFileWrapper::Open(nFileServer2* server, const nString& rootPath, const nString& absFilename)
{
    n_assert(server);
    n_assert(!this->isOpen);
    this->absFilename = absFilename;
    // plain files on disk whatever the current file server hands out
    this->binaryFile = new nOpkArchiveHandle;
    this->asciiFile = new nOpkArchiveHandle;
    // Two descriptors are opened on the same archive, one binary and one text. nOpkFile picks
    // between them on each read through its isAscii flag.
    if (!this->binaryFile->Open(absFilename, "rb"))
    {
        n_log_print("nOpkFileWrapper: could not open file '%s' in read binary mode!\n", absFilename.Get());
        this->Close();
        return false;
    }
    if (!this->asciiFile->Open(absFilename, "r"))
    {
        n_log_print("nOpkFileWrapper: could not open file '%s' in ascii binary mode!\n", absFilename.Get());
        this->Close();
        return false;
    }
    // The table gets its root path before it is parsed.
    this->toc.SetRootPath(rootPath);
    if (!this->ReadHeaderAndToc())
    {
        n_log_print("nOpkFileWrapper: could not parse table of contents in file '%s'!\n", absFilename.Get());
        this->Close();
        return false;
    }
    this->isOpen = true;
    return true;
}

bool nOpkFileWrapper::ReadHeaderAndToc()
{
    // file positions are ints: larger archives can't be read
    const int64_t fullSize = this->binaryFile->GetFullSize();
    // The limit is INT32_MAX because nOpkFile keeps positions and lengths in int.
    if (fullSize < 0 || fullSize > int64_t(INT32_MAX))
    {
        n_log_print("nOpkFileWrapper: '%s' is not an archive of at most 2 GiB\n", this->absFilename.Get());
        return false;
    }
    const uint64_t fileSize = uint64_t(fullSize);
    uchar header[HeaderSize];
    // The header holds three little-endian 32-bit words: magic, header length and data block
    // start.
    if (this->binaryFile->ReadAt(header, HeaderSize, 0) != HeaderSize || LittleEndian32(header) != TagMagic)
    {
        n_log_print("Error reading header in opk file '%s'\n", this->absFilename.Get());
        return false;
    }
    // header[4..7]: the header length, always 4 and not needed
    const uint dataBlockStart = LittleEndian32(header + 8);
    uchar dataHeader[8];
    // dataBlockStart must be at least 12, so the table size cannot be negative, and its 8-byte
    // data header must fit in the file. For a 100-byte file, a start of 96 needs 104 bytes and is
    // rejected. The sums are 64-bit so they cannot wrap.
    if (dataBlockStart < uint(HeaderSize) || uint64_t(dataBlockStart) + 8 > fileSize ||
        this->binaryFile->ReadAt(dataHeader, 8, dataBlockStart) != 8 || LittleEndian32(dataHeader) != TagData)
    {
        n_log_print("nOpkFileWrapper: no data block at offset %u of '%s'\n", dataBlockStart, this->absFilename.Get());
        return false;
    }
    const uint dataLength = LittleEndian32(dataHeader + 4);
    // With a start of 40 and a length of 50, the file must be at least 98 bytes long.
    if (uint64_t(dataBlockStart) + 8 + dataLength > fileSize)
    {
        n_log_print("nOpkFileWrapper: data block of '%s' reaches past the end of the file\n",
                    this->absFilename.Get());
        return false;
    }
    // dataOffset skips the DATA tag and the length word to reach the first payload byte.
    this->dataOffset = dataBlockStart + 8;

    // the table lies between header and data block: one read at mount time
    const int tocSize = int(dataBlockStart) - HeaderSize;
    // The buffer is one byte larger than the table and zero-filled, so it is never empty even when
    // the table size is 0.
    std::vector<uchar> tocBytes(size_t(tocSize) + 1);
    if (this->binaryFile->ReadAt(tocBytes.data(), tocSize, HeaderSize) != tocSize)
    {
        n_log_print("nOpkFileWrapper: could not read the table of contents of '%s'\n", this->absFilename.Get());
        return false;
    }
    // The table receives the bounds of the data region and this wrapper, which its entries hand
    // back through GetFileWrapper.
    return this->toc.Read(tocBytes.data(), tocSize, this->dataOffset, dataLength, this->absFilename, this);
}

int nOpkFileWrapper::ReadAt(bool ascii, void* buffer, int count, uint offset) const
{
    n_assert(this->isOpen);
    // Both handles read with pread, so any number of open archived files can share them without a
    // shared seek position.
    const nOpkArchiveHandle* handle = ascii ? this->asciiFile : this->binaryFile;
    return handle->ReadAt(buffer, count, offset);
}
