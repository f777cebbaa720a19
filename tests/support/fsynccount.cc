//------------------------------------------------------------------------------
//  The program's own fsync() (see fsynccount.h): linked in, it stands for
//  the C library's in every caller of the test program.
//------------------------------------------------------------------------------
#include "support/fsynccount.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace
{
std::atomic<long> calls{0};
}

extern "C" int fsync(int fd)
{
    calls++;
    return int(syscall(SYS_fsync, fd));
}

long fsynccount::Calls()
{
    return calls.load();
}
