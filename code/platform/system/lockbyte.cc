//------------------------------------------------------------------------------
//  One-byte spin lock.
//------------------------------------------------------------------------------
#include "platform/system/lockbyte.h"

#include <ctime>
#include <sched.h>

namespace platform
{
bool TryLockByte(unsigned char* byte)
{
    return __atomic_exchange_n(byte, static_cast<unsigned char>(1), __ATOMIC_ACQUIRE) == 0;
}

void LockByte(unsigned char* byte)
{
    for (unsigned spins = 0; !TryLockByte(byte); ++spins)
    {
        // wait on plain reads: the exchange would bounce the cache line
        while (__atomic_load_n(byte, __ATOMIC_RELAXED) != 0)
        {
            if (++spins < 64)
            {
                sched_yield();
            }
            else
            {
                // the holder may be a process that is not running right now
                struct timespec pause = {0, 100000};
                nanosleep(&pause, nullptr);
            }
        }
    }
}

void UnlockByte(unsigned char* byte)
{
    __atomic_store_n(byte, static_cast<unsigned char>(0), __ATOMIC_RELEASE);
}
}
