//------------------------------------------------------------------------------
//  nFile over POSIX descriptors.
//------------------------------------------------------------------------------
#include "file/nfile.h"
#include "file/nfileserver2.h"
#include "platform/system/atomicfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// repeats transfer(done) until numBytes went through, the end of the file
/// or an error; an interrupted call is tried again. The bytes moved.
template <class TRANSFER>
int TransferAll(int numBytes, TRANSFER transfer)
{
    int done = 0;
    while (done < numBytes)
    {
        const ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            break;
        }
        done += int(n);
    }
    return done;
}
}

nFile::nFile() : isOpen(false), handle(-1), replacement(nullptr)
{
}

nFile::~nFile()
{
    if (this->isOpen)
    {
        this->Close();
    }
}

bool nFile::Exists(const nString& fileName) const
{
    n_assert(fileName.IsValid());
    nString path = nFileServer2::Instance()->ManglePath(fileName);
    struct stat st;
    return path.IsValid() && (stat(path.Get(), &st) == 0) && S_ISREG(st.st_mode);
}

bool nFile::Open(const nString& fileName, const nString& accessMode)
{
    n_assert(!this->IsOpen());
    n_assert(fileName.IsValid());
    n_assert(accessMode.IsValid());
    const bool readAccess = accessMode.ContainsCharFromSet("rR");
    const bool writeAccess = accessMode.ContainsCharFromSet("wW");
    int flags = O_CLOEXEC;
    if (writeAccess)
    {
        flags |= (readAccess ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    }
    else
    {
        flags |= O_RDONLY;
    }
    nString path = nFileServer2::Instance()->ManglePath(fileName);
    if (path.IsEmpty())
    {
        // an undefined assign mangles to nothing; the message is out already
        return false;
    }
    // a folder opens read-only under POSIX, but it is not a file
    struct stat st;
    if ((stat(path.Get(), &st) == 0) && S_ISDIR(st.st_mode))
    {
        return false;
    }
    int fd;
    do
    {
        fd = open(path.Get(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        return false;
    }
    this->handle = fd;
    this->isOpen = true;
    return true;
}

void nFile::Close()
{
    n_assert(this->IsOpen());
    if (this->replacement)
    {
        // closed without a commit: the named file stays as it was
        this->replacementError = this->replacement->Error().c_str();
        delete this->replacement;
        this->replacement = nullptr;
    }
    else
    {
        close(this->handle);
    }
    this->handle = -1;
    this->isOpen = false;
}

bool nFile::OpenReplacement(const nString& fileName)
{
    n_assert(!this->IsOpen());
    n_assert(fileName.IsValid());
    this->replacementError.Clear();
    nString path = nFileServer2::Instance()->ManglePath(fileName);
    if (path.IsEmpty())
    {
        this->replacementError = "no such path";
        return false;
    }
    struct stat st;
    if ((stat(path.Get(), &st) == 0) && S_ISDIR(st.st_mode))
    {
        this->replacementError = "is a folder";
        return false;
    }
    platform::AtomicFile* file = new platform::AtomicFile;
    if (!file->Open(path.Get()))
    {
        this->replacementError = file->Error().c_str();
        delete file;
        return false;
    }
    this->replacement = file;
    this->handle = file->Descriptor();
    this->isOpen = true;
    return true;
}

bool nFile::CommitReplacement(ReplacementSync sync)
{
    n_assert(this->IsOpen());
    n_assert2(this->replacement, "the file was not opened through OpenReplacement()");
    const bool ok = this->replacement->Commit(NoSync == sync ? platform::AtomicFile::Sync::None
                                                             : platform::AtomicFile::Sync::Disk);
    this->replacementError = ok ? "" : this->replacement->Error().c_str();
    delete this->replacement;
    this->replacement = nullptr;
    this->handle = -1;
    this->isOpen = false;
    return ok;
}

int nFile::Write(const void* buffer, int numBytes)
{
    n_assert(this->IsOpen());
    if (this->replacement)
    {
        // the replacement keeps the first failure for the commit
        return numBytes > 0 ? int(this->replacement->Write(buffer, size_t(numBytes))) : 0;
    }
    const char* p = static_cast<const char*>(buffer);
    return TransferAll(numBytes, [&](int done) { return write(this->handle, p + done, size_t(numBytes - done)); });
}

int nFile::Read(void* buffer, int numBytes)
{
    n_assert(this->IsOpen());
    char* p = static_cast<char*>(buffer);
    return TransferAll(numBytes, [&](int done) { return read(this->handle, p + done, size_t(numBytes - done)); });
}

int nFile::Tell() const
{
    n_assert(this->IsOpen());
    return int(lseek(this->handle, 0, SEEK_CUR));
}

bool nFile::Seek(int byteOffset, nSeekType origin)
{
    n_assert(this->IsOpen());
    int whence = SEEK_CUR;
    if (START == origin)
    {
        whence = SEEK_SET;
    }
    else if (END == origin)
    {
        whence = SEEK_END;
    }
    return lseek(this->handle, off_t(byteOffset), whence) >= 0;
}

bool nFile::Eof() const
{
    n_assert(this->IsOpen());
    return this->Tell() >= this->GetSize();
}

int nFile::GetSize() const
{
    n_assert(this->IsOpen());
    struct stat st;
    if (fstat(this->handle, &st) != 0)
    {
        return 0;
    }
    return int(uint32_t(st.st_size));
}

nFileTime nFile::FileTimeFromUnix(int64_t seconds, long nanoseconds)
{
    // seconds from 1601-01-01 to 1970-01-01
    const int64_t epochDelta = 11644473600LL;
    if (seconds < -epochDelta)
    {
        return 0;
    }
    return nFileTime(seconds + epochDelta) * 10000000ULL + nFileTime(nanoseconds / 100);
}

nFileTime nFile::GetLastWriteTime() const
{
    n_assert(this->IsOpen());
    struct stat st;
    if (fstat(this->handle, &st) != 0)
    {
        return 0;
    }
    return FileTimeFromUnix(int64_t(st.st_mtim.tv_sec), st.st_mtim.tv_nsec);
}

int nFile::AppendFile(nFile* other)
{
    n_assert(other);
    const int numBytes = other->GetSize();
    if (0 == numBytes)
    {
        return 0;
    }
    void* buffer = malloc(size_t(numBytes));
    n_assert2(buffer, "out of memory");
    // a short read or write (full disk) shows in the count, never stops
    // the program
    const int numBytesRead = other->Read(buffer, numBytes);
    const int numBytesWritten = (numBytesRead > 0) ? this->Write(buffer, numBytesRead) : 0;
    free(buffer);
    return numBytesWritten;
}

bool nFile::PutS(const nString& buffer)
{
    n_assert(this->IsOpen());
    const int len = buffer.Length();
    return this->Write(buffer.Get(), len) == len;
}

//------------------------------------------------------------------------------
//  One line per call, read in chunks of at most 256 bytes. The line comes
//  back without its line feed (a carriage return before it stays); after a
//  line feed the file is set right behind it, otherwise it stands behind the
//  last byte read, so a line longer than bufSize - 1 continues in the next
//  call. The scan never looks past the bytes actually read: a short read at
//  the end of the file ends the line there.
//------------------------------------------------------------------------------
bool nFile::GetS(char* buf, int bufSize)
{
    n_assert(this->IsOpen());
    n_assert(buf);
    n_assert(bufSize > 1);
    if (this->Eof())
    {
        return false;
    }
    const int lineStart = this->Tell();
    const int maxChars = bufSize - 1;
    const int chunkSize = n_min(256, maxChars);
    int numFilled = 0;
    int i;
    for (i = 0; i < maxChars; i++)
    {
        if (0 == (i % chunkSize))
        {
            if (this->Eof())
            {
                break;
            }
            const int toRead = n_min(chunkSize, maxChars - i);
            const int numRead = this->Read(buf + i, toRead);
            numFilled += numRead;
            if (numRead < toRead)
            {
                buf[i + numRead] = 0;
            }
        }
        if (i >= numFilled)
        {
            break;
        }
        if ('\n' == buf[i])
        {
            this->Seek(lineStart + i + 1, START);
            break;
        }
    }
    buf[i] = 0;
    return true;
}
