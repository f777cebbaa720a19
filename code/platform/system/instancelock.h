#ifndef PLATFORM_SYSTEM_INSTANCELOCK_H
#define PLATFORM_SYSTEM_INSTANCELOCK_H
//------------------------------------------------------------------------------
//  Named single-instance lock, in place of a named mutex created owned.
//
//  The lock is an exclusive flock on "<runtime folder>/ostrel-<safe name>.lock"
//  in the user's runtime folder (folders.h), so it is the user's own: a
//  second user's start is never refused by another's running program. The system drops a flock when
//  its process ends, so a crashed instance leaves no stale lock behind. The
//  file itself stays: removing a lock file while another process may be
//  opening it would let two processes lock two different files.
//
//  flock belongs to the open file, so a second InstanceLock of the same name
//  in the same process is refused too, and the descriptor is not inherited
//  by child processes (a child outliving a crashed parent would hold it).
//------------------------------------------------------------------------------

#include <string>

namespace platform
{
class InstanceLock
{
public:
    enum Result
    {
        Created,        ///< the lock is ours until Release() or destruction
        AlreadyExists,  ///< another holder has it: another instance runs
        Failed,         ///< no lock file could be opened
    };

    InstanceLock();
    /// releases the lock when held
    ~InstanceLock();

    /// Takes the lock of name without waiting; asserts nothing, an empty or
    /// null name is Failed. Must not be called while held.
    Result Create(const char* name);
    /// Gives the lock up; nothing when not held.
    void Release();
    /// True between a successful Create() and Release().
    bool IsHeld() const;

    /// "<runtime folder>/ostrel-<safe name><suffix>": where the lock of that
    /// name (".lock") and what goes with it live; the folder is made when
    /// missing. False for an empty name or no runtime folder.
    static bool PathOf(const char* name, const char* suffix, std::string* path);

private:
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    int fd;
};
}
#endif
