//------------------------------------------------------------------------------
//  Exclusive file lock over flock().
//------------------------------------------------------------------------------
#include "platform/system/filelock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
// Returns a descriptor holding an exclusive lock, or -1 for an empty path, a failed open, or a
// lock held through another open file. LOCK_NB means the call never waits.
int LockFileExclusive(const char* path)
{
    if (!path || !path[0])
    {
        return -1;
    }
    int fd;
    do
    {
        // A missing lock file is created with mode 0644 less the umask.
        fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        return -1;
    }
    int rc;
    do
    {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        // Closing on failure keeps the descriptor from leaking.
        close(fd);
        return -1;
    }
    return fd;
}

void UnlockFile(int fd)
{
    if (fd >= 0)
    {
        flock(fd, LOCK_UN);
        // Closing the last descriptor would release the lock anyway; the explicit unlock comes
        // first.
        close(fd);
    }
}
}
