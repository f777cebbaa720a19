//------------------------------------------------------------------------------
//  nOpkArchiveHandle
//------------------------------------------------------------------------------
#include "file/nopkarchivehandle.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Uses pread, so the descriptor's own file position never moves and callers need not seek first.
// It loops until count bytes arrive and retries on EINTR. It stops at end of file or on an error
// and returns the bytes read so far, which may be fewer than count, or 0.
int nOpkArchiveHandle::ReadAt(void* buffer, int count, uint offset) const
{
    n_assert(this->IsOpen());
    n_assert(buffer && count >= 0);
    char* dst = static_cast<char*>(buffer);
    int done = 0;
    while (done < count)
    {
        // The offset is widened to off_t before done is added, so the sum cannot wrap in uint
        // arithmetic.
        const ssize_t n = pread(this->handle, dst + done, size_t(count - done), off_t(offset) + done);
        if (n < 0 && EINTR == errno)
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

int64_t nOpkArchiveHandle::GetFullSize() const
{
    n_assert(this->IsOpen());
    struct stat st;
    // Returns -1 when fstat fails; callers treat any negative size as failure.
    if (fstat(this->handle, &st) != 0)
    {
        return -1;
    }
    return int64_t(st.st_size);
}
