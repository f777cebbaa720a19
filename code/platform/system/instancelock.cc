//------------------------------------------------------------------------------
//  Single-instance lock over flock.
//------------------------------------------------------------------------------
#include "platform/system/instancelock.h"

#include "platform/system/folders.h"
#include "platform/system/safename.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform
{
InstanceLock::InstanceLock() :
    fd(-1),
    folder(-1)
{
}

InstanceLock::~InstanceLock()
{
    this->Release();
}

bool InstanceLock::FileNameOf(const char* name, const char* suffix, std::string* file)
{
    // Room for SAFE_NAME_MAX characters plus the terminator.
    char safeName[SAFE_NAME_MAX + 1];
    // Null and empty names are rejected here; MakeSafeName decides the rest.
    if (name == nullptr || name[0] == 0 || !MakeSafeName(name, safeName, sizeof(safeName)))
    {
        return false;
    }
    *file = std::string("ostrel-") + safeName + suffix;
    return true;
}

bool InstanceLock::PathOf(const char* name, const char* suffix, std::string* path, std::string* refused)
{
    std::string file;
    std::string folderPath;
    if (!FileNameOf(name, suffix, &file))
    {
        return false;
    }
    // The folder is needed only for its path, so its descriptor is closed at once.
    const int folderFd = OpenLockFolder(&folderPath, refused);
    if (folderFd < 0)
    {
        return false;
    }
    close(folderFd);
    *path = folderPath + "/" + file;
    return true;
}

InstanceLock::Result InstanceLock::Create(const char* name)
{
    // A lock already held makes Create fail rather than take a second one.
    if (this->fd >= 0)
    {
        return Failed;
    }
    // Closes a folder descriptor kept from an earlier AlreadyExists result.
    this->Release();
    this->note.clear();
    std::string file;
    std::string folderPath;
    if (!FileNameOf(name, ".lock", &file))
    {
        return Failed;
    }
    this->folder = OpenLockFolder(&folderPath, &this->note);
    if (this->folder < 0)
    {
        return Failed;
    }
    const std::string path = folderPath + "/" + file;
    // Opened relative to the checked folder's descriptor. O_NOFOLLOW refuses a link at the final
    // name, and without O_TRUNC existing contents stay.
    const int opened = openat(this->folder, file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (opened < 0)
    {
        this->note += (this->note.empty() ? "'" : "; '") + path + "' cannot be opened (" + strerror(errno) + ")";
        this->Release();
        return Failed;
    }
    int result;
    do
    {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; a signal interruption
        // is retried.
        result = flock(opened, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const int error = errno;
        close(opened);
        // AlreadyExists leaves the folder descriptor open and the note unchanged.
        if (error == EWOULDBLOCK)
        {
            return AlreadyExists;
        }
        this->note += (this->note.empty() ? "'" : "; '") + path + "' cannot be locked (" + strerror(error) + ")";
        this->Release();
        return Failed;
    }
    // The lock lasts as long as this descriptor stays open.
    this->fd = opened;
    return Created;
}

void InstanceLock::Release()
{
    if (this->fd >= 0)
    {
        close(this->fd);  // closing the only descriptor drops the flock
        this->fd = -1;
    }
    if (this->folder >= 0)
    {
        close(this->folder);
        this->folder = -1;
    }
}

bool InstanceLock::IsHeld() const
{
    return this->fd >= 0;
}
}
