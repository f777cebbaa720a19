//------------------------------------------------------------------------------
//  Private folders, checked and handed out through one descriptor.
//------------------------------------------------------------------------------
#include "platform/system/privatefolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
// Opens a folder as an O_PATH descriptor and keeps it only after checks made on that descriptor:
// the folder is owned by the effective user, has no group or other bits set, and can be written;
// its parent is owned by the user or root and cannot be written by others unless it is sticky.
// OpenPrivateFolder chooses the route: OpenExisting follows links, while OpenMade checks the
// parent before mkdirat and opens the entry with OpenIn, which refuses links. Each failure returns
// -1 with a one-line reason in why and closes any descriptor it opened. O_PATH descriptors serve
// only fstat and the *at calls, and close-on-exec keeps them out of executed programs.
const int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Keeps the permission and special bits as four octal digits: a sticky folder of mode 041777 gives
// "1777".
std::string ModeText(mode_t mode)
{
    char text[8];
    snprintf(text, sizeof(text), "%04o", unsigned(mode & 07777));
    return text;
}

// With EACCES this gives, for example, "cannot be examined (Permission denied)".
std::string Failure(const char* what, int error)
{
    return std::string(what) + " (" + strerror(error) + ")";
}

/// "/a/b" for "/a/b/c", "/" for "/c"
std::string ParentOf(const std::string& folder)
{
    const size_t slash = folder.rfind('/');
    return (slash == 0 || slash == std::string::npos) ? std::string("/") : folder.substr(0, slash);
}

/// why the opened folder is not ours alone; empty when it is
std::string FolderFault(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
    {
        return Failure("cannot be examined", errno);
    }
    // Compared with the effective user id, the one new entries are created under.
    if (info.st_uid != geteuid())
    {
        return "belongs to user " + std::to_string(info.st_uid);
    }
    // Any group or other bit fails: 0750 is refused, only 0700 or less passes.
    if ((info.st_mode & 077) != 0)
    {
        return "is open to others (mode " + ModeText(info.st_mode) + ")";
    }
    // Creating entries in the folder needs both write and search rights on it.
    if (faccessat(fd, ".", W_OK | X_OK, 0) != 0)
    {
        return Failure("cannot be written", errno);
    }
    return std::string();
}

/// why others could swap a folder in the opened parent for one of theirs;
/// empty when they cannot
std::string ParentFault(int parentFd, const std::string& parent)
{
    struct stat info;
    if (fstat(parentFd, &info) != 0)
    {
        return Failure("cannot be examined", errno);
    }
    // A folder owned by root is accepted as a parent, for example /home.
    if (info.st_uid != geteuid() && info.st_uid != 0)
    {
        return "is in '" + parent + "', which belongs to user " + std::to_string(info.st_uid);
    }
    // Writing by group or others is tolerated only with the sticky bit, as in /tmp (1777), where
    // others cannot rename or remove the entries they do not own.
    if ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0)
    {
        return "is in '" + parent + "', which others may write (mode " + ModeText(info.st_mode) + ")";
    }
    return std::string();
}

/// folder itself, a link to a folder followed; -1 and why when there is none
int OpenExisting(const std::string& folder, std::string* why)
{
    struct stat info;
    // stat follows links, so a link to a folder passes here, and the open below follows it too.
    // The later checks look at whatever was actually opened.
    if (stat(folder.c_str(), &info) != 0)
    {
        *why = (errno == ENOENT) ? std::string("does not exist") : Failure("cannot be examined", errno);
        return -1;
    }
    if (!S_ISDIR(info.st_mode))
    {
        *why = "is not a folder";
        return -1;
    }
    const int fd = open(folder.c_str(), FolderFlags);
    if (fd < 0)
    {
        *why = Failure("cannot be examined", errno);
    }
    return fd;
}

/// where the descriptor leads, else fallback
std::string PathOf(int fd, const std::string& fallback)
{
    char path[4096];
    // readlink writes no terminating zero, so n gives the length. A result that fills the whole
    // buffer may be cut short, so the fallback is used; it is also used when /proc is unavailable.
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof(path));
    return (n > 0 && size_t(n) < sizeof(path)) ? std::string(path, size_t(n)) : fallback;
}

