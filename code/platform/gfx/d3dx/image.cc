//------------------------------------------------------------------------------
//  Image storage.
//------------------------------------------------------------------------------
#include "platform/gfx/d3dx/image.h"

#include "platform/gfx/d3dx/formatinfo.h"

#include <cassert>

namespace platform
{
namespace d3dx
{
bool Image::Create(ResourceType newType, Format newFormat, int w, int h, int d, int levels, std::string* error)
{
    // The image is cleared first, so every failure below leaves it empty.
    this->Clear();
    // The first failing check sets the message; later checks are not tested.
    const char* problem = nullptr;
    if (!IsKnownFormat(newFormat))
    {
        problem = "unknown pixel format";
    }
    else if (w < 1 || h < 1 || d < 1 || w > MaxImageDimension || h > MaxImageDimension || d > MaxImageDimension)
    {
        problem = "size out of range";
    }
    else if (newType != ResourceType::VolumeTexture && d != 1)
    {
        problem = "only volumes have depth";
    }
    else if (newType == ResourceType::CubeTexture && w != h)
    {
        problem = "cube faces must be square";
    }
    else if (levels < 1 || levels > FullMipCount(w, h, d))
    {
        // FullMipCount caps the levels: 256x64 allows 9.
        problem = "more mip levels than the image has";
    }
    if (problem)
    {
        if (error) *error = problem;
        return false;
    }
    size_t faceBytes = 0;
    for (int level = 0; level < levels; level++)
    {
        faceBytes += SurfaceSize(newFormat, MipSize(w, level), MipSize(h, level)) * size_t(MipSize(d, level));
        // The total is checked after every level, so an oversized chain is rejected as soon as it
        // passes the limit.
        if (faceBytes > MaxBytes)
        {
            if (error) *error = "image larger than 1 GiB";
            return false;
        }
    }
    // A cube map stores six faces of identical size, so the limit is checked for all six together.
    const int faces = newType == ResourceType::CubeTexture ? 6 : 1;
    if (faceBytes * size_t(faces) > MaxBytes)
    {
        if (error) *error = "image larger than 1 GiB";
        return false;
    }
    this->type = newType;
    this->format = newFormat;
    this->width = w;
    this->height = h;
    this->depth = d;
    this->mipLevels = levels;
    // faceSize lets LevelOffset jump to a face without summing the other faces' levels.
    this->faceSize = faceBytes;
    // Example: a 256x256 A8R8G8B8 cube with 9 levels holds 349524 bytes per face, 2097144 in all.
    this->data.assign(faceBytes * size_t(faces), 0);
    return true;
}

void Image::Clear()
{
    this->type = ResourceType::Texture;
    this->format = Format::Unknown;
    this->width = this->height = this->depth = this->mipLevels = 0;
    this->faceSize = 0;
    this->data.clear();
    // shrink_to_fit asks the vector to give up its capacity, not just empty it.
    this->data.shrink_to_fit();
}

int Image::LevelWidth(int level) const
{
    return MipSize(this->width, level);
}

int Image::LevelHeight(int level) const
{
    return MipSize(this->height, level);
}

int Image::LevelDepth(int level) const
{
    return MipSize(this->depth, level);
}

size_t Image::RowPitch(int level) const
{
    return d3dx::RowPitch(this->format, this->LevelWidth(level));
}

size_t Image::SliceSize(int level) const
{
    return SurfaceSize(this->format, this->LevelWidth(level), this->LevelHeight(level));
}

size_t Image::LevelSize(int level) const
{
    // Slices times depth; only volumes have a depth above 1.
    return this->SliceSize(level) * size_t(this->LevelDepth(level));
}

size_t Image::LevelOffset(int face, int level) const
{
    assert(face >= 0 && face < this->Faces() && "face index inside the image");
    assert(level >= 0 && level < this->mipLevels && "mip level inside the chain");
    // Example: level 2 of face 0 of an 8x8 A8R8G8B8 image starts after 256 + 64 bytes, at 320.
    size_t offset = this->faceSize * size_t(face);
    for (int i = 0; i < level; i++)
    {
        offset += this->LevelSize(i);
    }
    return offset;
}

unsigned char* Image::Level(int face, int level)
{
    return this->data.data() + this->LevelOffset(face, level);
}

const unsigned char* Image::Level(int face, int level) const
{
    return this->data.data() + this->LevelOffset(face, level);
}

void Image::TruncateMips(int levels)
{
    // Values below 1, or not below the current count, leave the image as it is.
    if (levels < 1 || levels >= this->mipLevels)
    {
        return;
    }
    size_t newFaceSize = 0;
    for (int i = 0; i < levels; i++)
    {
        // Levels are stored largest first, so the kept levels are the first newFaceSize bytes of
        // each face.
        newFaceSize += this->LevelSize(i);
    }
    std::vector<unsigned char> kept(newFaceSize * size_t(this->Faces()));
    for (int face = 0; face < this->Faces(); face++)
    {
        const unsigned char* src = this->data.data() + this->faceSize * size_t(face);
        std::copy(src, src + newFaceSize, kept.begin() + std::ptrdiff_t(newFaceSize * size_t(face)));
    }
    // Swapping in the new buffer releases the memory of the dropped levels.
    this->data.swap(kept);
    this->faceSize = newFaceSize;
    this->mipLevels = levels;
}
}
}
