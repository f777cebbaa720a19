//------------------------------------------------------------------------------
//  Single-instance lock over flock.
//------------------------------------------------------------------------------
#include "platform/system/instancelock.h"

#include "platform/system/folders.h"
#include "platform/system/safename.h"

#include <cerrno>
#include <cstdio>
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

InstanceLock::Result InstanceLock::Create(const char* name)
{
    if (this->fd >= 0 || name == nullptr || name[0] == 0)
    {
        return Failed;
    }
    char folder[FOLDER_PATH_SIZE];
    char safeName[SAFE_NAME_MAX + 1];
    if (!GetRuntimeFolder(folder, sizeof(folder)) || !MakeSafeName(name, safeName, sizeof(safeName)) ||
        !MakeFolders(folder))
    {
        return Failed;
    }
    char path[FOLDER_PATH_SIZE + SAFE_NAME_MAX + 32];
    snprintf(path, sizeof(path), "%s/ostrel-%s.lock", folder, safeName);

    int file = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
