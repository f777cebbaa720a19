#ifndef PLATFORM_GFX_TEXTURE_H
#define PLATFORM_GFX_TEXTURE_H
//------------------------------------------------------------------------------
//  2D and cube textures with mip levels.
//
//  Textures that are not render targets keep a memory copy of every level
//  in the format's Direct3D layout (format.h). LockRect hands out that
//  memory; UnlockRect tells the back end which level changed (the GL device
//  uploads it, decoding DXT on the CPU where the driver cannot). Render
//  target textures have no memory copy and do not lock.
//
//  Cube faces are numbered +X, -X, +Y, -Y, +Z, -Z; a face image's row 0 is
//  its top row, as in every other image here.
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"
#include "platform/gfx/resource.h"
#include "platform/gfx/result.h"
#include "platform/gfx/surface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform
{
namespace gfx
{
class BaseTexture : public Resource
{
public:
    /// levels 0 makes a full chain; faces is 1 (2D) or 6 (cube).
    BaseTexture(Device* device, ResourceType type, uint32_t width, uint32_t height, uint32_t levels,
                uint32_t usage, Format format, Pool pool);
    ~BaseTexture() override;

    uint32_t GetLevelCount() const { return this->numLevels; }
    uint32_t GetNumFaces() const { return this->numFaces; }
    Format GetFormat() const { return this->format; }
    uint32_t GetUsage() const { return this->usage; }
    uint32_t Width(uint32_t level = 0) const { return MipSize(this->width, level); }
    uint32_t Height(uint32_t level = 0) const { return MipSize(this->height, level); }
    bool IsRenderTarget() const { return (this->usage & (UsageRenderTarget | UsageDepthStencil)) != 0; }
    bool HasMemory() const { return !this->memory.empty(); }
    Result GetLevelDesc(uint32_t level, SurfaceDesc* out) const;

    /// Lock of one face's level; InvalidCall for render targets, a level
    /// out of range or a level locked already.
    Result LockLevel(uint32_t face, uint32_t level, LockedRect* out, const Rect* rect, uint32_t lockFlags);
    Result UnlockLevel(uint32_t face, uint32_t level);
    /// The image of a face's level (owned by the texture), null when out of range.
    Surface* LevelSurface(uint32_t face, uint32_t level);

    /// Memory copy of a face's level, empty for render targets.
    uint8_t* LevelData(uint32_t face, uint32_t level);
    const uint8_t* LevelData(uint32_t face, uint32_t level) const;
    size_t LevelByteSize(uint32_t level) const;

protected:
    /// The memory of a face's level changed (after an unlock that wrote).
    virtual void OnLevelChanged(uint32_t face, uint32_t level) = 0;

private:
    uint32_t Index(uint32_t face, uint32_t level) const { return face * this->numLevels + level; }

    uint32_t width;
    uint32_t height;
    uint32_t numLevels;
    uint32_t numFaces;
    uint32_t usage;
    Format format;
    std::vector<std::vector<uint8_t>> memory;
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<uint32_t> lockFlags;   ///< per face and level; 0 unlocked, else flags + 1 bit
};

class Texture : public BaseTexture
{
public:
    Texture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
            Pool pool)
        : BaseTexture(device, ResourceType::Texture, width, height, levels, usage, format, pool)
    {
    }
    Result LockRect(uint32_t level, LockedRect* out, const Rect* rect, uint32_t lockFlags)
    {
        return this->LockLevel(0, level, out, rect, lockFlags);
    }
    Result UnlockRect(uint32_t level) { return this->UnlockLevel(0, level); }
    Surface* GetSurfaceLevel(uint32_t level) { return this->LevelSurface(0, level); }
};

class CubeTexture : public BaseTexture
{
public:
    CubeTexture(Device* device, uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool)
        : BaseTexture(device, ResourceType::CubeTexture, edgeLength, edgeLength, levels, usage, format, pool)
    {
    }
    Result LockRect(CubeFace face, uint32_t level, LockedRect* out, const Rect* rect, uint32_t lockFlags)
    {
        return this->LockLevel(uint32_t(face), level, out, rect, lockFlags);
    }
    Result UnlockRect(CubeFace face, uint32_t level) { return this->UnlockLevel(uint32_t(face), level); }
    Surface* GetCubeMapSurface(CubeFace face, uint32_t level) { return this->LevelSurface(uint32_t(face), level); }
};
}
}
#endif
