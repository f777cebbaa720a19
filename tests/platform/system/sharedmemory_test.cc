/*
 * Exercises SharedMemory, a named memory block. Create makes a new block or joins an existing one
 * and may enlarge it, while Open only joins an existing block. Name gives per-process names, and
 * ObjectExists looks for the backing file under /dev/shm, so tests can see when a name is removed.
 * The tests cover zero-filled, page-aligned memory shared between mappings, growth on join,
 * removal by the last holder, cleanup after a killed creator, argument errors and concurrent use
 * from forked processes.
 */
#include "platform/system/sharedmemory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace
{
/// Names unique to this test process (also in its forked children): test
/// runs of several builds may overlap.
const std::string kRun = std::to_string(getpid());

std::string Name(const char* label)
{
    return "test " + kRun + "/" + label;
}

/// The object behind the name in the shared memory file system.
bool ObjectExists(const char* label)
{
    // The path repeats the safe-name encoding of 'test <pid>/<label>' behind the fixed prefix in
    // the string: the space becomes %20 and the slash %2F, so pid 1234 with 'share' ends in
    // %201234%2Fshare.
    std::string name = "/dev/shm/ostrel-test%20" + kRun + "%2F" + label;
    struct stat info;
    return stat(name.c_str(), &info) == 0;
}

int WaitExitCode(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that did not exit normally yields -1, which matches none of the exit codes the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}

TEST(SharedMemory, CreatorAndOpenerShareTheBytes)
{
    SharedMemory writer;
    ASSERT_TRUE(writer.Create(Name("share").c_str(), 5000));
    EXPECT_TRUE(ObjectExists("share"));
    EXPECT_FALSE(writer.AlreadyExisted());
    EXPECT_EQ(writer.Size(), 5000u);
    // A fresh block starts on a 4096-byte boundary and reads all zero; 5000 bytes span two pages,
    // so the text written at 4990 lies on the second page.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(writer.Data()) % 4096, 0u);
    for (size_t i = 0; i < writer.Size(); ++i)
    {
        ASSERT_EQ(writer.Data()[i], 0) << i;
    }
    // The 10 bytes include the terminating zero, so EXPECT_STREQ on the reader stops inside the
    // block.
    memcpy(writer.Data() + 4990, "published", 10);

    SharedMemory reader;
    ASSERT_TRUE(reader.Open(Name("share").c_str()));
    EXPECT_EQ(reader.Size(), 5000u);
    EXPECT_STREQ(reinterpret_cast<const char*>(reader.Data() + 4990), "published");
    reader.Data()[0] = 42;
    EXPECT_EQ(writer.Data()[0], 42);
}

TEST(SharedMemory, JoiningGrowsButNeverShrinks)
{
    SharedMemory first;
    ASSERT_TRUE(first.Create(Name("grow").c_str(), 100));
    SharedMemory bigger;
    // Joining with a larger size enlarges the object to 8192; joining with 10 keeps 8192, while
    // the first mapping still covers only its own 100 bytes.
    ASSERT_TRUE(bigger.Create(Name("grow").c_str(), 8192));
    EXPECT_TRUE(bigger.AlreadyExisted());
    EXPECT_EQ(bigger.Size(), 8192u);
    SharedMemory smaller;
    ASSERT_TRUE(smaller.Create(Name("grow").c_str(), 10));
    EXPECT_EQ(smaller.Size(), 8192u);
    bigger.Data()[8191] = 7;
    EXPECT_EQ(smaller.Data()[8191], 7);
    EXPECT_EQ(first.Size(), 100u);  // an earlier mapping keeps its size
}

TEST(SharedMemory, TheLastUserRemovesTheName)
{
    SharedMemory creator;
    SharedMemory user;
    ASSERT_TRUE(creator.Create(Name("last").c_str(), 64));
    ASSERT_TRUE(user.Open(Name("last").c_str()));
    // After the creator closes, the object stays because user still holds it; it goes only when
    // late, the last holder, closes, and a later Open then fails with ENOENT.
    creator.Close();
    EXPECT_FALSE(creator.IsOpen());
    EXPECT_EQ(creator.Data(), nullptr);

    SharedMemory late;
    ASSERT_TRUE(late.Open(Name("last").c_str()));  // still used by "user"
    user.Close();
    EXPECT_TRUE(ObjectExists("last"));
    late.Close();
    EXPECT_FALSE(ObjectExists("last"));

    SharedMemory none;
    EXPECT_FALSE(none.Open(Name("last").c_str()));
    EXPECT_EQ(none.LastError(), ENOENT);
    EXPECT_FALSE(none.IsOpen());
}

TEST(SharedMemory, OtherProcessesSeeTheBlockAndACrashLeavesNothing)
{
    SharedMemory block;
    ASSERT_TRUE(block.Create(Name("process").c_str(), 128));
    pid_t pid = fork();
    if (pid == 0)
    {
        SharedMemory child;
        if (!child.Open(Name("process").c_str()))
        {
            _exit(1);
        }
        memcpy(child.Data(), "from child", 11);
        _exit(0);  // no Close: the system drops the lock with the process
    }
    // The parent still holds the block, so the child's Open joins it and the child's write shows
    // in the parent's mapping.
    ASSERT_EQ(WaitExitCode(pid), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(block.Data()), "from child");
    block.Close();
    EXPECT_FALSE(ObjectExists("process"));

    // a creator that crashes: the next user finds the block unused and removes it
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid = fork();
    if (pid == 0)
    {
        SharedMemory child;
        char answer = child.Create(Name("crash").c_str(), 64) ? 'y' : 'n';
        memcpy(child.Data(), "stale", 6);
        (void)!write(ready[1], &answer, 1);
        pause();
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    SharedMemory whileAlive;
    EXPECT_TRUE(whileAlive.Open(Name("crash").c_str()));
    whileAlive.Close();
    kill(pid, SIGKILL);
    WaitExitCode(pid);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(ObjectExists("crash"));  // left by the crash ...

    SharedMemory after;
    // Open meets a name with no living holder, removes the object and reports ENOENT as if it
    // never existed; the next Create therefore starts a new zero-filled block instead of joining
    // the stale one.
    EXPECT_FALSE(after.Open(Name("crash").c_str()));
    EXPECT_EQ(after.LastError(), ENOENT);
    EXPECT_FALSE(ObjectExists("crash"));  // ... and removed on the next look
    ASSERT_TRUE(after.Create(Name("crash").c_str(), 64));
    EXPECT_FALSE(after.AlreadyExisted());
    EXPECT_EQ(after.Data()[0], 0);
}

TEST(SharedMemory, BadRequestsFail)
{
    SharedMemory block;
    // An empty or null name and a zero size are refused; Open on an object that is already open
    // fails with EINVAL and leaves the open block in place.
    EXPECT_FALSE(block.Create("", 10));
    EXPECT_EQ(block.LastError(), EINVAL);
    EXPECT_FALSE(block.Create(nullptr, 10));
    EXPECT_FALSE(block.Create(Name("bad").c_str(), 0));
    ASSERT_TRUE(block.Create(Name("bad").c_str(), 10));
    EXPECT_FALSE(block.Open(Name("bad").c_str()));  // already open
    EXPECT_EQ(block.LastError(), EINVAL);
    EXPECT_TRUE(block.IsOpen());

    // names differing only in characters the file name cannot hold stay apart
    SharedMemory slash;
    // 'test <pid>_bad' differs from the created 'test <pid>/bad' only at the slash; the encoding
    // keeps '_' but turns '/' into %2F, so the two map to different objects and this Open finds
    // nothing.
    EXPECT_FALSE(slash.Open(("test " + kRun + "_bad").c_str()));
}

TEST(SharedMemory, ContendedCreateAndCloseNeverFailAndLeaveNothing)
{
    // processes creating, joining and dropping one name at once: every
    // Create succeeds, every holder sees its own mark, and the last one out
    // removes the name
    const int processes = 4;
    // 300 rounds in each of 4 processes make Create, Open and the destructors' closes race on one
    // name.
    const int rounds = 300;
    pid_t pids[processes];
    for (int p = 0; p < processes; ++p)
    {
        pids[p] = fork();
        if (pids[p] == 0)
        {
            for (int i = 0; i < rounds; ++i)
            {
                SharedMemory block;
                if (!block.Create(Name("contended").c_str(), 64))
                {
                    _exit(1);
                }
                // The first int counts current holders across all processes; if the second Open
                // sees a count below 1, it reached a block without this process's mark, and the
                // child exits with 2.
                __atomic_fetch_add(reinterpret_cast<int*>(block.Data()), 1, __ATOMIC_SEQ_CST);
                SharedMemory again;
                if (!again.Open(Name("contended").c_str()) ||
                    __atomic_load_n(reinterpret_cast<int*>(again.Data()), __ATOMIC_SEQ_CST) < 1)
                {
                    _exit(2);
                }
                __atomic_fetch_sub(reinterpret_cast<int*>(block.Data()), 1, __ATOMIC_SEQ_CST);
            }
            _exit(0);
        }
    }
    for (pid_t pid : pids)
    {
        EXPECT_EQ(WaitExitCode(pid), 0);
    }
    // Every holder has closed by now, so the name must be gone.
    EXPECT_FALSE(ObjectExists("contended"));
}
