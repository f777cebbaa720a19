/*
 * Mirrors the memory copy that VertexBuffer and IndexBuffer keep into a GL buffer object. The
 * constructor uploads that copy whole, the destructor deletes the object, and OnUnlock pushes the
 * unlocked range. Both classes share the same two helpers.
 */
#include "platform/gfx/gl/glbuffer.h"

namespace platform
{
namespace gfx
{
namespace
{
// Buffers go through GL_COPY_WRITE_BUFFER so that updating one never
// disturbs the array or element bindings of the vertex arrays.
GLuint MakeBuffer(const uint8_t* data, uint32_t size, uint32_t usage)
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, size, data, (usage & UsageDynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    return name;
}

void Update(GLuint name, const uint8_t* memory, uint32_t total, uint32_t offset, uint32_t size, bool discard,
            uint32_t usage)
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    // A discard, or a range that covers every byte (offset 0, size equal to total), replaces the
    // whole store from the copy. For example, offset 0 and size 256 of a 256-byte buffer takes
    // this branch.
    if (discard || (offset == 0 && size == total))
    {
        // a fresh store keeps the driver from waiting for draws still using the old one
        glBufferData(GL_COPY_WRITE_BUFFER, total, memory,
                     (usage & UsageDynamic) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    }
    else
    {
        // The memory pointer is the copy's byte 0, so the source is shifted by offset to match the
        // destination. For example, offset 64 and size 32 writes bytes 64 to 95.
        glBufferSubData(GL_COPY_WRITE_BUFFER, offset, size, memory + offset);
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}
}

GLVertexBuffer::GLVertexBuffer(Device* device, uint32_t byteSize, uint32_t usage, Pool pool)
    : VertexBuffer(device, byteSize, usage, pool)
{
    this->name = MakeBuffer(this->Data(), byteSize, usage);
}

GLVertexBuffer::~GLVertexBuffer()
{
    glDeleteBuffers(1, &this->name);
}

void GLVertexBuffer::OnUnlock(uint32_t offset, uint32_t size, bool discard)
{
    // Passes the whole copy and its byte size so that Update can choose between a full store and a
    // sub-range.
    Update(this->name, this->Data(), this->GetByteSize(), offset, size, discard, this->GetUsage());
}

GLIndexBuffer::GLIndexBuffer(Device* device, uint32_t byteSize, uint32_t usage, Format format, Pool pool)
    : IndexBuffer(device, byteSize, usage, format, pool)
{
    this->name = MakeBuffer(this->Data(), byteSize, usage);
}

GLIndexBuffer::~GLIndexBuffer()
{
    glDeleteBuffers(1, &this->name);
}

void GLIndexBuffer::OnUnlock(uint32_t offset, uint32_t size, bool discard)
{
    Update(this->name, this->Data(), this->GetByteSize(), offset, size, discard, this->GetUsage());
}
}
}
