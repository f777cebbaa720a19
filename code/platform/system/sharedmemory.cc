//------------------------------------------------------------------------------
//  Named shared memory over shm_open, kept alive by shared flocks.
//
//  The protocol, for every way in:
//  1. open (or create exclusively) the name;
//  2. a block found existing whose exclusive lock succeeds has no live user:
//     it is removed (only while the name still refers to it) and not used;
//  3. take the shared lock, then check that the name still refers to the
//     block locked: another process may have removed it meanwhile, in which
//     case start over;
//  4. grow with posix_fallocate, which never shrinks, so two creators asking
//     for different sizes cannot cut each other's mappings.
//------------------------------------------------------------------------------
#include "platform/system/sharedmemory.h"

#include "platform/system/safename.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
const int kAttempts = 16;

int Flock(int fd, int operation)
{
    int result;
    do
    {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

/// True when name refers to the same object as fd.
bool NameRefersTo(const char* name, int fd)
{
    int other = shm_open(name, O_RDONLY | O_CLOEXEC, 0);
    if (other < 0)
    {
        return false;
    }
    struct stat a, b;
    bool same = fstat(fd, &a) == 0 && fstat(other, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    close(other);
    return same;
}
}

SharedMemory::SharedMemory() :
    fd(-1),
    data(nullptr),
    size(0),
    existed(false),
    lastError(0)
{
    this->shmName[0] = 0;
}

SharedMemory::~SharedMemory()
{
    this->Close();
}

bool SharedMemory::Create(const char* name, size_t bytes)
{
    return this->Acquire(name, true, bytes);
}

bool SharedMemory::Open(const char* name)
{
    return this->Acquire(name, false, 0);
}

bool SharedMemory::Acquire(const char* name, bool create, size_t bytes)
{
    char safe[SAFE_NAME_MAX + 1];
    if (this->fd >= 0 || (create && bytes == 0) || !MakeSafeName(name, safe, sizeof(safe)) || safe[0] == 0)
    {
        this->lastError = EINVAL;
        return false;
    }
    snprintf(this->shmName, sizeof(this->shmName), "/ostrel-%s", safe);

    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        bool fresh = false;
        int file = -1;
        if (create)
        {
            file = shm_open(this->shmName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            fresh = file >= 0;
        }
        if (file < 0 && (!create || errno == EEXIST))
        {
            file = shm_open(this->shmName, O_RDWR | O_CLOEXEC, 0);
            if (file < 0 && errno == ENOENT && create)
            {
                continue;  // removed between the two opens
            }
        }
        if (file < 0)
        {
            this->lastError = errno;
            return false;
        }
        if (!fresh && Flock(file, LOCK_EX | LOCK_NB) == 0)
        {
            // nobody uses it: a crashed user's leftover, or one just dropped
            if (NameRefersTo(this->shmName, file))
            {
                shm_unlink(this->shmName);
            }
            close(file);
            if (create)
            {
                continue;
            }
            this->lastError = ENOENT;
            return false;
        }
        struct stat info;
        if (Flock(file, LOCK_SH) != 0 || fstat(file, &info) != 0)
        {
            this->lastError = errno;
            close(file);
            return false;
        }
        if (!NameRefersTo(this->shmName, file))
        {
            close(file);  // removed while we waited for the lock
            continue;
        }
        if (create && size_t(info.st_size) < bytes)
        {
            int error = posix_fallocate(file, 0, off_t(bytes));
            if (error != 0 || fstat(file, &info) != 0)
            {
                this->lastError = error != 0 ? error : errno;
                close(file);
                return false;
            }
        }
        if (info.st_size == 0)
        {
            close(file);  // its creator has not sized it yet: not there for us
            this->lastError = ENOENT;
            return false;
        }
        void* view = mmap(nullptr, size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (view == MAP_FAILED)
        {
            this->lastError = errno;
            close(file);
            return false;
        }
        this->fd = file;
        this->data = static_cast<unsigned char*>(view);
        this->size = size_t(info.st_size);
        this->existed = !fresh;
        return true;
    }
    this->lastError = EAGAIN;
    return false;
}

void SharedMemory::Close()
{
    if (this->fd < 0)
    {
        return;
    }
    munmap(this->data, this->size);
    // the exclusive lock succeeds only when no other user holds its shared one
    if (Flock(this->fd, LOCK_EX | LOCK_NB) == 0 && NameRefersTo(this->shmName, this->fd))
    {
        shm_unlink(this->shmName);
    }
    close(this->fd);
    this->fd = -1;
    this->data = nullptr;
    this->size = 0;
    this->existed = false;
}

bool SharedMemory::IsOpen() const
{
    return this->fd >= 0;
}

unsigned char* SharedMemory::Data() const
{
    return this->data;
}

size_t SharedMemory::Size() const
{
    return this->size;
}

bool SharedMemory::AlreadyExisted() const
{
    return this->existed;
}

int SharedMemory::LastError() const
{
    return this->lastError;
}
}