/// the folder name in the opened parent, never through a link
int OpenIn(int parentFd, const std::string& name, std::string* why)
{
    struct stat info;
    // AT_SYMLINK_NOFOLLOW examines the entry itself, so a link is reported as a link. The openat
    // also does not follow one.
    if (fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    {
        *why = (errno == ENOENT) ? std::string("does not exist") : Failure("cannot be examined", errno);
        return -1;
    }
    if (S_ISLNK(info.st_mode))
    {
        *why = "is a link";
        return -1;
    }
    if (!S_ISDIR(info.st_mode))
    {
        *why = "is not a folder";
        return -1;
    }
    const int fd = openat(parentFd, name.c_str(), FolderFlags | O_NOFOLLOW);
    if (fd < 0)
    {
        *why = Failure("cannot be examined", errno);
    }
    return fd;
}

/// makes the missing folders of path (0700); true when path is a folder then
bool MakeMissing(const std::string& path)
{
    // Walks the prefixes at each '/' after the first: "/a/b" makes "/a", then "/a/b". Existing
    // folders (EEXIST) are fine, and the empty prefixes that "//" produces are skipped.
    for (size_t pos = path.find('/', 1);; pos = path.find('/', pos + 1))
    {
        const std::string part = path.substr(0, pos);
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        {
            return false;
        }
        if (pos == std::string::npos)
        {
            break;
        }
    }
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// the parent checked first, so nothing is made where others could swap it
int OpenMade(const std::string& folder, bool withParents, std::string* why)
{
    const std::string parent = ParentOf(folder);
    if (withParents && !MakeMissing(parent))
    {
        *why = "cannot be made (nor can '" + parent + "')";
        return -1;
    }
    // The parent is opened once and checked, and mkdirat and OpenIn then work relative to that
    // descriptor. The new folder is therefore made in the parent that was checked, even if the
    // parent's path changes in between.
    const int parentFd = open(parent.c_str(), FolderFlags);
    if (parentFd < 0)
    {
        *why = Failure("cannot be made", errno);
        return -1;
    }
    const std::string name = folder.substr(folder.rfind('/') + 1);
    int fd = -1;
    *why = ParentFault(parentFd, parent);
    // EEXIST is accepted: a folder that already exists still has to pass OpenIn and, in the
    // caller, FolderFault.
    if (why->empty() && mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST)
    {
        *why = Failure("cannot be made", errno);
    }
    if (why->empty())
    {
        fd = OpenIn(parentFd, name, why);
    }
    close(parentFd);
    return fd;
}
}

int OpenPrivateFolder(const std::string& folder, PrivateFolderWay way, std::string* why)
{
    why->clear();
    // Only absolute paths below the root are accepted; a relative path would depend on the current
    // folder.
    if (folder.empty() || folder[0] != '/' || folder == "/")
    {
        *why = "is no folder of a user";
        return -1;
    }
    int fd = (way == FindPrivateFolder) ? OpenExisting(folder, why)
                                        : OpenMade(folder, way == MakePrivateFolderAndParents, why);
    if (fd < 0)
    {
        return -1;
    }
    *why = FolderFault(fd);
    // For made folders OpenMade has already checked the parent. For a found folder, possibly
    // reached through a link, ".." of the descriptor is its real parent, and its path is read back
    // for the message.
    if (why->empty() && way == FindPrivateFolder)
    {
        // a link's target may lie elsewhere: its own parent counts
        const int parentFd = openat(fd, "..", FolderFlags);
        *why = parentFd < 0 ? Failure("cannot be examined", errno)
                            : ParentFault(parentFd, PathOf(parentFd, ParentOf(folder)));
        if (parentFd >= 0)
        {
            close(parentFd);
        }
    }
    // Any fault closes the descriptor, so the caller gets either -1 or a folder that passed every
    // check.
    if (!why->empty())
    {
        close(fd);
        fd = -1;
    }
    return fd;
}
}
