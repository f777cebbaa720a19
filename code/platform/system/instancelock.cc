//------------------------------------------------------------------------------
//  Single-instance lock over flock.
//------------------------------------------------------------------------------
#include "platform/system/instancelock.h"

#include "platform/system/folders.h"
#include "platform/system/safename.h"

#include <cerrno>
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

bool InstanceLock::PathOf(const char* name, const char* suffix, std::string* path)
{
    if (name == nullptr || name[0] == 0)
    {
        return false;
    }
    char folder[FOLDER_PATH_SIZE];
    char safeName[SAFE_NAME_MAX + 1];
    if (!GetRuntimeFolder(folder, sizeof(folder)) || !MakeSafeName(name, safeName, sizeof(safeName)) ||
        !MakeFolders(folder))
    {
        return false;
    }
    *path = std::string(folder) + "/ostrel-" + safeName + suffix;
    return true;
}

InstanceLock::Result InstanceLock::Create(const char* name)
{
    std::string path;
    if (this->fd >= 0 || !PathOf(name, ".lock", &path))
    {
        return Failed;
    }
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
    {
        return Failed;
    }
    int result;
    do
    {
        result = flock(file, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        const bool taken = (errno == EWOULDBLOCK);
        close(file);
        return taken ? AlreadyExists : Failed;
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
