/*
 * Gives each surface a view of its pixel memory and a lock on it. A surface either belongs to a
 * texture level, and then its lock, unlock, memory and size calls go to the BaseTexture with its
 * face and level, or it stands alone with its own memory copy, which is guarded by one locked
 * flag. LockInMemory does the address arithmetic on both paths.
 */
#include "platform/gfx/surface.h"

#include "platform/gfx/texture.h"

namespace platform
{
namespace gfx
{
namespace
{
// Asks the texture for this level's description, so a level surface reports that level's own mip
// width and height.
SurfaceDesc LevelDesc(BaseTexture* container, uint32_t level)
{
    SurfaceDesc d;
    container->GetLevelDesc(level, &d);
    return d;
}
}

Result LockInMemory(uint8_t* base, Format format, uint32_t width, uint32_t height, const Rect* rect,
                    LockedRect* out)
{
    // The pitch is the same for the whole image and for a sub-rectangle; only the start address
    // moves.
    size_t pitch = RowPitch(format, width);
    if (!rect)
    {
        out->pitch = int32_t(pitch);
        out->bits = base;
        return Result::Ok;
    }
    if (rect->left < 0 || rect->top < 0 || rect->right > int32_t(width) || rect->bottom > int32_t(height) ||
        rect->left >= rect->right || rect->top >= rect->bottom)
    {
        return Result::InvalidCall;
    }
    size_t x = size_t(rect->left);
    size_t y = size_t(rect->top);
    if (IsCompressed(format))
    {
        if ((x % 4) != 0 || (y % 4) != 0)
        {
            return Result::InvalidCall;
        }
        // Compressed formats are addressed in 4x4 blocks. For DXT1, left 8 and top 12 give x = 2
        // blocks * 8 = 16 bytes and y = 3 block rows, each a pitch long.
        x = (x / 4) * (format == Format::DXT1 ? 8 : 16);
        y /= 4;
    }
    else
    {
        // For a 32-bit format, left 5 gives 5 * 32 / 8 = 20 bytes into the row.
        x = x * BitsPerPixel(format) / 8;
    }
    out->pitch = int32_t(pitch);
    out->bits = base + y * pitch + x;
    return Result::Ok;
}

Surface::Surface(Device* device, const SurfaceDesc& desc, bool withMemory, bool countsForReset)
    : Resource(device, ResourceType::Surface, desc.pool, countsForReset), desc(desc)
{
    if (withMemory)
    {
        // Only the size is recorded here; MemoryData allocates the bytes on first use.
        this->memorySize = SurfaceSize(desc.format, int(desc.width), int(desc.height));
    }
}

Surface::Surface(BaseTexture* container, uint32_t face, uint32_t level)
    : Resource(container->GetDevice(), ResourceType::Surface, container->GetPool(), false),
      desc(LevelDesc(container, level)), container(container), face(face), level(level)
{
}

Surface::~Surface() = default;

Result Surface::LockRect(LockedRect* out, const Rect* rect, uint32_t lockFlags)
{
    if (!out)
    {
        return Result::InvalidCall;
    }
    // Level surfaces keep no locked flag of their own; the texture tracks locks per face and
    // level.
    if (this->container)
    {
        return this->container->LockLevel(this->face, this->level, out, rect, lockFlags);
    }
    // render targets are read back (GetRenderTargetData), never locked: the
    // null device's back buffer keeps memory, the GL device's does not
    if (this->memorySize == 0 || this->locked || this->IsRenderTarget())
    {
        return Result::InvalidCall;
    }
    Result r = LockInMemory(this->MemoryData(), this->desc.format, this->desc.width, this->desc.height, rect, out);
    // A failed lock leaves the surface unlocked, so the call can be made again.
    this->locked = Succeeded(r);
    return r;
}

Result Surface::UnlockRect()
{
    if (this->container)
    {
        return this->container->UnlockLevel(this->face, this->level);
    }
    // Unlocking a surface that is not locked, including a second unlock, is rejected.
    if (!this->locked)
    {
        return Result::InvalidCall;
    }
    this->locked = false;
    return Result::Ok;
}

uint8_t* Surface::MemoryData()
{
    if (this->container)
    {
        return this->container->LevelData(this->face, this->level);
    }
    if (this->memorySize == 0)
    {
        return nullptr;
    }
    // The buffer is allocated once; later calls return the same buffer, so pointers already handed
    // out stay valid while the surface lives.
    if (this->memory.empty())
    {
        this->memory.assign(this->memorySize, 0);
    }
    return this->memory.data();
}

size_t Surface::MemorySize() const
{
    if (this->container)
    {
        // Render-target textures have no memory, so their level surfaces report a size of 0.
        return this->container->HasMemory() ? this->container->LevelByteSize(this->level) : 0;
    }
    return this->memorySize;
}
}
}
