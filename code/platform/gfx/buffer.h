#ifndef PLATFORM_GFX_BUFFER_H
#define PLATFORM_GFX_BUFFER_H
//------------------------------------------------------------------------------
//  Vertex and index buffers over a memory copy.
//
//  Lock hands out the memory copy itself; Unlock passes the locked range to
//  the back end (the GL device uploads it), unless the lock was read-only.
//  A buffer is locked at most once at a time.
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"
#include "platform/gfx/resource.h"
#include "platform/gfx/result.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform
{
namespace gfx
{
class Buffer : public Resource
{
public:
    Buffer(Device* device, ResourceType type, uint32_t byteSize, uint32_t usage, Pool pool);

    uint32_t GetByteSize() const { return uint32_t(this->memory.size()); }
    uint32_t GetUsage() const { return this->usage; }
    bool IsLocked() const { return this->locked; }

    /// Locks `size` bytes from `offset` (size 0: to the end); InvalidCall
    /// when the range is outside or the buffer is locked already.
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t lockFlags);
    Result Unlock();

    /// The memory copy, for back ends and tests.
    const uint8_t* Data() const { return this->memory.data(); }

protected:
    /// The bytes [offset, offset + size) changed; `discard` when the lock
    /// gave up the old contents.
    virtual void OnUnlock(uint32_t offset, uint32_t size, bool discard) = 0;

private:
    std::vector<uint8_t> memory;
    uint32_t usage;
    bool locked = false;
    uint32_t lockOffset = 0;
    uint32_t lockSize = 0;
    uint32_t lockFlags = 0;
};

class VertexBuffer : public Buffer
{
public:
    VertexBuffer(Device* device, uint32_t byteSize, uint32_t usage, Pool pool)
        : Buffer(device, ResourceType::VertexBuffer, byteSize, usage, pool)
    {
    }
};

class IndexBuffer : public Buffer
{
public:
    /// format is Index16 or Index32
    IndexBuffer(Device* device, uint32_t byteSize, uint32_t usage, Format format, Pool pool)
        : Buffer(device, ResourceType::IndexBuffer, byteSize, usage, pool), format(format)
    {
    }
    Format GetFormat() const { return this->format; }
    uint32_t IndexSize() const { return this->format == Format::Index32 ? 4 : 2; }

private:
    Format format;
};
}
}
#endif
