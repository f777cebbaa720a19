#ifndef PLATFORM_GFX_GL_GLTEXTURE_H
#define PLATFORM_GFX_GL_GLTEXTURE_H
//------------------------------------------------------------------------------
//  Textures of the GL device: a GL texture beside the memory copy, every
//  level allocated up front and the level range fixed, so a texture with
//  fewer levels than a full chain still samples. DXT levels upload
//  compressed, or decoded on the CPU when the driver has no S3TC.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/glformat.h"
#include "platform/gfx/gl/glinc.h"
#include "platform/gfx/texture.h"

namespace platform
{
namespace gfx
{
/// The GL side shared by 2D and cube textures.
class GLTextureObject
{
public:
    GLTextureObject(BaseTexture* texture, const GLFormat& format, bool s3tc);
    ~GLTextureObject();
    GLTextureObject(const GLTextureObject&) = delete;
    GLTextureObject& operator=(const GLTextureObject&) = delete;

    GLuint Name() const { return this->name; }
    GLenum Target() const { return this->target; }
    /// GL target of one face (the 2D target for 2D textures).
    GLenum FaceTarget(uint32_t face) const;
    /// Uploads a face's level from the texture's memory copy.
    void Upload(uint32_t face, uint32_t level);

private:
    BaseTexture* texture;
    GLFormat format;
    GLenum target;
    GLuint name = 0;
};

/// Implemented by the GL textures, so a level surface finds its GL texture.
class GLTextureHolder
{
public:
    virtual ~GLTextureHolder() = default;
    virtual const GLTextureObject& GLObject() const = 0;
};

class GLTexture : public Texture, public GLTextureHolder
{
public:
    GLTexture(Device* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
              Pool pool, const GLFormat& glFormat, bool s3tc);
    const GLTextureObject& GLObject() const override { return this->object; }

protected:
    void OnLevelChanged(uint32_t face, uint32_t level) override { this->object.Upload(face, level); }

private:
    GLTextureObject object;
};

class GLCubeTexture : public CubeTexture, public GLTextureHolder
{
public:
    GLCubeTexture(Device* device, uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                  const GLFormat& glFormat, bool s3tc);
    const GLTextureObject& GLObject() const override { return this->object; }

protected:
    void OnLevelChanged(uint32_t face, uint32_t level) override { this->object.Upload(face, level); }

private:
    GLTextureObject object;
};
}
}
#endif
