#ifndef PLATFORM_GFX_GL_GLBUFFER_H
#define PLATFORM_GFX_GL_GLBUFFER_H
//------------------------------------------------------------------------------
//  Vertex and index buffers of the GL device: the memory copy of Buffer
//  plus a GL buffer object that Unlock updates.
//------------------------------------------------------------------------------
#include "platform/gfx/buffer.h"
#include "platform/gfx/gl/glinc.h"

namespace platform
{
namespace gfx
{
class GLVertexBuffer : public VertexBuffer
{
public:
    GLVertexBuffer(Device* device, uint32_t byteSize, uint32_t usage, Pool pool);
    ~GLVertexBuffer() override;
    GLuint Name() const { return this->name; }

protected:
    void OnUnlock(uint32_t offset, uint32_t size, bool discard) override;

private:
    GLuint name = 0;
};

class GLIndexBuffer : public IndexBuffer
{
public:
    GLIndexBuffer(Device* device, uint32_t byteSize, uint32_t usage, Format format, Pool pool);
    ~GLIndexBuffer() override;
    GLuint Name() const { return this->name; }

protected:
    void OnUnlock(uint32_t offset, uint32_t size, bool discard) override;

private:
    GLuint name = 0;
};
}
}
#endif
