//------------------------------------------------------------------------------
//  nOpkFile
//------------------------------------------------------------------------------
#include "file/nopkfile.h"
#include "file/nopkfileserver.h"
#include "file/nopkfilewrapper.h"
#include "file/nopktocentry.h"

// isOpkFile selects archive mode. filePos is the read position relative to the start of the
// archived file, not of the archive.
nOpkFile::nOpkFile(const nOpkFileServer* server) :
    server(server),
    isOpkFile(false),
    isAscii(false),
    tocEntry(0),
    filePos(0)
{
    n_assert(server);
}

// Closing here returns the wrapper reference taken in Open.
nOpkFile::~nOpkFile()
{
    // nFile's destructor would close a descriptor an archived file never had
    if (this->isOpkFile)
    {
        this->Close();
    }
}

bool nOpkFile::Exists(const nString& fileName) const
{
    if (nFile::Exists(fileName))
    {
        return true;
    }
    const nOpkTocEntry* entry = this->server->FindTocEntry(this->server->ManglePath(fileName));
    return entry && nOpkTocEntry::FILE == entry->GetType();
}

// The disk is tried first, so a loose file on disk hides an archived file of the same name. The
// archive is only used when nFile::Open fails.
bool nOpkFile::Open(const nString& fileName, const nString& accessMode)
{
    if (nFile::Open(fileName, accessMode))
    {
        return true;
    }
    nOpkTocEntry* entry = this->server->FindTocEntry(this->server->ManglePath(fileName));
    if (0 == entry || nOpkTocEntry::FILE != entry->GetType())
    {
        return false;
    }
    entry->GetFileWrapper()->AddRef();
    this->tocEntry = entry;
    this->isOpkFile = true;
    // A mode without b or B means text, and Read then uses the wrapper's handle opened with "r".
    // For example, "rb" reads binary and "r" reads text.
    this->isAscii = !accessMode.ContainsCharFromSet("bB");
    this->filePos = 0;
    // isOpen is set directly so IsOpen reports true although no disk descriptor exists.
    this->isOpen = true;
    return true;
}

void nOpkFile::Close()
{
    if (!this->isOpkFile)
    {
        nFile::Close();
        return;
    }
    n_assert(this->IsOpen());
    nOpkFileWrapper* wrapper = this->tocEntry->GetFileWrapper();
    this->tocEntry = 0;
    this->isOpkFile = false;
    this->isAscii = false;
    this->filePos = 0;
    this->isOpen = false;
    wrapper->Release();
}

int nOpkFile::Write(const void* buffer, int numBytes)
{
    if (this->isOpkFile)
    {
        n_fatal_error("nOpkFile: Writing to opk files not supported!");
    }
    return nFile::Write(buffer, numBytes);
}

int nOpkFile::Read(void* buffer, int numBytes)
{
    if (!this->isOpkFile)
    {
        return nFile::Read(buffer, numBytes);
    }
    n_assert(this->IsOpen());
    n_assert(buffer && numBytes >= 0);
    // The read is clamped to the bytes left. For example, with a length of 100, filePos 90 and
    // numBytes 20, toRead is 10 and reading starts at the file's archive offset plus 90. At the
    // end of the file toRead is 0.
    const int length = int(this->tocEntry->GetFileLength());
    n_assert(this->filePos <= length);
    const int toRead = n_min(numBytes, length - this->filePos);
    const uint offset = this->tocEntry->GetFileOffset() + uint(this->filePos);
    const int numRead = this->tocEntry->GetFileWrapper()->ReadAt(this->isAscii, buffer, toRead, offset);
    // The position advances only by the bytes actually read, so a short read leaves it where the
    // data stopped.
    this->filePos += numRead;
    return numRead;
}

int nOpkFile::Tell() const
{
    return this->isOpkFile ? this->filePos : nFile::Tell();
}

bool nOpkFile::Seek(int byteOffset, nSeekType origin)
{
    if (!this->isOpkFile)
    {
        return nFile::Seek(byteOffset, origin);
    }
    n_assert(this->IsOpen());
    const int64_t length = int64_t(this->tocEntry->GetFileLength());
    int64_t pos = 0;
    switch (origin)
    {
    case CURRENT:
        pos = int64_t(this->filePos) + byteOffset;
        break;
    case START:
        pos = byteOffset;
        break;
    case END:
        pos = length + byteOffset;
        break;
    default:
        pos = 0;
        break;
    }
    // The position is clamped to the range 0 to length. With a length of 100, END plus 5 gives 105
    // and becomes 100; CURRENT minus 20 from 10 gives -10 and becomes 0. The 64-bit arithmetic
    // avoids int overflow, an unknown origin goes to 0, and the call returns true in every case.
    this->filePos = int(n_max(int64_t(0), n_min(pos, length)));
    return true;
}

bool nOpkFile::Eof() const
{
    if (!this->isOpkFile)
    {
        return nFile::Eof();
    }
    n_assert(this->IsOpen());
    return uint(this->filePos) >= this->tocEntry->GetFileLength();
}

int nOpkFile::GetSize() const
{
    if (!this->isOpkFile)
    {
        return nFile::GetSize();
    }
    n_assert(this->IsOpen());
    return int(this->tocEntry->GetFileLength());
}

nFileTime nOpkFile::GetLastWriteTime() const
{
    if (!this->isOpkFile)
    {
        return nFile::GetLastWriteTime();
    }
    n_assert(this->IsOpen());
    // Archived files report a write time of 0.
    return 0;
}

int nOpkFile::AppendFile(nFile* other)
{
    return nFile::AppendFile(other);
}
