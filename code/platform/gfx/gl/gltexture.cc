/*
 * Builds the GL texture behind each 2D or cube texture and keeps it in step with the memory copy.
 * The constructor allocates every face and level up front, and each later level change reaches
 * Upload through OnLevelChanged. Compressed GL formats take the DXT bytes as they are, while a DXT
 * texture with an uncompressed GL format is decoded to RGBA on the CPU first. All binding happens
 * on a scratch unit.
 */
#include "platform/gfx/gl/gltexture.h"

#include "platform/gfx/d3dx/dxtcodec.h"

#include <vector>

namespace platform
{
namespace gfx
{
namespace
{
// Textures are made and filled on a unit of their own, so the device's
// bindings on units 0..15 stay as it left them.
const GLenum ScratchUnit = GL_TEXTURE0 + 31;
}

GLTextureObject::GLTextureObject(BaseTexture* texture, const GLFormat& format, bool)
    : texture(texture), format(format),
      target(texture->GetNumFaces() == 6 ? GLenum(GL_TEXTURE_CUBE_MAP) : GLenum(GL_TEXTURE_2D))
{
    glGenTextures(1, &this->name);
    glActiveTexture(ScratchUnit);
    glBindTexture(this->target, this->name);
    glTexParameteri(this->target, GL_TEXTURE_BASE_LEVEL, 0);
    // The level range ends at the last allocated level, so a texture with 3 levels gets MAX_LEVEL
    // 2 and can be sampled without a full chain.
    glTexParameteri(this->target, GL_TEXTURE_MAX_LEVEL, GLint(texture->GetLevelCount()) - 1);
    glTexParameteriv(this->target, GL_TEXTURE_SWIZZLE_RGBA, format.swizzle);
    // Alignment 1 reads rows packed tightly, so rows whose byte width is not a multiple of 4 (for
    // example a 1-pixel-wide level) are not padded.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (uint32_t face = 0; face < texture->GetNumFaces(); ++face)
    {
        for (uint32_t level = 0; level < texture->GetLevelCount(); ++level)
        {
            GLsizei w = GLsizei(texture->Width(level));
            GLsizei h = GLsizei(texture->Height(level));
            if (format.compressed)
            {
                // Compressed levels are allocated and filled from the memory copy in a single
                // call.
                glCompressedTexImage2D(this->FaceTarget(face), GLint(level), format.internalFormat, w, h, 0,
                                       GLsizei(texture->LevelByteSize(level)), texture->LevelData(face, level));
            }
            else
            {
                // contents come with the first upload; a DXT fallback needs decoding first
                glTexImage2D(this->FaceTarget(face), GLint(level), GLint(format.internalFormat), w, h, 0,
                             format.format, format.type, nullptr);
                if (texture->HasMemory())
                {
                    this->Upload(face, level);
                }
            }
        }
    }
}

GLTextureObject::~GLTextureObject()
{
    glDeleteTextures(1, &this->name);
}

GLenum GLTextureObject::FaceTarget(uint32_t face) const
{
    // Cube faces map to consecutive GL targets starting at POSITIVE_X, so face 2 becomes
    // GL_TEXTURE_CUBE_MAP_POSITIVE_Y.
    return this->target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : this->target;
}

void GLTextureObject::Upload(uint32_t face, uint32_t level)
{
    const uint8_t* data = this->texture->LevelData(face, level);
    if (!data)
    {
        return;
    }
    GLsizei w = GLsizei(this->texture->Width(level));
    GLsizei h = GLsizei(this->texture->Height(level));
    glActiveTexture(ScratchUnit);
    glBindTexture(this->target, this->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row length 0 clears any value set elsewhere, so each row is read as exactly w pixels.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (this->format.compressed)
    {
        glCompressedTexSubImage2D(this->FaceTarget(face), GLint(level), 0, 0, w, h, this->format.internalFormat,
                                  GLsizei(this->texture->LevelByteSize(level)), data);
        return;
    }
    // A compressed source format paired with an uncompressed GL format is the DXT fallback. The
    // decoder writes 4 bytes per pixel, so a 64x32 level needs 8192 bytes.
    if (IsCompressed(this->texture->GetFormat()))
    {
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
        // the fallback's GL format takes the decoder's RGBA bytes as they are
        d3dx::DecodeDxtSurface(this->texture->GetFormat(), data, int(w), int(h), pixels.data());
        glTexSubImage2D(this->FaceTarget(face), GLint(level), 0, 0, w, h, this->format.format, this->format.type,
                        pixels.data());
        return;
    }
    glTexSubImage2D(this->FaceTarget(face), GLint(level), 0, 0, w, h, this->format.format, this->format.type, data);
}

GLTexture::GLTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                     Format format, Pool pool, const GLFormat& glFormat, bool s3tc)
    : Texture(device, width, height, levels, usage, format, pool), object(this, glFormat, s3tc)
{
}

GLCubeTexture::GLCubeTexture(Device* device, uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format,
                             Pool pool, const GLFormat& glFormat, bool s3tc)
    : CubeTexture(device, edgeLength, levels, usage, format, pool), object(this, glFormat, s3tc)
{
}
}
}
