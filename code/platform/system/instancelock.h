#ifndef PLATFORM_SYSTEM_INSTANCELOCK_H
#define PLATFORM_SYSTEM_INSTANCELOCK_H
//------------------------------------------------------------------------------
//  Named single-instance lock, in place of a named mutex created owned.
//
//  The lock is an exclusive flock on "<runtime folder>/ostrel-<safe name>.lock"
//  ($XDG_RUNTIME_DIR, else the temp folder). The system drops a flock when
//  its process ends, so a crashed instance leaves no stale lock behind. The
//  file itself stays: removing a lock file while another process may be
//  opening it would let two processes lock two different files.
//
//  flock belongs to the open file, so a second InstanceLock of the same name
//  in the same process is refused too, and the descriptor is not inherited
//  by child processes (a child outliving a crashed parent would hold it).
//------------------------------------------------------------------------------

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

private:
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    int fd;
};
}
#endif
