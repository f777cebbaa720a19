/*
 * Checks that an instance lock admits one holder per name and lets go of it on Release, on
 * destruction, when the holding process dies, and across exec. LockingChild forks a process that
 * takes the lock, reports the outcome over one pipe, then blocks on a second pipe until it is
 * killed. That gives the parent a live holder in another process, which it can later turn into a
 * dead one. Other tests steer where the lock file goes through HOME, XDG_RUNTIME_DIR, TMPDIR and
 * XDG_DATA_HOME via ScopedEnv, then check the resulting path or the note text.
 */
#include "platform/system/instancelock.h"

#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace
{
// The spaces in this name show up as %20 in the expected lock file name checked below.
const char* const kName = "t81m6 software_Kryvane Episode I";

bool Exists(const std::string& path)
{
    struct stat info;
    // This is true for any existing entry, file or folder, and stat follows links.
    return stat(path.c_str(), &info) == 0;
}

/// A child process that takes the lock and then waits, killed on demand.
class LockingChild
{
public:
    /// true when the child holds the lock
    bool Start(const char* name)
    {
        // One byte travels from child to parent: 'y' when the child's Create returned Created, 'n'
        // otherwise.
        int ready[2];
        // Nobody ever writes to hold; it only exists so the child has something to block on.
        if (pipe(ready) != 0 || pipe(this->hold) != 0)
        {
            return false;
        }
        this->pid = fork();
        if (this->pid == 0)
        {
            // The child leaves through _exit, which runs no destructors, so this lock is never
            // released by its destructor.
            InstanceLock lock;
            char answer = lock.Create(name) == InstanceLock::Created ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            if (answer != 'y')
            {
                _exit(1);  // nothing to hold
            }
            // The read never sees end of file because the child itself still has hold[1] open;
            // only the SIGKILL from Crash ends the child.
            char dummy;
            (void)!read(this->hold[0], &dummy, 1);  // blocks until killed
            _exit(0);
        }
        // Without its own copy of the write end, the parent's read returns 0 if the child dies
        // before writing, instead of blocking.
        close(ready[1]);
        // Starting at 0 makes a read that returns nothing count as "not held".
        char answer = 0;
        (void)!read(ready[0], &answer, 1);
        close(ready[0]);
        return answer == 'y';
    }
    // SIGKILL gives the child no chance to clean up, which mimics a crash; waitpid returns only
    // once the child is gone, so the next Create sees the state after its death.
    void Crash()
    {
        kill(this->pid, SIGKILL);
        waitpid(this->pid, nullptr, 0);
        close(this->hold[0]);
        close(this->hold[1]);
    }

private:
    // -1 until Start forks.
    pid_t pid = -1;
    int hold[2] = {-1, -1};
};
}

TEST(InstanceLock, SecondHolderIsRefusedUntilRelease)
{
    InstanceLock first;
    // This object holds the lock for the rest of the test.
    ASSERT_EQ(first.Create(kName), InstanceLock::Created);
    EXPECT_TRUE(first.IsHeld());
    // The file sits in a folder under HOME's .local/share whose name ends in the effective uid.
    EXPECT_TRUE(Exists(testenv::HomeDir() + "/.local/share/ostrel-" + std::to_string(geteuid()) +
                       "/ostrel-t81m6%20software_Kryvane%20Episode%20I.lock"));
    {
        InstanceLock second;
        // Another object in the same process is refused as well, so the lock excludes within one
        // process too, not only between processes.
        EXPECT_EQ(second.Create(kName), InstanceLock::AlreadyExists);
        EXPECT_FALSE(second.IsHeld());
        InstanceLock other;
        // Locks with different names do not affect each other.
        EXPECT_EQ(other.Create("another program"), InstanceLock::Created);
    }
    EXPECT_EQ(first.Create(kName), InstanceLock::Failed);  // already held by this object
    first.Release();
    EXPECT_FALSE(first.IsHeld());
    InstanceLock third;
    // After Release a new holder succeeds, even though the object "first" still exists.
    EXPECT_EQ(third.Create(kName), InstanceLock::Created);
}

TEST(InstanceLock, DestructionReleases)
{
    {
        InstanceLock scoped;
        // The lock is released only by the end of this scope.
        ASSERT_EQ(scoped.Create("scoped"), InstanceLock::Created);
    }
    InstanceLock again;
    EXPECT_EQ(again.Create("scoped"), InstanceLock::Created);
}

TEST(InstanceLock, BadNamesAndNoFolderAtAllFail)
{
    InstanceLock lock;
    // Empty and null names give Failed, never AlreadyExists.
    EXPECT_EQ(lock.Create(""), InstanceLock::Failed);
    EXPECT_EQ(lock.Create(nullptr), InstanceLock::Failed);

    // every folder the lock may live in refused: the note tells each why
    ScopedEnv env;
    const std::string base = testenv::MakeTempDir("lockfolder");
    const std::string file = base + "/file";
    ASSERT_TRUE(testenv::WriteFile(file, "x"));
    // With HOME pointing at a regular file, no folder below it can be made.
    env.Set("HOME", file.c_str());
    EXPECT_EQ(lock.Create("x"), InstanceLock::Failed);
    EXPECT_FALSE(lock.IsHeld());
    // After a failure GetFolder reports -1.
    EXPECT_EQ(-1, lock.GetFolder());
    const std::string uid = std::to_string(geteuid());
    // The note names each candidate in turn, each with its reason: first the uid folder under
    // .local/share (and its parent), then a hidden uid folder directly in HOME, whose reason is
    // the system's error text.
    EXPECT_EQ("'" + file + "/.local/share/ostrel-" + uid + "' cannot be made (nor can '" + file + "/.local/share'); '" +
                  file + "/.ostrel-" + uid + "' cannot be made (Not a directory)",
              lock.GetNote());
}

