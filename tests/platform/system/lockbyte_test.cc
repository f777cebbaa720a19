/*
 * Checks a one-byte lock. TryLockByte takes a byte only when it is 0 and sets it to 1, UnlockByte
 * sets it back to 0, and LockByte takes it. A second test puts the byte in shared memory and has
 * four forked processes increment a plain counter under it. Any lost update shows as a total below
 * 4 × 5000 = 20000.
 */
#include "platform/system/lockbyte.h"

#include "platform/system/sharedmemory.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

TEST(LockByte, TakesOnlyWhenFree)
{
    unsigned char byte = 0;
    // A free byte is taken and becomes 1.
    EXPECT_TRUE(TryLockByte(&byte));
    EXPECT_EQ(byte, 1);
    EXPECT_FALSE(TryLockByte(&byte));
    UnlockByte(&byte);
    EXPECT_EQ(byte, 0);
    // This takes the byte, and the TryLockByte after it fails as it would for any holder.
    LockByte(&byte);
    EXPECT_FALSE(TryLockByte(&byte));
    UnlockByte(&byte);
}

TEST(LockByte, ExcludesOtherProcessesInSharedMemory)
{
    // lock byte followed by a counter that is incremented without atomics
    SharedMemory block;
    // The pid in the name keeps test runs apart. The block holds the lock at offset 0 and the
    // counter at offset 8, which keeps the long aligned.
    ASSERT_TRUE(block.Create(("lockbyte " + std::to_string(getpid())).c_str(), 64));
    unsigned char* lock = block.Data();
    // volatile keeps each read and write of the counter a real memory access, so the
    // read-modify-write really spans the window below.
    volatile long* counter = reinterpret_cast<volatile long*>(block.Data() + 8);
    const int processes = 4;
    const int rounds = 5000;
    pid_t pids[processes];
    for (int p = 0; p < processes; ++p)
    {
        pids[p] = fork();
        if (pids[p] == 0)
        {
            for (int i = 0; i < rounds; ++i)
            {
                LockByte(lock);
                // Read, optional yield, then write: without the lock, two processes could read the
                // same value, and one of the two increments would be lost.
                long value = *counter;
                if (i % 64 == 0)
                {
                    sched_yield();  // widen the window a broken lock would show
                }
                *counter = value + 1;
                UnlockByte(lock);
            }
            _exit(0);
        }
    }
    for (pid_t pid : pids)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 4 processes × 5000 rounds = 20000.
    EXPECT_EQ(*counter, long(processes) * rounds);
    // Every process unlocked after its last round, so the byte ends free.
    EXPECT_EQ(*lock, 0);
}
