//------------------------------------------------------------------------------
//  nD3D9Texture
//------------------------------------------------------------------------------
#include "gfx2/nd3d9texture.h"
#include "file/nfileserver2.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9textureread.h"
#include "gfx2/nd3d9trace.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"
#include "platform/gfx/device.h"
#include "video/nvideoplayer.h"
#include "video/nvideoserver.h"

#include <cstring>
#include <string>
#include <vector>

N_IMPLEMENT_CLASS(nD3D9Texture, "ntexture2")

using namespace platform::gfx;
namespace d3dx = platform::d3dx;
/// the device's format type (nTexture2 has a Format of its own)
typedef platform::gfx::Format DevFormat;

namespace
{
/// device format of each pixel format, by nTexture2::Format
const DevFormat DeviceFormats[nTexture2::NumFormats] = {
    DevFormat::Unknown, DevFormat::X8R8G8B8, DevFormat::A8R8G8B8, DevFormat::R5G6B5, DevFormat::A1R5G5B5,
    DevFormat::A4R4G4B4, DevFormat::P8, DevFormat::G16R16, DevFormat::DXT1, DevFormat::DXT2,
    DevFormat::DXT3, DevFormat::DXT4, DevFormat::DXT5, DevFormat::R16F, DevFormat::G16R16F,
    DevFormat::A16B16G16R16F, DevFormat::R32F, DevFormat::G32R32F, DevFormat::A32B32G32R32F, DevFormat::A8,
};

// Maps an nTexture2 lock type to device lock flags. NoOverwrite becomes LockNoDirtyUpdate only for
// 2D textures and plain LockNone for cube faces. Every type other than ReadOnly and NoOverwrite
// locks with LockNone.
uint32_t LockFlagsOf(nTexture2::LockType lockType, bool cube)
{
    switch (lockType)
    {
    case nTexture2::ReadOnly: return LockReadOnly;
    case nTexture2::NoOverwrite: return cube ? LockNone : LockNoDirtyUpdate;
    default: return LockNone;
    }
}

/// copies every face and level of an image into a texture of its layout
bool UploadImage(const d3dx::Image& image, BaseTexture* texture)
{
    // Faces form the outer loop and mip levels the inner one. Each level is locked on its own,
    // filled and unlocked before the next is touched.
    for (int face = 0; face < image.Faces(); face++)
    {
        for (int level = 0; level < image.MipLevels(); level++)
        {
            LockedRect lr;
            if (Failed(texture->LockLevel(uint32_t(face), uint32_t(level), &lr, nullptr, LockNone)))
            {
                // A failed lock returns at once. Levels copied before it stay written and
                // unlocked.
                return false;
            }
            const size_t rowBytes = image.RowPitch(level);
            // The row count comes from the level's byte size over its row pitch. For example,
            // 16384 bytes at 256 bytes per row gives 64 rows. A zero pitch is replaced by 1 to
            // avoid dividing by zero.
            const size_t rows = image.LevelSize(level) / (rowBytes ? rowBytes : 1);
            const unsigned char* src = image.Level(face, level);
            unsigned char* dst = static_cast<unsigned char*>(lr.bits);
            for (size_t r = 0; r < rows; r++)
            {
                // Rows are copied one at a time because the locked rect's pitch can differ from
                // the image's row pitch. Only rowBytes per row are written, so any device padding
                // is left as it was.
                memcpy(dst + r * size_t(lr.pitch), src + r * rowBytes, rowBytes);
            }
            texture->UnlockLevel(uint32_t(face), uint32_t(level));
        }
    }
    return true;
}

/// the memory copy of a texture as an image
bool DownloadImage(BaseTexture* texture, d3dx::Image* image, std::string* error)
{
    // Only textures that keep a memory copy of their pixels can be read back this way. Render
    // targets are read through a system-memory surface in SaveTextureToFile instead.
    if (!texture->HasMemory())
    {
        *error = "the texture keeps no pixels in memory";
        return false;
    }
    // A texture with six faces is taken to be a cube. Any other face count gives a plain 2D image.
    const d3dx::ResourceType type =
        texture->GetNumFaces() == 6 ? d3dx::ResourceType::CubeTexture : d3dx::ResourceType::Texture;
    // The image is created with depth 1 and the texture's size, format and level count. Create
    // reports its own reason through error.
    if (!image->Create(type, texture->GetFormat(), int(texture->Width()), int(texture->Height()), 1,
                       int(texture->GetLevelCount()), error))
    {
        return false;
    }
    for (int face = 0; face < image->Faces(); face++)
    {
        for (int level = 0; level < image->MipLevels(); level++)
        {
            // Each face and level copies exactly LevelSize bytes from the texture's memory, with
            // no pitch conversion between the two layouts.
            memcpy(image->Level(face, level), texture->LevelData(uint32_t(face), uint32_t(level)),
                   image->LevelSize(level));
        }
    }
    return true;
}
}

