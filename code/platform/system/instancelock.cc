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
    fd(-1)
{
}

InstanceLock::~InstanceLock()
{
    this->Release();
}

bool InstanceLock::PathOf(const char* name, const char* suffix, std::string* path, std::string* refused)
{
    if (name == nullptr || name[0] == 0)
    {
        return false;
    }
    char folder[FOLDER_PATH_SIZE];
    char safeName[SAFE_NAME_MAX + 1];
    if (!MakeSafeName(name, safeName, sizeof(safeName)) || !GetRuntimeFolder(folder, sizeof(folder), refused))
    {
        return false;
    }
    *path = std::string(folder) + "/ostrel-" + safeName + suffix;
    return true;
}

InstanceLock::Result InstanceLock::Create(const char* name)
{
    if (this->fd >= 0)
    {
        return Failed;
    }
    this->note.clear();
    std::string path;
    if (!PathOf(name, ".lock", &path, &this->note))
    {
        return Failed;
    }
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
    {
        this->note += (this->note.empty() ? "'" : "; '") + path + "' cannot be opened (" + strerror(errno) + ")";
        return Failed;
    }
    int result;
    do
    {
        result = flock(file, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const int error = errno;
        close(file);
        if (error == EWOULDBLOCK)
        {
            return AlreadyExists;
        }
        this->note += (this->note.empty() ? "'" : "; '") + path + "' cannot be locked (" + strerror(error) + ")";
        return Failed;
    }
    this->fd = file;
    return Created;
}

void InstanceLock::Release()
{
    if (this->fd >= 0)
    {
        close(this->fd);  // closing the only descriptor drops the flock
        this->fd = -1;
    }
}

bool InstanceLock::IsHeld() const
{
    return this->fd >= 0;
}
}
