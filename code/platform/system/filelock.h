#ifndef PLATFORM_SYSTEM_FILELOCK_H
#define PLATFORM_SYSTEM_FILELOCK_H
//------------------------------------------------------------------------------
//  Exclusive advisory lock on a file, held through an open descriptor.
//
//  The lock is taken without waiting and dies with the descriptor or the
//  process, so a crashed holder leaves no stale lock. Opening for the lock
//  creates a missing file but never truncates an existing one: the holder
//  decides what to do with the contents once it owns the lock.
//------------------------------------------------------------------------------

namespace platform
{
/// Opens (creating when missing) and locks the file; the descriptor that
/// holds the lock, or -1 when the file cannot be opened or another
/// descriptor holds the lock.
int LockFileExclusive(const char* path);

/// Releases the lock and closes the descriptor; -1 is ignored.
void UnlockFile(int fd);
}
#endif
