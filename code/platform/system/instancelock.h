#ifndef PLATFORM_SYSTEM_INSTANCELOCK_H
#define PLATFORM_SYSTEM_INSTANCELOCK_H
//------------------------------------------------------------------------------
//  Named single-instance lock, in place of a named mutex created owned.
//
//  The lock is an exclusive flock on "ostrel-<safe name>.lock" in the
//  user's lock folder (folders.h: OpenLockFolder(), a folder of the user's
//  own below the home folder, closed to others), so it is the user's own:
//  a second user's start is never refused by another's running program,
//  nor can another user switch it off by taking its folder first, and two
//  starts of one user meet whatever their environments say. The file is
//  opened through the descriptor of the folder that was checked, and that
//  descriptor stays open for what goes with the lock (instancechannel.h).
//  The system drops a flock when its process ends, so a crashed instance
//  leaves no stale lock behind. The file itself stays: removing a lock file
//  while another process may be opening it would let two processes lock
//  two different files.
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
    /// Gives the lock up and closes its folder; nothing when not held.
    void Release();
    /// True between a successful Create() and Release().
    bool IsHeld() const;
    /// What the last Create() had to pass over or failed on, one line
    /// ("'/home/al/.local/share/ostrel-1000' is a link"); empty when the
    /// first choice served.
    const std::string& GetNote() const { return this->note; }
    /// The descriptor of the folder the last Create() checked and opened the
    /// lock in, also when another holder has the lock (a later start reaches
    /// the holder there); -1 when there is none. Open until Release().
    int GetFolder() const { return this->folder; }

    /// "ostrel-<safe name><suffix>": the file of the lock of that name
    /// (".lock") or of what goes with it in the lock folder; false for an
    /// empty name.
    static bool FileNameOf(const char* name, const char* suffix, std::string* file);
    /// That file's path in the lock folder. False for an empty name or no
    /// lock folder; the folders passed over go to refused when given.
    static bool PathOf(const char* name, const char* suffix, std::string* path, std::string* refused = nullptr);

private:
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    int fd;
    int folder;
    std::string note;
};
}
#endif
