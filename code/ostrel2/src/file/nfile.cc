//------------------------------------------------------------------------------
//  nFile (placeholder until the file system is built)
//------------------------------------------------------------------------------
#include "file/nfile.h"
#include "file/nfileserver2.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

nFile::nFile() : isOpen(false), fd(-1)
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
    return stat(path.Get(), &st) == 0 && S_ISREG(st.st_mode);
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
    do
    {
        this->fd = open(path.Get(), flags, 0644);
    } while (this->fd < 0 && errno == EINTR);
    this->isOpen = (this->fd >= 0);
    return this->isOpen;
}

void nFile::Close()
{
    n_assert(this->IsOpen());
    close(this->fd);
    this->fd = -1;
    this->isOpen = false;
}

int nFile::Write(const void* buffer, int numBytes)
{
    n_assert(this->IsOpen());
    const char* p = static_cast<const char*>(buffer);
    int done = 0;
    while (done < numBytes)
    {
        ssize_t n = write(this->fd, p + done, size_t(numBytes - done));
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

int nFile::Read(void* buffer, int numBytes)
{
    n_assert(this->IsOpen());
    ssize_t n;
    do
    {
        n = read(this->fd, buffer, size_t(numBytes));
    } while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : int(n);
}

int nFile::Tell() const
{
    n_assert(this->IsOpen());
    return int(lseek(this->fd, 0, SEEK_CUR));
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
    return lseek(this->fd, byteOffset, whence) >= 0;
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
    if (fstat(this->fd, &st) != 0)
    {
        return 0;
    }
    return int(st.st_size);
}

bool nFile::PutS(const nString& buffer)
{
    n_assert(this->IsOpen());
    return this->Write(buffer.Get(), buffer.Length()) == buffer.Length();
}
