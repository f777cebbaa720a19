/*
 * Implements locking for a buffer held as a byte vector. Lock checks a range, records it and
 * returns a pointer into the vector. Unlock clears the lock and passes any written range to the
 * subclass through OnUnlock. Each Lock must be matched by an Unlock before the next Lock.
 */
#include "platform/gfx/buffer.h"

namespace platform
{
namespace gfx
{
Buffer::Buffer(Device* device, ResourceType type, uint32_t byteSize, uint32_t usage, Pool pool)
    : Resource(device, type, pool), memory(byteSize, 0), usage(usage)
{
}

Result Buffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (!data || this->locked || offset > this->memory.size())
    {
        return Result::InvalidCall;
    }
    uint32_t available = uint32_t(this->memory.size()) - offset;
    if (size == 0)
    {
        // Size 0 means up to the end: offset 16 in a 64-byte buffer locks 48 bytes.
        size = available;
    }
    if (size > available)
    {
        return Result::InvalidCall;
    }
    this->locked = true;
    this->lockOffset = offset;
    this->lockSize = size;
    this->lockFlags = flags;
    *data = this->memory.data() + offset;
    return Result::Ok;
}

Result Buffer::Unlock()
{
    if (!this->locked)
    {
        return Result::InvalidCall;
    }
    this->locked = false;
    if (!(this->lockFlags & LockReadOnly) && this->lockSize > 0)
    {
        this->OnUnlock(this->lockOffset, this->lockSize, (this->lockFlags & LockDiscard) != 0);
    }
    return Result::Ok;
}
}
}
