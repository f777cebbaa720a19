#ifndef N_TEXTURE2_H
#define N_TEXTURE2_H
//------------------------------------------------------------------------------
//  nTexture2: a texture resource: an image file made into a 2D or cube
//  texture with its mip chain, a render target (colour and optionally a
//  depth surface), or an empty dynamic texture that its user fills.
//
//  The base keeps the description (type, pixel format, usage, size, mip
//  levels) and the lock and save interface; the device's texture class
//  does the work. Loaded textures report the format the device gave them.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nTexture2 : public nResource
{
public:
    enum Type
    {
        TEXTURE_NOTYPE = 0,
        TEXTURE_2D = 1,
        TEXTURE_3D = 2,
        TEXTURE_CUBE = 3,
    };

    /// pixel formats; StringToFormat() reads their names
    enum Format
    {
        NOFORMAT = 0,
        X8R8G8B8,
        A8R8G8B8,
        R5G6B5,
        A1R5G5B5,
        A4R4G4B4,
        P8,
        G16R16,
        DXT1,
        DXT2,
        DXT3,
        DXT4,
        DXT5,
        R16F,
        G16R16F,
        A16B16G16R16F,
        R32F,
        G32R32F,
        A32B32G32R32F,
        A8,

        NumFormats,
    };

    enum Usage
    {
        RenderTargetColor = (1 << 3),
        RenderTargetDepth = (1 << 4),
        /// counts as a render target; creates nothing of its own
        RenderTargetStencil = (1 << 5),
        /// default pool with dynamic usage: lost with the device
        DynamicTexture = (1 << 6),
        /// filled by a video player
        VideoTexture = (1 << 7),
    };

    /// image file formats for saving
    enum FileFormat
    {
        BMP = 0,
        JPG = 1,
        TGA = 2,
        PNG = 3,
        DDS = 4,
        PPM = 5,
        DIB = 6,
        HDR = 7,
        PFM = 8,
    };

    enum LockType
    {
        ReadOnly = 0,
        /// 2D: no dirty region is added; cube faces: a plain lock
        NoOverwrite = 1,
        WriteOnly = 2,
    };

    enum CubeFace
    {
        PosX = 0,
        NegX,
        PosY,
        NegY,
        PosZ,
        NegZ,
    };

    /// what a lock hands out
    struct LockInfo
    {
        LockInfo() : surfPointer(nullptr), surfPitch(0) {}
        void* surfPointer;
        /// bytes per row (per row of 4x4 blocks for DXT)
        int surfPitch;
    };

    nTexture2();

    /// the exact name of a pixel format; any other name is a fatal error
    static Format StringToFormat(const char* str);
    /// bytes per pixel as GetByteSize() counts them; DXT1 counts half
    static float BytesPerPixel(Format f);

    int GetByteSize() override;

    /// the whole level; false when it cannot be locked
    virtual bool Lock(LockType lockType, int level, LockInfo& lockInfo);
    virtual void Unlock(int level);
    virtual bool LockCubeFace(LockType lockType, CubeFace face, int level, LockInfo& lockInfo);
    virtual void UnlockCubeFace(CubeFace face, int level);
    virtual bool SaveTextureToFile(const nString& filename, FileFormat fileFormat);
    /// refills the lower levels from level 0
    virtual void GenerateMipMaps();

    void SetType(Type t) { this->type = t; }
    Type GetType() const { return this->type; }
    void SetFormat(Format f) { this->format = f; }
    Format GetFormat() const { return this->format; }
    void SetUsage(int u) { this->usage = ushort(u); }
    int GetUsage() const { return this->usage; }
    bool IsRenderTarget() const { return 0 != (this->usage & (RenderTargetColor | RenderTargetDepth | RenderTargetStencil)); }
    void SetWidth(int w) { this->width = ushort(w); }
    int GetWidth() const { return this->width; }
    void SetHeight(int h) { this->height = ushort(h); }
    int GetHeight() const { return this->height; }
    void SetDepth(int d) { this->depth = ushort(d); }
    int GetDepth() const { return this->depth; }
    int GetNumMipLevels() const { return this->numMipLevels; }

protected:
    ~nTexture2() override;
    void SetNumMipLevels(int n) { this->numMipLevels = n; }

    Type type;
    Format format;
    ushort usage;
    ushort width;
    ushort height;
    ushort depth;
    int numMipLevels;
};

#endif
