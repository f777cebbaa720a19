#ifndef N_D3D9TEXTURE_H
#define N_D3D9TEXTURE_H
//------------------------------------------------------------------------------
//  nD3D9Texture: a texture on the platform's graphics device.
//
//  Loading, by what the texture is:
//  - a render target (usage RenderTargetColor/Depth/Stencil): a one-level
//    colour texture in the default pool and/or a D24X8 depth surface of
//    its size, both created on the device;
//  - any other file: read whole through the file server and decoded by the
//    image services (PNG, JPG, TGA, BMP, HDR, DDS ...) into a 2D or a cube
//    texture; files other than DDS get a full mip chain when they have one
//    level, DDS files keep their own levels.
//  - a file with the extension "ogg": a video texture, a dynamic A8R8G8B8
//    texture of the video's size that a player of the video server fills;
//    it loads on the main thread, where the video server runs.
//  Render targets and DynamicTexture textures live in the default pool:
//  they are unloaded when the device is lost and made again on reset.
//  Others are managed and survive a loss.
//
//  Missing or undecodable files are fatal errors that name the file; the
//  log line before says why. Loaded in the background, the file is read and
//  decoded on the loader thread (nD3D9TextureRead); the device texture is
//  always made on the main thread.
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nautoref.h"
#include "platform/gfx/format.h"

#include <memory>

class nD3D9Server;
class nVideoPlayer;

namespace platform
{
namespace gfx
{
class BaseTexture;
class CubeTexture;
class Surface;
class Texture;
}
}

class nD3D9Texture : public nTexture2
{
public:
    nD3D9Texture();

    bool CanLoadAsync() const override;
    void OnLost() override;
    void OnRestored() override;

    bool Lock(LockType lockType, int level, LockInfo& lockInfo) override;
    void Unlock(int level) override;
    bool LockCubeFace(LockType lockType, CubeFace face, int level, LockInfo& lockInfo) override;
    void UnlockCubeFace(CubeFace face, int level) override;
    /// false with a message when the file cannot be written
    bool SaveTextureToFile(const nString& filename, FileFormat fileFormat) override;
    void GenerateMipMaps() override;

    /// the device format of a pixel format, Unknown for NOFORMAT
    static platform::gfx::Format ToDeviceFormat(Format f);
    /// the pixel format a device format reads back as; `current` for
    /// formats without one
    static Format FromDeviceFormat(platform::gfx::Format f, Format current);

    /// the 2D or cube texture
    platform::gfx::BaseTexture* GetBaseTexture();
    platform::gfx::Texture* GetTexture2D();
    platform::gfx::CubeTexture* GetTextureCube();
    /// level 0 of a colour render target, else null
    platform::gfx::Surface* GetRenderTargetSurface();
    /// the depth surface of a render target, else null
    platform::gfx::Surface* GetDepthStencilSurface();

protected:
    ~nD3D9Texture() override;
    bool LoadResource() override;
    void UnloadResource() override;
    /// a file's read and decoding, for the loader thread
    nResourceRead* CreateRead() override;

private:
    /// whether the texture lives in the default pool
    bool IsDevicePoolTexture() const;
    void CreateRenderTarget();
    bool LoadD3DXFile(bool genMipMaps);
    /// a player of the file and an empty texture of its size
    bool CreateVideoTexture();
    /// one level of the texture's type, size and format
    void CreateEmptyTexture();
    /// size, format and levels from the device texture
    void QueryD3DTextureAttributes();

    nAutoRef<nD3D9Server> refGfxServer;
    std::unique_ptr<platform::gfx::Texture> texture2D;
    std::unique_ptr<platform::gfx::CubeTexture> textureCube;
    /// whichever of the two exists
    platform::gfx::BaseTexture* baseTexture;
    /// owned by texture2D
    platform::gfx::Surface* renderTargetSurface;
    std::unique_ptr<platform::gfx::Surface> depthStencilSurface;
    /// the player of a video texture; the video server owns it
    nVideoPlayer* videoPlayer;
};

#endif
