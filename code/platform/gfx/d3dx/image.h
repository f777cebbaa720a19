#ifndef PLATFORM_GFX_D3DX_IMAGE_H
#define PLATFORM_GFX_D3DX_IMAGE_H
//------------------------------------------------------------------------------
//  Pixel data of a texture in memory: a 2D image, the six faces of a cube
//  map or the slices of a volume, each with its mip chain, in one format.
//
//  Layout: one block of bytes, face after face (a 2D image and a volume have
//  one face), within a face level after level, within a level slice after
//  slice, rows tightly packed (RowPitch of the level's width). This is the
//  order of a DDS file's data, so reading and writing DDS is one copy.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/d3dxtypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform
{
namespace d3dx
{
class Image
{
public:
    /// Largest number of bytes one image may hold (1 GiB).
    static const size_t MaxBytes = size_t(1) << 30;

    /// Allocates zeroed storage; false (image left empty, reason in error)
    /// for an unknown format, a size out of range, a cube whose faces are not
    /// square, or more mip levels than the chain has.
    bool Create(ResourceType type, Format format, int width, int height, int depth, int mipLevels,
                std::string* error);
    /// Frees everything.
    void Clear();
    bool IsEmpty() const { return this->data.empty(); }

    ResourceType Type() const { return this->type; }
    Format GetFormat() const { return this->format; }
    int Width() const { return this->width; }
    int Height() const { return this->height; }
    int Depth() const { return this->depth; }
    int MipLevels() const { return this->mipLevels; }
    /// 6 for a cube map, else 1.
    int Faces() const { return this->type == ResourceType::CubeTexture ? 6 : 1; }

    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    int LevelDepth(int level) const;
    /// Bytes of one row of a level (pixel or block row).
    size_t RowPitch(int level) const;
    /// Bytes of one slice of a level.
    size_t SliceSize(int level) const;
    /// Bytes of a whole level (all slices) of one face.
    size_t LevelSize(int level) const;

    /// First byte of a level of a face; asserts valid indices.
    unsigned char* Level(int face, int level);
    const unsigned char* Level(int face, int level) const;

    /// All bytes in storage order.
    std::vector<unsigned char>& Bytes() { return this->data; }
    const std::vector<unsigned char>& Bytes() const { return this->data; }

    /// Drops every level from `levels` on; keeps the image otherwise.
    void TruncateMips(int levels);

private:
    size_t LevelOffset(int face, int level) const;

    ResourceType type = ResourceType::Texture;
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
    int depth = 0;
    int mipLevels = 0;
    size_t faceSize = 0;
    std::vector<unsigned char> data;
};
}
}
#endif