TEST(InstanceLock, WithoutRuntimeFolderTheUsersOwnFolderInHomeHoldsIt)
{
    ScopedEnv env;
    // Passing nullptr unsets the variable, so no runtime folder is available.
    env.Set("XDG_RUNTIME_DIR", nullptr);
    const std::string temp = testenv::MakeTempDir("locktemp");
    env.Set("TMPDIR", temp.c_str());
    InstanceLock lock;
    ASSERT_EQ(lock.Create("temp lock"), InstanceLock::Created);
    // The data folder in HOME succeeded, so no refusal was noted.
    EXPECT_EQ("", lock.GetNote());
    EXPECT_TRUE(Exists(testenv::HomeDir() + "/.local/share/ostrel-" + std::to_string(geteuid()) +
                       "/ostrel-temp%20lock.lock"));
    EXPECT_FALSE(Exists(temp + "/ostrel-temp%20lock.lock")) << "not where every user's start finds it";
}

TEST(InstanceLock, AFolderTakenByAnotherUserCannotSwitchTheLockOff)
{
    // another user made our folder in the temp folder first: a link to a
    // folder of theirs, or (as root) a real folder of theirs open to all.
    // Both starts lock in the same folder in the home folder, and the
    // second is refused.
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", nullptr);
    const std::string uid = std::to_string(geteuid());
    // The loop runs once with a link and once with a real foreign folder; the second case needs
    // root.
    for (const bool asRealOwner : {false, true})
    {
        SCOPED_TRACE(asRealOwner ? "a folder of another user" : "a link to another user's folder");
        if (asRealOwner && geteuid() != 0)
        {
            continue;  // only root can give a folder away
        }
        const std::string temp = testenv::MakeTempDir("taken");
        const std::string theirs = testenv::MakeTempDir("theirs");
        const std::string data = testenv::MakeTempDir("data");
        env.Set("TMPDIR", temp.c_str());
        // The expected path at 168 still lies under HOME, not under this data folder.
        env.Set("XDG_DATA_HOME", data.c_str());
        const std::string own = temp + "/ostrel-" + uid;
        // This puts, at the path the lock could use in the temp folder, either a link to "theirs"
        // or a folder owned by someone else.
        ASSERT_TRUE(testenv::PlantForeignFolder(own, theirs, asRealOwner));

        LockingChild first;
        // The holder is a separate process, so the refusal that follows comes from the lock itself
        // and not from state inside this process.
        ASSERT_TRUE(first.Start("taken"));
        InstanceLock second;
        EXPECT_EQ(second.Create("taken"), InstanceLock::AlreadyExists);
        EXPECT_EQ("", second.GetNote()) << "the temp folder is not looked at";
        EXPECT_TRUE(Exists(testenv::HomeDir() + "/.local/share/ostrel-" + uid + "/ostrel-taken.lock"));
        EXPECT_FALSE(Exists(theirs + "/ostrel-taken.lock")) << "nothing goes through their link";
        EXPECT_FALSE(Exists(own + "/ostrel-taken.lock")) << "nothing goes into their folder";
        first.Crash();
        // The same object that was refused can retry successfully once the holder is dead.
        EXPECT_EQ(second.Create("taken"), InstanceLock::Created);
    }
}

TEST(InstanceLock, ACrashedHolderLeavesNoStaleLock)
{
    LockingChild child;
    ASSERT_TRUE(child.Start("crash"));
    InstanceLock lock;
    // The child holds the lock.
    EXPECT_EQ(lock.Create("crash"), InstanceLock::AlreadyExists);
    child.Crash();
    // The lock is taken again after the kill, without any stale file blocking it.
    EXPECT_EQ(lock.Create("crash"), InstanceLock::Created);
}

TEST(InstanceLock, StartedProgramsDoNotInheritTheLock)
{
    // a child takes the lock and replaces itself by a long-running program;
    // the lock must not survive into that program
    int started[2];
    int input[2];
    // started is close-on-exec, so the child's copy of the write end closes exactly at execl, and
    // the parent's read then returns end of file.
    ASSERT_EQ(pipe2(started, O_CLOEXEC), 0);
    // The parent keeps input's write end open, so cat keeps running while the parent tries the
    // lock.
    ASSERT_EQ(pipe(input), 0);
    pid_t pid = fork();
    if (pid == 0)
    {
        InstanceLock lock;
        if (lock.Create("exec") != InstanceLock::Created)
        {
            _exit(1);
        }
        // cat reads its standard input from the pipe; the child drops the write end so that cat
        // sees end of file once the parent closes its end.
        dup2(input[0], 0);
        close(input[1]);
        execl("/bin/cat", "cat", static_cast<char*>(nullptr));
        // This line is reached only if execl fails; exit code 2 then fails the check at 219.
        _exit(2);
    }
    close(started[1]);
    char dummy;
    // An early _exit(1) also gives end of file here; the status check at 219 is what tells the two
    // cases apart.
    EXPECT_EQ(read(started[0], &dummy, 1), 0);  // end of file: the exec happened
    close(started[0]);
    close(input[0]);

    InstanceLock lock;
    // cat still runs with every descriptor it inherited, so Created here shows that the lock's
    // descriptor was not one of them.
    EXPECT_EQ(lock.Create("exec"), InstanceLock::Created);

    close(input[1]);  // cat ends
    int status = 0;
    waitpid(pid, &status, 0);
    // cat exits with 0 only after reading to end of file, so this also confirms that it was the
    // exec'd program that ran.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
