#ifndef PLATFORM_GFX_D3DX_BYTECURSOR_H
#define PLATFORM_GFX_D3DX_BYTECURSOR_H
//------------------------------------------------------------------------------
//  Bounded little-endian reader over untrusted bytes: a read that does not
//  fit fails and leaves the cursor where it was.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>

namespace platform
{
namespace d3dx
{
class ByteCursor
{
public:
    ByteCursor(const void* data, size_t size) : buf(static_cast<const uint8_t*>(data)), size(data ? size : 0) {}

    size_t Position() const { return this->pos; }
    size_t Remaining() const { return this->size - this->pos; }
    bool Has(size_t bytes) const { return this->Remaining() >= bytes; }
    /// The bytes at the cursor; valid for Remaining() bytes.
    const uint8_t* Here() const { return this->buf + this->pos; }

    bool U32(uint32_t& value)
    {
        if (!this->Has(4))
        {
            return false;
        }
        const uint8_t* p = this->buf + this->pos;
        value = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
        this->pos += 4;
        return true;
    }

    bool Skip(size_t bytes)
    {
        if (!this->Has(bytes))
        {
            return false;
        }
        this->pos += bytes;
        return true;
    }

private:
    const uint8_t* buf;
    size_t size;
    size_t pos = 0;
};
}
}
#endif