// The gfx server is reached through this named reference. The raw surface, texture and player
// pointers stay null until a load fills them.
nD3D9Texture::nD3D9Texture() :
    refGfxServer("/sys/servers/gfx"),
    baseTexture(nullptr),
    renderTargetSurface(nullptr),
    videoPlayer(nullptr)
{
}

nD3D9Texture::~nD3D9Texture()
{
    // Unloading here releases the device objects and any video player before the object goes away.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

// Ogg files cannot load on the loader thread. CreateRead likewise returns no reader for them, so
// both paths agree. The const_cast is needed because GetFilename is called through a non-const
// pointer.
bool nD3D9Texture::CanLoadAsync() const
{
    // a video texture makes its player through the video server, which
    // belongs to the main thread
    return !const_cast<nD3D9Texture*>(this)->GetFilename().CheckExtension("ogg");
}

DevFormat nD3D9Texture::ToDeviceFormat(nTexture2::Format f)
{
    // The DeviceFormats table is indexed in nTexture2::Format order. Any value outside
    // 0..NumFormats-1 gives Unknown rather than reading past the table.
    return (f >= 0 && f < NumFormats) ? DeviceFormats[f] : DevFormat::Unknown;
}

// Several device formats fold into the nearest nTexture2 format: R8G8B8 reads back as X8R8G8B8 and
// X1R5G5B5 as R5G6B5. Formats with no case, P8 included, return current, so the caller's format
// survives.
nTexture2::Format nD3D9Texture::FromDeviceFormat(platform::gfx::Format f, nTexture2::Format current)
{
    switch (f)
    {
    case DevFormat::R8G8B8:
    case DevFormat::X8R8G8B8: return X8R8G8B8;
    case DevFormat::A8R8G8B8: return A8R8G8B8;
    case DevFormat::R5G6B5:
    case DevFormat::X1R5G5B5: return R5G6B5;
    case DevFormat::A1R5G5B5: return A1R5G5B5;
    case DevFormat::A4R4G4B4: return A4R4G4B4;
    case DevFormat::G16R16: return G16R16;
    case DevFormat::DXT1: return DXT1;
    case DevFormat::DXT2: return DXT2;
    case DevFormat::DXT3: return DXT3;
    case DevFormat::DXT4: return DXT4;
    case DevFormat::DXT5: return DXT5;
    case DevFormat::R16F: return R16F;
    case DevFormat::G16R16F: return G16R16F;
    case DevFormat::A16B16G16R16F: return A16B16G16R16F;
    case DevFormat::R32F: return R32F;
    case DevFormat::G32R32F: return G32R32F;
    case DevFormat::A32B32G32R32F: return A32B32G32R32F;
    case DevFormat::A8: return A8;
    default: return current;
    }
}

bool nD3D9Texture::IsDevicePoolTexture() const
{
    // Render targets and dynamic textures live in the default pool. OnLost and OnRestored drop and
    // rebuild only these; managed textures are left alone.
    return 0 != (this->usage & (RenderTargetColor | RenderTargetDepth | RenderTargetStencil | DynamicTexture));
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

bool nD3D9Texture::LoadResource()
{
    n_assert(!this->IsLoaded());
    bool ok = false;
    // Render targets always report success, since creation failures there go through fatal errors
    // and traces. Other files choose the video path by the "ogg" extension. Mip generation is
    // requested for every file except ".dds".
    if (this->IsRenderTarget())
    {
        this->CreateRenderTarget();
        ok = true;
    }
    else
    {
        const nString name = this->GetFilename();
        ok = name.CheckExtension("ogg") ? this->CreateVideoTexture() : this->LoadD3DXFile(!name.CheckExtension("dds"));
    }
    // The state becomes Valid only when the chosen path succeeded. On failure it is left as it
    // was.
    if (ok)
    {
        this->SetState(Valid);
    }
    return ok;
}

void nD3D9Texture::CreateRenderTarget()
{
    n_assert(this->width > 0);
    n_assert(this->height > 0);
    n_assert(!this->texture2D);
    n_assert(!this->depthStencilSurface);
    n_assert(this->IsRenderTarget());
    Adapter* d3d9 = this->refGfxServer->GetD3D();
    Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
    n_assert(d3d9);
    n_assert(d3d9Dev);
    // The current display mode's format serves as the adapter format when checking whether the
    // device can render to or depth-test a format.
    const DevFormat displayFormat = d3d9Dev->GetDisplayMode().format;

    if (this->usage & RenderTargetColor)
    {
        DevFormat colorFormat = DevFormat::Unknown;
        // Only uncompressed colour formats are accepted as colour targets. DXT, P8, A8 and
        // NOFORMAT all reach the fatal error.
        switch (this->format)
        {
        case X8R8G8B8:
        case A8R8G8B8:
        case R5G6B5:
        case A1R5G5B5:
        case A4R4G4B4:
        case G16R16:
        case R16F:
        case G16R16F:
        case A16B16G16R16F:
        case R32F:
        case G32R32F:
        case A32B32G32R32F:
            colorFormat = ToDeviceFormat(this->format);
            break;
        default:
            n_fatal_error("nD3D9Texture: invalid render target pixel format!\n");
        }
        if (Failed(d3d9->CheckDeviceFormat(displayFormat, UsageRenderTarget, ResourceType::Surface, colorFormat)))
        {
            n_fatal_error("nD3D9Texture: Could not create render target surface!\n");
        }
        // A colour target has a single mip level in the default pool. This is why
        // IsDevicePoolTexture makes OnLost unload it.
        Result hr = d3d9Dev->CreateTexture(this->width, this->height, 1, UsageRenderTarget, colorFormat,
                                           Pool::Default, &this->texture2D);
        if (Failed(hr))
        {
            n_dxtrace(hr, "CreateTexture() failed in nD3D9Texture::CreateRenderTarget()");
        }
        n_assert(this->texture2D);
        this->baseTexture = this->texture2D.get();
        // Level 0's surface is kept so the gfx server can bind it as a render target.
        // UnloadResource clears this pointer before resetting texture2D.
        this->renderTargetSurface = this->texture2D->GetSurfaceLevel(0);
        if (!this->renderTargetSurface)
        {
            n_dxtrace(Result::Fail, "GetSurfaceLevel() failed");
        }
    }
    if (this->usage & RenderTargetDepth)
    {
        // The depth buffer is always D24X8, whatever the colour format.
        if (Failed(d3d9->CheckDeviceFormat(displayFormat, UsageDepthStencil, ResourceType::Surface, DevFormat::D24X8)))
        {
            n_fatal_error("nD3D9Texture: Could not create render target surface!\n");
        }
        Result hr = d3d9Dev->CreateDepthStencilSurface(this->width, this->height, DevFormat::D24X8, 0, true,
                                                       &this->depthStencilSurface);
        if (Failed(hr))
        {
            n_dxtrace(hr, "CreateDepthStencilSurface() failed");
        }
        n_assert(this->depthStencilSurface);
    }
    // A depth-only target has no colour texture, so it reports 0 mip levels; a colour target
    // reports 1.
    this->numMipLevels = this->texture2D ? 1 : 0;
}

bool nD3D9Texture::LoadD3DXFile(bool genMipMaps)
{
    n_assert(!this->baseTexture);
    n_assert(!this->texture2D);
    n_assert(!this->textureCube);
    Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
    n_assert(d3d9Dev);

    // read on the loader thread already, or read now
    std::unique_ptr<nResourceRead> taken = this->TakeRead();
    if (!taken)
    {
        taken.reset(new nD3D9TextureRead(this->GetFilename(), genMipMaps));
        taken->Run();
    }
    const nD3D9TextureRead& read = static_cast<const nD3D9TextureRead&>(*taken);
    if (read.note.IsValid())
    {
        n_log_print("%s", read.note.Get());
    }
    // A failed read is fatal, with the reader's own message.
    if (!read.Succeeded())
    {
        n_fatal_error("%s", read.fatal.Get());
    }

    const d3dx::Image& image = read.image;
    const bool dynamic = 0 != (this->usage & DynamicTexture);
    // Dynamic textures go to the default pool with the dynamic usage flag. All others are managed,
    // so they survive device loss without a reload.
    const Pool pool = dynamic ? Pool::Default : Pool::Managed;
    const uint32_t usageFlags = dynamic ? uint32_t(UsageDynamic) : uint32_t(UsageNone);
    Result hr = Result::Ok;
    if (!read.cube)
    {
        // The level count comes from the image, which already holds any mip levels the reader
        // generated.
        hr = d3d9Dev->CreateTexture(uint32_t(image.Width()), uint32_t(image.Height()), uint32_t(image.MipLevels()),
                                    usageFlags, image.GetFormat(), pool, &this->texture2D);
        this->baseTexture = this->texture2D.get();
        this->type = TEXTURE_2D;
    }
    else
    {
        // A cube texture takes only the width, since each of its faces is square.
        hr = d3d9Dev->CreateCubeTexture(uint32_t(image.Width()), uint32_t(image.MipLevels()), usageFlags,
                                        image.GetFormat(), pool, &this->textureCube);
        this->baseTexture = this->textureCube.get();
        this->type = TEXTURE_CUBE;
    }
    if (Failed(hr))
    {
        // The log names the mangled path, the format and the device result before the fatal error
        // stops the load.
        n_log_print("nD3D9Texture: '%s': the device takes no %s %stexture (%s)\n", read.mangledPath.Get(),
                    FormatName(image.GetFormat()), read.cube ? "cube " : "", ResultString(hr));
        n_fatal_error(read.cube ? "nD3D9Texture::LoadD3DXFile(): Failed to load cube texture '%s'!"
                                : "nD3D9Texture::LoadD3DXFile(): Failed to load 2D texture '%s'!",
                      read.mangledPath.Get());
    }
    if (!UploadImage(image, this->baseTexture))
    {
        n_dxtrace(Result::Fail, "LockRect() failed while uploading a texture");
    }
    // Format, size and level count are refreshed from what the device actually created.
    this->QueryD3DTextureAttributes();
    return true;
}

// Returning null means the resource has no reader to run on the loader thread. LoadResource then
// handles render targets and ogg files on the main thread. The mip flag follows the same
// non-".dds" rule as LoadResource.
nResourceRead* nD3D9Texture::CreateRead()
{
    // render targets and video textures are made on the main thread
    const nString name = this->GetFilename();
    if (this->IsRenderTarget() || name.CheckExtension("ogg"))
    {
        return nullptr;
    }
    return new nD3D9TextureRead(name, !name.CheckExtension("dds"));
}

bool nD3D9Texture::CreateVideoTexture()
{
    nVideoServer* videoServer = nVideoServer::Instance();
    const nString name = this->GetFilename();
    // A name the video server cannot play returns false, and the texture stays unloaded.
    nVideoPlayer* player = videoServer->NewVideoPlayer(name);
    if (!player)
    {
        n_log_print("nD3D9Texture: the video server has no player for '%s'\n", name.Get());
        return false;
    }
    // The player is given this texture before Open. If Open fails, the player is deleted here
    // rather than kept.
    player->SetTexture(this);
    if (!player->Open())
    {
        // the player said why; the texture stays unloaded
        videoServer->DeleteVideoPlayer(player);
        return false;
    }
    this->videoPlayer = player;
    // Size comes from the player and the format is fixed at A8R8G8B8. The added DynamicTexture
    // usage puts the texture in the default pool. Device loss therefore unloads it, and the reload
    // creates a new player.
    this->SetWidth(player->GetWidth());
    this->SetHeight(player->GetHeight());
    this->SetFormat(A8R8G8B8);
    this->SetType(TEXTURE_2D);
    this->SetUsage(this->GetUsage() | DynamicTexture | VideoTexture);
    this->CreateEmptyTexture();
    return true;
}

// Creates a one-level texture from the width, height, type and format already set. The asserts
// require all four to be set and no texture to exist yet.
void nD3D9Texture::CreateEmptyTexture()
{
    n_assert(this->GetWidth() > 0);
    n_assert(this->GetHeight() > 0);
    n_assert(this->GetType() != TEXTURE_NOTYPE);
    n_assert(this->GetFormat() != NOFORMAT);
    n_assert(0 == this->texture2D);
    n_assert(0 == this->textureCube);
    Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
    n_assert(d3d9Dev);
    const bool dynamic = 0 != (this->usage & DynamicTexture);
    const Pool pool = dynamic ? Pool::Default : Pool::Managed;
    const uint32_t usageFlags = dynamic ? uint32_t(UsageDynamic) : uint32_t(UsageNone);
    const DevFormat format = ToDeviceFormat(this->format);
    if (TEXTURE_2D == this->type)
    {
        if (Failed(d3d9Dev->CreateTexture(this->width, this->height, 1, usageFlags, format, pool, &this->texture2D)))
        {
            n_fatal_error("nD3D9Texture::CreateEmptyTexture(): Failed to create 2D texture!\n");
        }
        this->baseTexture = this->texture2D.get();
    }
    else if (TEXTURE_CUBE == this->type)
    {
        // Cube faces must be square, so only the width is passed to CreateCubeTexture.
        n_assert(this->GetWidth() == this->GetHeight());
        if (Failed(d3d9Dev->CreateCubeTexture(this->width, 1, usageFlags, format, pool, &this->textureCube)))
        {
            n_fatal_error("nD3D9Texture::CreateEmptyTexture(): Failed to create cube texture!\n");
        }
        this->baseTexture = this->textureCube.get();
    }
    else
    {
        n_fatal_error("nD3D9Texture::CreateEmptyTexture(): Unsupported texture type (cube texture?!\n");
    }
    // Attributes are re-read so width, height and format match what the device created.
    this->QueryD3DTextureAttributes();
}

void nD3D9Texture::QueryD3DTextureAttributes()
{
    n_assert(this->GetType() != TEXTURE_NOTYPE);
    // 3D textures stop here with a fatal error before any device query.
    if (TEXTURE_3D == this->type)
    {
        n_fatal_error("3D textures not implemented yet.\n");
    }
    if (TEXTURE_2D == this->type)
    {
        n_assert(this->texture2D);
    }
    else
    {
        n_assert(this->textureCube);
    }
    SurfaceDesc desc;
    // Only level 0 is described. If GetLevelDesc fails, the call is traced and format, size and
    // level count keep their earlier values.
    Result hr = this->baseTexture->GetLevelDesc(0, &desc);
    if (Failed(hr))
    {
        n_dxtrace(hr, "GetLevelDesc() failed");
        return;
    }
    // An unmapped device format leaves this->format unchanged, through FromDeviceFormat's current
    // argument.
    this->format = FromDeviceFormat(desc.format, this->format);
    this->width = ushort(desc.width);
    this->height = ushort(desc.height);
    this->depth = 1;
    this->numMipLevels = int(this->baseTexture->GetLevelCount());
}

void nD3D9Texture::UnloadResource()
{
    n_assert(this->IsLoaded());
    nD3D9Server* gfxServer = this->refGfxServer.get();
    n_assert(gfxServer->GetD3DDevice());
    // A render target is cleared from every gfx server slot that still points at it, so the server
    // holds no pointer to released surfaces.
    if (this->IsRenderTarget())
    {
        for (int i = 0; i < nGfxServer2::MaxRenderTargets; i++)
        {
            if (gfxServer->GetRenderTarget(i) == this)
            {
                gfxServer->SetRenderTarget(i, nullptr);
            }
        }
    }
    // The raw surface and base texture pointers are cleared before the owning pointers reset, so
    // none outlives the object it points into.
    this->renderTargetSurface = nullptr;
    this->depthStencilSurface.reset();
    this->baseTexture = nullptr;
    this->texture2D.reset();
    this->textureCube.reset();
    // A video texture's player is deleted here. CreateVideoTexture makes a fresh one on the next
    // load.
    if (this->videoPlayer)
    {
        nVideoServer::Instance()->DeleteVideoPlayer(this->videoPlayer);
        this->videoPlayer = nullptr;
    }
    this->SetState(Unloaded);
}

//------------------------------------------------------------------------------
//  Device loss
//------------------------------------------------------------------------------

void nD3D9Texture::OnLost()
{
    if (this->IsDevicePoolTexture())
    {
        // UnloadResource leaves the state Unloaded, so Lost is set afterwards to mark a texture
        // that must be rebuilt.
        this->Unload();
        this->SetState(Lost);
    }
}

void nD3D9Texture::OnRestored()
{
    if (this->IsDevicePoolTexture())
    {
        // Lost is reset to Unloaded before Load, so LoadResource's not-loaded assert holds. Valid
        // is then set whether or not the load succeeded.
        this->SetState(Unloaded);
        this->Load();
        this->SetState(Valid);
    }
}

//------------------------------------------------------------------------------
//  Access
//------------------------------------------------------------------------------

BaseTexture* nD3D9Texture::GetBaseTexture()
{
    n_assert(this->IsLoaded());
    return this->baseTexture;
}

Texture* nD3D9Texture::GetTexture2D()
{
    n_assert(this->IsLoaded());
    return this->texture2D.get();
}

CubeTexture* nD3D9Texture::GetTextureCube()
{
    // Unlike the other accessors, this asserts nothing. It returns null for a 2D texture, a render
    // target or an unloaded texture.
    return this->textureCube.get();
}

Surface* nD3D9Texture::GetRenderTargetSurface()
{
    n_assert(this->IsLoaded());
    return this->renderTargetSurface;
}

Surface* nD3D9Texture::GetDepthStencilSurface()
{
    n_assert(this->IsLoaded());
    return this->depthStencilSurface.get();
}

bool nD3D9Texture::Lock(LockType lockType, int level, LockInfo& lockInfo)
{
    // The nRoot lock covers only the device call. The level stays locked after this returns until
    // Unlock is called with the same level. lockInfo is written only on success.
    this->nRoot::Lock();
    n_assert(this->GetType() == TEXTURE_2D);
    n_assert(this->texture2D);
    LockedRect lr;
    const bool ok =
        Succeeded(this->texture2D->LockRect(uint32_t(level), &lr, nullptr, LockFlagsOf(lockType, false)));
    if (ok)
    {
        lockInfo.surfPointer = lr.bits;
        lockInfo.surfPitch = lr.pitch;
    }
    this->nRoot::Unlock();
    return ok;
}

void nD3D9Texture::Unlock(int level)
{
    this->nRoot::Lock();
    n_assert(this->texture2D);
    Result hr = this->texture2D->UnlockRect(uint32_t(level));
    if (Failed(hr))
    {
        n_dxtrace(hr, "UnlockRect() on 2d texture failed");
    }
    this->nRoot::Unlock();
}

bool nD3D9Texture::LockCubeFace(LockType lockType, CubeFace face, int level, LockInfo& lockInfo)
{
    this->nRoot::Lock();
    n_assert(this->GetType() == TEXTURE_CUBE);
    n_assert(this->textureCube);
    LockedRect lr;
    // The nTexture2 face value is cast straight to the device's cube face enum. For cube faces,
    // NoOverwrite maps to LockNone.
    const bool ok = Succeeded(this->textureCube->LockRect(platform::gfx::CubeFace(face), uint32_t(level), &lr,
                                                          nullptr, LockFlagsOf(lockType, true)));
    if (ok)
    {
        lockInfo.surfPointer = lr.bits;
        lockInfo.surfPitch = lr.pitch;
    }
    this->nRoot::Unlock();
    return ok;
}

void nD3D9Texture::UnlockCubeFace(CubeFace face, int level)
{
    this->nRoot::Lock();
    n_assert(this->textureCube);
    Result hr = this->textureCube->UnlockRect(platform::gfx::CubeFace(face), uint32_t(level));
    if (Failed(hr))
    {
        n_dxtrace(hr, "UnlockRect() on cube surface failed");
    }
    this->nRoot::Unlock();
}

//------------------------------------------------------------------------------
//  Saving and mip maps
//------------------------------------------------------------------------------

bool nD3D9Texture::SaveTextureToFile(const nString& filename, FileFormat fileFormat)
{
    n_assert(this->baseTexture);
    n_assert(filename.IsValid());
    // The filename is mangled through the file server. The file kind comes from the numeric value
    // of fileFormat.
    const nString path = nFileServer2::Instance()->ManglePath(filename);
    const d3dx::ImageFileFormat kind = d3dx::ImageFileFormatFromValue(int(fileFormat));
    std::string error;
    bool ok = false;
    // A render target is copied into a system-memory surface of the same size and format with
    // GetRenderTargetData, then saved from that copy. If either step fails, the device result
    // becomes the error text.
    if (this->renderTargetSurface)
    {
        // a render target keeps its pixels on the device: read them back
        Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
        std::unique_ptr<Surface> copy;
        Result hr = d3d9Dev->CreateOffscreenPlainSurface(this->renderTargetSurface->Width(),
                                                         this->renderTargetSurface->Height(),
                                                         this->renderTargetSurface->GetFormat(), Pool::SystemMem,
                                                         &copy);
        if (Succeeded(hr))
        {
            hr = d3d9Dev->GetRenderTargetData(this->renderTargetSurface, copy.get());
        }
        if (Failed(hr))
        {
            error = std::string("the render target cannot be read (") + ResultString(hr) + ")";
        }
        else
        {
            ok = d3dx::SaveSurfaceToFile(path.Get(), kind, copy->GetFormat(), copy->MemoryData(), int(copy->Width()),
                                         int(copy->Height()), copy->Pitch(), &error);
        }
    }
    else
    {
        // Other textures are read from their memory copy. A texture without one fails with the
        // message from DownloadImage.
        d3dx::Image image;
        ok = DownloadImage(this->baseTexture, &image, &error) &&
             d3dx::SaveTextureToFile(path.Get(), kind, image, &error);
    }
    // On failure, the path and reason are logged and a trace is raised. The result is still
    // returned to the caller.
    if (!ok)
    {
        n_log_print("nD3D9Texture: '%s': %s\n", path.Get(), error.c_str());
        n_dxtrace(Result::Fail, "nD3D9Texture::SaveTextureToFile(): Failed to save texture!");
    }
    return ok;
}

void nD3D9Texture::GenerateMipMaps()
{
    n_assert(this->texture2D);
    d3dx::Image image;
    std::string error;
    // Level 0 is downloaded, the lower levels are filtered from it in the image, and the whole
    // chain is uploaded again. The assert fires if any of these steps fails.
    bool ok = DownloadImage(this->texture2D.get(), &image, &error) && d3dx::FilterTexture(image, 0, &error);
    if (ok)
    {
        ok = UploadImage(image, this->texture2D.get());
    }
    n_assert2(ok, "the lower levels are filtered from level 0");
}
