#ifndef PLATFORM_SYSTEM_SHAREDMEMORY_H
#define PLATFORM_SYSTEM_SHAREDMEMORY_H
//------------------------------------------------------------------------------
//  Named shared memory, in place of named file mappings backed by the
//  paging file.
//
//  A block is POSIX shared memory named "/ostrel-<safe name>" (see
//  MakeSafeName), mapped whole and read-write. It lives while anyone uses
//  it: every user holds a shared flock on it, and the one that drops it last
//  (its exclusive lock succeeds) removes the name. A crashed user's flock
//  goes with its process, so the next Create() or Open() of that name finds
//  the block unused, removes it, and the crash leaves nothing behind.
//
//  Data() starts at a page boundary; the whole block is the caller's, no
//  header of ours precedes it.
//------------------------------------------------------------------------------
#include <cstddef>

namespace platform
{
class SharedMemory
{
public:
    SharedMemory();
    /// drops the block when open
    ~SharedMemory();

    /// Creates the block of size bytes (zero-filled), or joins the live one
    /// of that name (AlreadyExisted(); grown to size when smaller, never
    /// shrunk). Must not be open; false with LastError() on failure.
    bool Create(const char* name, size_t size);
    /// Joins the live block of that name, mapping all of it. Must not be
    /// open; false with LastError() ENOENT when no one provides it.
    bool Open(const char* name);
    /// Unmaps; the last user removes the name. Nothing when not open.
    void Close();

    bool IsOpen() const;
    /// start of the mapped block, null when not open
    unsigned char* Data() const;
    /// bytes mapped, 0 when not open
    size_t Size() const;
    /// true when Create() joined a block that existed already
    bool AlreadyExisted() const;
    /// the system error number of the last failure
    int LastError() const;

private:
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    bool Acquire(const char* name, bool create, size_t size);

    int fd;
    unsigned char* data;
    size_t size;
    bool existed;
    int lastError;
    char shmName[224];
};
}
#endif
