//------------------------------------------------------------------------------
//  platform::AtomicFile: a file is replaced whole or not at all, whatever
//  fails or kills the writer, and no temporary file outlives a writer that
//  is still running.
//------------------------------------------------------------------------------
#include "platform/system/atomicfile.h"
#include "support/forkchild.h"
#include "support/fsynccount.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
/// the folder's entries, sorted, without "." and ".."
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d)
    {
        return names;
    }
    while (dirent* e = readdir(d))
    {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
        {
            names.push_back(name);
        }
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st = {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

bool Replace(const std::string& path, const std::string& text, std::string* error = nullptr)
{
    return platform::AtomicFile::Replace(path, text.data(), text.size(), error);
}
}

TEST(AtomicFile, ReplacesTheWholeFileAndKeepsItsPermissions)
{
    const std::string dir = testenv::MakeTempDir("atomic");
    const std::string path = dir + "/save.dat";
    std::string error = "untouched";
    ASSERT_TRUE(Replace(path, "first", &error));
    EXPECT_EQ("untouched", error) << "no failure, no text";
    EXPECT_EQ("first", testenv::ReadFile(path));

    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    ASSERT_TRUE(Replace(path, "second, longer"));
    EXPECT_EQ("second, longer", testenv::ReadFile(path));
    EXPECT_EQ(mode_t(0640), ModeOf(path)) << "the replaced file keeps who may read it";
    ASSERT_TRUE(Replace(path, ""));
    EXPECT_EQ("", testenv::ReadFile(path));

    const std::string privatePath = dir + "/private.dat";
    ASSERT_TRUE(platform::AtomicFile::Replace(privatePath, "x", 1, nullptr, 0600));
    EXPECT_EQ(mode_t(0600), ModeOf(privatePath));
    EXPECT_EQ((std::vector<std::string>{"private.dat", "save.dat"}), Entries(dir));
}

TEST(AtomicFile, ACommitWaitsForTheDiskUnlessToldNotTo)
{
    const std::string dir = testenv::MakeTempDir("atomic");
    const std::string path = dir + "/save.dat";
    // the file's bytes and the folder's rename, or neither
    const struct
    {
        platform::AtomicFile::Sync sync;
        long syncs;
    } cases[] = {{platform::AtomicFile::Sync::Disk, 2}, {platform::AtomicFile::Sync::None, 0}};
    for (const auto& c : cases)
    {
        platform::AtomicFile file;
        ASSERT_TRUE(file.Open(path));
        file.Write("new", 3);
        const long before = fsynccount::Calls();
        ASSERT_TRUE(file.Commit(c.sync)) << file.Error();
        EXPECT_EQ(c.syncs, fsynccount::Calls() - before) << int(c.sync);
        EXPECT_EQ("new", testenv::ReadFile(path));
        EXPECT_EQ(std::vector<std::string>{"save.dat"}, Entries(dir));
        ASSERT_TRUE(Replace(path, "old"));
    }
}

TEST(AtomicFile, FailuresKeepTheOldFileAndLeaveNoTemporaryFile)
{
    const std::string dir = testenv::MakeTempDir("atomic");
    const std::string path = dir + "/save.dat";
    ASSERT_TRUE(Replace(path, "old contents"));

    // a full disk: the first write past 100 bytes fails
    const std::string big(100000, 'n');
    const forkchild::Outcome full = forkchild::Run([&] {
        forkchild::LimitFileSize(100);
        std::string error;
        const bool ok = Replace(path, big, &error);
        forkchild::Unlimited();
        // the writer goes on and can save once there is room again
        const bool later = Replace(path, "later");
        return std::string(ok ? "saved" : "failed") + "|" + error + "|" + (later ? "later" : "-");
    });
    EXPECT_TRUE(full.exited);
    EXPECT_EQ("failed|write: File too large|later", full.report);
    EXPECT_EQ("later", testenv::ReadFile(path));
    EXPECT_EQ((std::vector<std::string>{"save.dat"}), Entries(dir));

    // no folder to create the temporary file in
    std::string error;
    EXPECT_FALSE(Replace(dir + "/missing/save.dat", "x", &error));
    EXPECT_EQ("create: No such file or directory", error);

    // the target is a folder: the rename fails, the folder stays
    ASSERT_TRUE(testenv::WriteFile(dir + "/taken/inside", "x"));
    EXPECT_FALSE(Replace(dir + "/taken", "x", &error));
    EXPECT_EQ("rename: Is a directory", error);
    EXPECT_EQ("x", testenv::ReadFile(dir + "/taken/inside"));

    // given up before the commit: by Abort() or by going out of scope
    {
        platform::AtomicFile dropped;
        ASSERT_TRUE(dropped.Open(path));
        EXPECT_EQ(5u, dropped.Write("bytes", 5));
        dropped.Abort();
        EXPECT_FALSE(dropped.IsOpen());
        platform::AtomicFile forgotten;
        ASSERT_TRUE(forgotten.Open(path));
        forgotten.Write("bytes", 5);
        EXPECT_EQ(3u, Entries(dir).size()) << "the temporary file sits beside the target";
    }
    EXPECT_EQ("later", testenv::ReadFile(path));
    EXPECT_EQ((std::vector<std::string>{"save.dat", "taken"}), Entries(dir));
}

TEST(AtomicFile, AKilledWriterLeavesTheOldOrTheNewFile)
{
    const std::string dir = testenv::MakeTempDir("atomic");
    const std::string path = dir + "/save.dat";
    const std::string oldText(50000, 'o');
    const std::string newText(50000, 'n');

    // killed at chosen bytes of the write: the old file stays
    for (rlim_t at : {rlim_t(0), rlim_t(1), rlim_t(25000), rlim_t(49999)})
    {
        ASSERT_TRUE(Replace(path, oldText));
        const forkchild::Outcome killed = forkchild::Run([&] {
            forkchild::KillAtFileSize(at);
            Replace(path, newText);
            return std::string("finished");
        });
        EXPECT_EQ(SIGKILL, killed.signal) << at;
        EXPECT_EQ(oldText, testenv::ReadFile(path)) << at;
    }

    // killed at any moment of saves that never stop, the rename included:
    // the file is always one of the two whole texts
    for (int round = 0; round < 20; round++)
    {
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            close(ready[0]);
            for (int i = 0;; i++)
            {
                Replace(path, (i % 2) ? newText : oldText);
                if (write(ready[1], "s", 1) != 1)
                {
                    _exit(1);
                }
            }
        }
        close(ready[1]);
        char mark;
        for (int i = 0; i < 1 + round % 3; i++)
        {
            ASSERT_EQ(1, read(ready[0], &mark, 1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(97 * round));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(ready[0]);
        const std::string now = testenv::ReadFile(path);
        EXPECT_TRUE(now == oldText || now == newText) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST(AtomicFile, TemporaryFilesOfKilledWritersGoWithTheNextWrite)
{
    const std::string dir = testenv::MakeTempDir("atomic");
    const std::string path = dir + "/save.dat";
    ASSERT_TRUE(Replace(path, "old"));
    for (rlim_t at : {rlim_t(0), rlim_t(1000)})
    {
        const forkchild::Outcome killed = forkchild::Run([&] {
            forkchild::KillAtFileSize(at);
            Replace(path, std::string(5000, 'n'));
            return std::string("finished");
        });
        ASSERT_EQ(SIGKILL, killed.signal);
    }
    // the second writer cleared the first one's file before it was killed
    ASSERT_EQ(2u, Entries(dir).size());

    // a writer that still runs keeps its file, and names that only look
    // alike are no temporary files
    const pid_t alive = fork();
    ASSERT_GE(alive, 0);
    if (alive == 0)
    {
        pause();
        _exit(0);
    }
    const std::vector<std::string> kept = {
        "other.dat.tmp." + std::to_string(alive) + ".7",
        "save.dat.tmp." + std::to_string(getpid()) + ".99",
        "notes.tmp.1x.2",
        "notes.tmp.123",
        "notes.tmp.123.",
        ".tmp.999999.1",
    };
    for (const std::string& name : kept)
    {
        ASSERT_TRUE(testenv::WriteFile(dir + "/" + name, "x"));
    }

    // the next write anywhere in the folder clears the dead writers' files
    ASSERT_TRUE(Replace(dir + "/other.dat", "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("other.dat");
    expected.push_back("save.dat");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Entries(dir));
    EXPECT_EQ("old", testenv::ReadFile(path));
    kill(alive, SIGKILL);
    waitpid(alive, nullptr, 0);
}
