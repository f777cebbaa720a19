/*
 * Keeps three things for each face and mip level of a texture, in flat vectors indexed face-major
 * by Index: a zero-filled memory copy (none for render targets), a Surface made on request, and a
 * lock state. LockLevel points the caller into a level's memory through LockInMemory and records
 * the lock together with its flags. UnlockLevel clears the lock and, unless the lock was
 * read-only, calls OnLevelChanged so the subclass can take up the new contents. Lock and unlock
 * must pair per face and level: a second lock before the unlock fails.
 */
#include "platform/gfx/texture.h"

namespace platform
{
namespace gfx
{
namespace
{
// The top bit of a lockFlags entry, which marks the level as locked; the lock flags passed in sit
// in the low bits beside it.
const uint32_t LockedBit = 0x80000000u;
}

BaseTexture::BaseTexture(Device* device, ResourceType type, uint32_t width, uint32_t height, uint32_t levels,
                         uint32_t usage, Format format, Pool pool)
    : Resource(device, type, pool), width(width), height(height),
      numLevels(levels == 0 ? FullMipCount(width, height) : levels),
      numFaces(type == ResourceType::CubeTexture ? 6 : 1), usage(usage), format(format)
{
    // Index is face * numLevels + level. A cube with 3 levels stores face 2, level 1 at entry 7,
    // and its 6 faces * 3 levels need 18 entries.
    uint32_t count = this->numFaces * this->numLevels;
    // Render targets get no memory, so the memory vector stays empty; LockLevel and LevelData test
    // for that.
    if (!this->IsRenderTarget())
    {
        this->memory.resize(count);
        for (uint32_t f = 0; f < this->numFaces; ++f)
        {
            for (uint32_t l = 0; l < this->numLevels; ++l)
            {
                this->memory[this->Index(f, l)].assign(this->LevelByteSize(l), 0);
            }
        }
    }
    this->surfaces.resize(count);
    this->lockFlags.assign(count, 0);
}

BaseTexture::~BaseTexture() = default;

Result BaseTexture::GetLevelDesc(uint32_t level, SurfaceDesc* out) const
{
    if (!out || level >= this->numLevels)
    {
        return Result::InvalidCall;
    }
    out->format = this->format;
    out->type = ResourceType::Surface;
    out->usage = this->usage;
    out->pool = this->GetPool();
    out->width = this->Width(level);
    out->height = this->Height(level);
    out->multiSampleType = 0;
    return Result::Ok;
}

size_t BaseTexture::LevelByteSize(uint32_t level) const
{
    return SurfaceSize(this->format, int(this->Width(level)), int(this->Height(level)));
}

Result BaseTexture::LockLevel(uint32_t face, uint32_t level, LockedRect* out, const Rect* rect, uint32_t flags)
{
    if (!out || face >= this->numFaces || level >= this->numLevels || this->memory.empty())
    {
        return Result::InvalidCall;
    }
    uint32_t i = this->Index(face, level);
    if (this->lockFlags[i] & LockedBit)
    {
        return Result::InvalidCall;
    }
    Result r = LockInMemory(this->memory[i].data(), this->format, this->Width(level), this->Height(level), rect, out);
    if (Succeeded(r))
    {
        // The caller's flags are kept so that UnlockLevel can tell whether the lock was read-only.
        this->lockFlags[i] = LockedBit | flags;
    }
    return r;
}

Result BaseTexture::UnlockLevel(uint32_t face, uint32_t level)
{
    if (face >= this->numFaces || level >= this->numLevels)
    {
        return Result::InvalidCall;
    }
    uint32_t i = this->Index(face, level);
    uint32_t flags = this->lockFlags[i];
    // Render-target levels never get LockedBit set, so unlocking them fails here.
    if (!(flags & LockedBit))
    {
        return Result::InvalidCall;
    }
    this->lockFlags[i] = 0;
    // After a read-only lock the level is not reported as changed.
    if (!(flags & LockReadOnly))
    {
        this->OnLevelChanged(face, level);
    }
    return Result::Ok;
}

Surface* BaseTexture::LevelSurface(uint32_t face, uint32_t level)
{
    if (face >= this->numFaces || level >= this->numLevels)
    {
        return nullptr;
    }
    std::unique_ptr<Surface>& s = this->surfaces[this->Index(face, level)];
    if (!s)
    {
        // The surface is made on first request and owned by the texture, so repeated calls return
        // the same pointer.
        s.reset(new Surface(this, face, level));
    }
    return s.get();
}

uint8_t* BaseTexture::LevelData(uint32_t face, uint32_t level)
{
    if (this->memory.empty() || face >= this->numFaces || level >= this->numLevels)
    {
        return nullptr;
    }
    return this->memory[this->Index(face, level)].data();
}

const uint8_t* BaseTexture::LevelData(uint32_t face, uint32_t level) const
{
    if (this->memory.empty() || face >= this->numFaces || level >= this->numLevels)
    {
        return nullptr;
    }
    return this->memory[this->Index(face, level)].data();
}
}
}
