#ifndef PLATFORM_SYSTEM_INSTANCELOCK_H
#define PLATFORM_SYSTEM_INSTANCELOCK_H
//------------------------------------------------------------------------------
//  Named single-instance lock, in place of a named mutex created owned.
//
//  The lock is an exclusive flock on "<runtime folder>/ostrel-<safe name>.lock"
//  in the user's runtime folder (folders.h: a folder of the user's own,
//  closed to others), so it is the user's own: a second user's start is
//  never refused by another's running program, nor can another user switch
//  it off by taking its folder first. The system drops a flock when its
//  process ends, so a crashed instance leaves no stale lock behind. The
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
        Failed,         ///< no lock file could be opened (GetNote() says why)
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
    /// What the last Create() had to pass over or failed on, one line
    /// ("'/tmp/ostrel-1000' is a link"); empty when the first choice served.
    const std::string& GetNote() const { return this->note; }

    /// "<runtime folder>/ostrel-<safe name><suffix>": where the lock of that
    /// name (".lock") and what goes with it live. False for an empty name or
    /// no runtime folder; the folders passed over go to refused when given.
    static bool PathOf(const char* name, const char* suffix, std::string* path, std::string* refused = nullptr);

private:
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    int fd;
    std::string note;
};
}
#endif
