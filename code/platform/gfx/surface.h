#ifndef PLATFORM_GFX_SURFACE_H
#define PLATFORM_GFX_SURFACE_H
//------------------------------------------------------------------------------
//  Surfaces: one image of a texture level, a render target, a depth-stencil
//  buffer, or an image in system memory (readback and cursor images).
//
//  Only images with a memory copy lock: levels of lockable textures and
//  system-memory surfaces. Render targets and depth buffers answer
//  InvalidCall; their contents come back through the device's
//  GetRenderTargetData.
//------------------------------------------------------------------------------
#include "platform/gfx/format.h"
#include "platform/gfx/resource.h"
#include "platform/gfx/result.h"

#include <cstdint>
#include <vector>

namespace platform
{
namespace gfx
{
class BaseTexture;

struct LockedRect
{
    int32_t pitch = 0;       ///< bytes per row (per row of 4x4 blocks for DXT)
    void* bits = nullptr;
};

struct SurfaceDesc
{
    Format format = Format::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Default;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t multiSampleType = 0;
};

/// Points `out` at `rect` (whole image when null) inside memory of the
/// format's layout; InvalidCall for a rectangle outside or, for DXT, not on
/// block bounds.
Result LockInMemory(uint8_t* base, Format format, uint32_t width, uint32_t height, const Rect* rect,
                    LockedRect* out);

class Surface : public Resource
{
public:
    /// A standalone surface; `withMemory` gives it a lockable memory copy.
    Surface(Device* device, const SurfaceDesc& desc, bool withMemory, bool countsForReset);
    /// The image of level `level` (and cube face) of a texture.
    Surface(BaseTexture* container, uint32_t face, uint32_t level);
    ~Surface() override;

    const SurfaceDesc& GetDesc() const { return this->desc; }
    uint32_t Width() const { return this->desc.width; }
    uint32_t Height() const { return this->desc.height; }
    Format GetFormat() const { return this->desc.format; }
    /// The texture owning this image, null for standalone surfaces.
    BaseTexture* GetContainer() const { return this->container; }
    uint32_t GetLevel() const { return this->level; }
    uint32_t GetFace() const { return this->face; }
    bool IsRenderTarget() const { return (this->desc.usage & UsageRenderTarget) != 0; }
    bool IsDepthStencil() const { return (this->desc.usage & UsageDepthStencil) != 0; }

    /// Locks the whole image or `rect` (4-aligned for DXT formats);
    /// InvalidCall for render targets and images without memory.
    Result LockRect(LockedRect* out, const Rect* rect, uint32_t lockFlags);
    Result UnlockRect();

    /// The memory copy (null when the image has none), for back ends; made,
    /// all zeros, when first asked for: a readback surface made at start-up
    /// costs nothing until the first capture.
    uint8_t* MemoryData();
    size_t MemorySize() const;
    size_t Pitch() const { return RowPitch(this->desc.format, this->desc.width); }

private:
    SurfaceDesc desc;
    BaseTexture* container = nullptr;
    uint32_t face = 0;
    uint32_t level = 0;
    std::vector<uint8_t> memory;
    size_t memorySize = 0;  ///< of the memory copy, made or not yet
    bool locked = false;
};
}
}
#endif
