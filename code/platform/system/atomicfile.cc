//------------------------------------------------------------------------------
//  Whole-file replacement through a temporary file (synced unless asked not
//  to) and a rename.
//------------------------------------------------------------------------------
#include "platform/system/atomicfile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// Shared by every AtomicFile in the process. Each open attempt takes the next value, so two
// threads opening the same target get different temporary names even though the pid is the same.
std::atomic<unsigned> tempCounter{0};

// Examples: "a/b.txt" gives "a", "b.txt" gives ".", and "/b" gives "/" rather than an empty
// folder.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// the writer's process id of a temporary file name "<target>.tmp.<pid>.<n>";
/// 0 for any other name
long TempOwner(const char* name)
{
    // Only the last ".tmp." counts. For "x.tmp.y.tmp.42.7" the tag is the second one, so targets
    // whose own names contain ".tmp." still parse. A name that starts with the tag has no target
    // part and yields 0.
    const char* tag = nullptr;
    for (const char* at = strstr(name, ".tmp."); at; at = strstr(at + 1, ".tmp."))
    {
        tag = at;
    }
    if (!tag || tag == name)
    {
        return 0;
    }
    const char* p = tag + 5;
    long pid = 0;
    const char* digits = p;
    // The bound stops the sum before a long can overflow. Any further digits then fail the '.'
    // check. "f.tmp.123.4" gives 123, while "f.tmp.123" and "f.tmp.123.x" give 0.
    while (*p >= '0' && *p <= '9' && pid < 100000000)
    {
        pid = pid * 10 + (*p++ - '0');
    }
    if (p == digits || *p++ != '.' || !(*p >= '0' && *p <= '9'))
    {
        return 0;
    }
    while (*p >= '0' && *p <= '9')
    {
        p++;
    }
    return *p == 0 ? pid : 0;
}

/// a killed writer never removes its temporary file: the next write into
/// the folder does. A process that still runs (or that we may not signal)
/// keeps its file.
void RemoveDeadTemps(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
    {
        return;
    }
    const long self = long(getpid());
    while (const dirent* e = readdir(dir))
    {
        const long pid = TempOwner(e->d_name);
        // Signal 0 only tests whether the process exists. Only ESRCH removes the file; EPERM means
        // the process lives, so its file stays. Files of this process are skipped because they may
        // still be in use.
        if (pid > 0 && pid != self && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        {
            unlinkat(dirfd(dir), e->d_name, 0);
        }
    }
    closedir(dir);
}

/// makes a finished rename survive a crash of the machine; the new file is
/// in place already, so a failure here fails nothing
void SyncFolder(const std::string& folder)
{
    const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        fsync(dirFd);
        close(dirFd);
    }
}
}

AtomicFile::AtomicFile() : fd(-1)
{
}

AtomicFile::~AtomicFile()
{
    this->Abort();
}

void AtomicFile::Fail(const char* step, int errorNumber)
{
    // Later steps often fail as a result of the first failure, so the first reason is the one
    // kept.
    if (this->error.empty())
    {
        this->error = std::string(step) + ": " + strerror(errorNumber);
    }
}

void AtomicFile::Discard()
{
    if (this->fd >= 0)
    {
        close(this->fd);
        this->fd = -1;
    }
    if (!this->temp.empty())
    {
        unlink(this->temp.c_str());
        this->temp.clear();
    }
}

bool AtomicFile::Open(const std::string& targetPath, mode_t newFileMode)
{
    // Drops any uncommitted temporary file from an earlier use of the object. It also clears the
    // old failure, so that failure cannot fail this commit.
    this->Abort();
    this->error.clear();
    this->target = targetPath;
    if (targetPath.empty())
    {
        this->Fail("create", ENOENT);
        return false;
    }
    RemoveDeadTemps(FolderOf(targetPath));
    // a fresh name per attempt: O_EXCL never opens someone else's file
    for (int attempt = 0; attempt < 100; attempt++)
    {
        char suffix[48];
        snprintf(suffix, sizeof(suffix), ".tmp.%ld.%u", long(getpid()), tempCounter.fetch_add(1));
        const std::string name = targetPath + suffix;
        int newFd;
        do
        {
            // An interrupted open retries the same name. EEXIST moves on to the next counter
            // value, for up to 100 names.
            newFd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        } while (newFd < 0 && errno == EINTR);
        if (newFd >= 0)
        {
            this->fd = newFd;
            this->temp = name;
            struct stat st;
            // If the target is missing or is not a regular file, the new file keeps newFileMode
            // less the umask. A failing fchmod is not treated as an error.
            if (stat(targetPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            {
                // the replaced file keeps who may read it
                fchmod(newFd, st.st_mode & 07777);
            }
            return true;
        }
        // Errors other than a taken name, such as EACCES or ENOENT, fail at once, because a new
        // name would not help.
        if (errno != EEXIST)
        {
            this->Fail("create", errno);
            return false;
        }
    }
    this->Fail("create", EEXIST);
    return false;
}

size_t AtomicFile::Write(const void* data, size_t size)
{
    if (this->fd < 0)
    {
        this->Fail("write", EBADF);
        return 0;
    }
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    // Short writes resume at done. A zero return counts as ENOSPC. For example, if 60 of 100 bytes
    // go out before an error, the call returns 60 and the kept error fails Commit().
    while (done < size)
    {
        const ssize_t n = write(this->fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n < 0)
        {
            this->Fail("write", errno);
            break;
        }
        if (n == 0)
        {
            this->Fail("write", ENOSPC);
            break;
        }
        done += size_t(n);
    }
    return done;
}

bool AtomicFile::Commit(Sync sync)
{
    if (this->fd < 0)
    {
        this->Fail("commit", EBADF);
        this->Discard();
        return false;
    }
    // The sync is skipped after an earlier failure, or with Sync::None.
    if (this->error.empty() && Sync::Disk == sync && fsync(this->fd) != 0)
    {
        this->Fail("sync", errno);
    }
    // The descriptor is closed even after a failure. Setting fd to -1 stops Discard() from closing
    // it a second time.
    const int closeResult = close(this->fd);
    this->fd = -1;
    if (this->error.empty() && closeResult != 0)
    {
        this->Fail("close", errno);
    }
    // Because rename replaces the target in a single step, readers see either the old file or the
    // new one.
    if (this->error.empty() && rename(this->temp.c_str(), this->target.c_str()) != 0)
    {
        this->Fail("rename", errno);
    }
    if (!this->error.empty())
    {
        this->Discard();
        return false;
    }
    // The file now lives under the target's name. Clearing temp keeps the destructor's Discard()
    // from unlinking anything.
    this->temp.clear();
    if (Sync::Disk == sync)
    {
        SyncFolder(FolderOf(this->target));
    }
    return true;
}

void AtomicFile::Abort()
{
    this->Discard();
}

bool AtomicFile::Replace(const std::string& target, const void* data, size_t size, std::string* error,
                         mode_t newFileMode)
{
    AtomicFile file;
    bool ok = file.Open(target, newFileMode);
    if (ok)
    {
        // Write's count can be ignored here because any failure it records makes Commit() return
        // false.
        file.Write(data, size);
        ok = file.Commit();
    }
    if (!ok && error)
    {
        *error = file.Error();
    }
    return ok;
}
}
