//------------------------------------------------------------------------------
//  GLDevice: objects (buffers, textures, surfaces, queries and programs, and
//  their calls back) and the blits and read-backs between surfaces.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gldevice.h"

#include "platform/gfx/gl/glbuffer.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/glformat.h"
#include "platform/gfx/gl/glprogram.h"
#include "platform/gfx/gl/glquery.h"
#include "platform/gfx/gl/glsurface.h"
#include "platform/gfx/gl/gltexture.h"

#include <algorithm>
#include <cassert>

namespace platform
{
namespace gfx
{
namespace
{
/// The GL form of a format the device's format check let through.
GLFormat CheckedFormat(Format f, bool s3tc)
{
    // Default-constructed, so a format GL does not hold still yields zeroed fields and the
    // identity swizzle when asserts are compiled out.
    GLFormat glFormat;
    const bool known = GetGLFormat(f, s3tc, &glFormat);
    assert(known && "the device's format check lets only formats GL holds through");
    (void)known;
    return glFormat;
}

/// Alpha bits of X formats read back as opaque.
void FillUnusedAlpha(Format f, uint8_t* data, size_t size)
{
    // Runs after a read-back, whose pixels carry whatever GL stored in the unused bits. X8R8G8B8
    // keeps alpha in byte 3 of each 4-byte pixel. The 16-bit X formats keep their top bits in the
    // second byte of each pixel, so only those bits are set and the colour bits stay. Other
    // formats pass through unchanged.
    if (f == Format::X8R8G8B8)
    {
        for (size_t i = 3; i < size; i += 4)
        {
            data[i] = 0xff;
        }
    }
    else if (f == Format::X1R5G5B5)
    {
        for (size_t i = 1; i < size; i += 2)
        {
            data[i] |= 0x80;
        }
    }
    else if (f == Format::X4R4G4B4)
    {
        for (size_t i = 1; i < size; i += 2)
        {
            data[i] |= 0xf0;
        }
    }
}
}

std::unique_ptr<VertexBuffer> GLDevice::NewVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool)
{
    // The object's constructor issues GL calls, which go to whichever context is current, so the
    // device's context is made current first. Each New* method below makes it current before
    // constructing.
    this->context->MakeCurrent();
    return std::unique_ptr<VertexBuffer>(new GLVertexBuffer(this, byteSize, usage, pool));
}

std::unique_ptr<IndexBuffer> GLDevice::NewIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool)
{
    this->context->MakeCurrent();
    return std::unique_ptr<IndexBuffer>(new GLIndexBuffer(this, byteSize, usage, format, pool));
}

std::unique_ptr<Texture> GLDevice::NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                              Format format, Pool pool)
{
    // The format is looked up before the context switch. The device's format check is expected to
    // have refused anything GetGLFormat does not know.
    const GLFormat glFormat = CheckedFormat(format, this->s3tc);
    this->context->MakeCurrent();
    return std::unique_ptr<Texture>(
        new GLTexture(this, width, height, levels, usage, format, pool, glFormat, this->s3tc));
}

std::unique_ptr<CubeTexture> GLDevice::NewCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,
                                                      Format format, Pool pool)
{
    const GLFormat glFormat = CheckedFormat(format, this->s3tc);
    this->context->MakeCurrent();
    return std::unique_ptr<CubeTexture>(
        new GLCubeTexture(this, edgeLength, levels, usage, format, pool, glFormat, this->s3tc));
}

std::unique_ptr<Surface> GLDevice::NewDepthStencilSurface(const SurfaceDesc& desc)
{
    const GLFormat glFormat = CheckedFormat(desc.format, this->s3tc);
    assert(glFormat.depth && "the device's format check lets only depth formats through");
    this->context->MakeCurrent();
    return std::unique_ptr<Surface>(new GLSurface(this, desc, glFormat.internalFormat, true));
}

Result GLDevice::NewQuery(QueryType, std::unique_ptr<Query>* out)
{
    // A null `out` still returns Ok, and no query is made.
    if (out)
    {
        this->context->MakeCurrent();
        out->reset(new GLQuery(this));
    }
    return Result::Ok;
}

Result GLDevice::BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                              std::unique_ptr<Program>* out, std::string* log)
{
    this->context->MakeCurrent();
    // Attribute slots at or above the device's reported maximum are not bound at link time.
    std::unique_ptr<GLProgram> p =
        GLProgram::Build(this, vertexSource, fragmentSource, int(this->caps.maxVertexAttributes), log);
    // On failure `out` is left as it was, and any compiler text is in `log`.
    if (!p)
    {
        return Result::Fail;
    }
    *out = std::move(p);
    return Result::Ok;
}

// The back buffer of a window binds framebuffer 0 with its GL_BACK buffer and reports success
// without a completeness check. Any other surface is attached as colour 0 of the device's scratch
// framebuffer `fb` and succeeds only when GL reports it complete.
bool GLDevice::BindForBlit(GLenum target, GLuint fb, Surface* surface)
{
    if (this->onWindow && surface == this->backBuffer.get())
    {
        glBindFramebuffer(target, 0);
        if (target == GL_READ_FRAMEBUFFER)
        {
            glReadBuffer(GL_BACK);
        }
        else
        {
            glDrawBuffer(GL_BACK);
        }
        return true;
    }
    glBindFramebuffer(target, fb);
    this->Attach(target, GL_COLOR_ATTACHMENT0, surface);
    if (target == GL_READ_FRAMEBUFFER)
    {
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    }
    else
    {
        GLenum buffer = GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &buffer);
    }
    return glCheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
}

Result GLDevice::ReadRenderTarget(Surface* renderTarget, Surface* destination)
{
    GLFormat glFormat;
    if (!GetGLFormat(renderTarget->GetFormat(), this->s3tc, &glFormat))
    {
        return Result::InvalidCall;
    }
    this->context->MakeCurrent();
    if (this->onWindow && renderTarget == this->backBuffer.get())
    {
        // a window found gone leaves the back buffer off it
        this->WindowStays();
    }
    Result r = Result::Ok;
    if (this->BindForBlit(GL_READ_FRAMEBUFFER, this->readFramebuffer, renderTarget))
    {
        // Alignment 1 packs rows with no padding, so a 3-pixel row of a 2-byte format takes 6
        // bytes rather than 8. Row length 0 makes each row exactly the read width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, GLsizei(renderTarget->Width()), GLsizei(renderTarget->Height()), glFormat.format,
                     glFormat.type, destination->MemoryData());
        if (this->onWindow && renderTarget == this->backBuffer.get())
        {
            // the window's rows come bottom first
            const size_t rows = renderTarget->Height();
            // The row size is derived from the destination's size, so the destination must hold
            // exactly Height rows. With 4 rows the loop swaps 0 with 3 and 1 with 2. With 5 rows
            // it swaps 0 with 4 and 1 with 3, and the middle row 2 stays.
            const size_t rowBytes = destination->MemorySize() / rows;
            uint8_t* data = destination->MemoryData();
            for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
            {
                std::swap_ranges(data + top * rowBytes, data + (top + 1) * rowBytes, data + bottom * rowBytes);
            }
        }
        // The X-format fix follows the destination's format, not the render target's.
        FillUnusedAlpha(destination->GetFormat(), destination->MemoryData(), destination->MemorySize());
    }
    else
    {
        r = Result::Fail;
    }
    // The blit bindings replaced the device's draw framebuffer, so it is rebound and the target
    // state is marked dirty for the next draw. Both steps run after a failed bind as well.
    this->BindDrawTarget(false);
    this->state.targetsDirty = true;
    return r;
}

Result GLDevice::BlitRect(Surface* source, const Rect& s, Surface* dest, const Rect& d, TextureFilter filter)
{
    // With the device lost, the blit is skipped and still reported as Ok.
    if (this->lost)
    {
        return Result::Ok;
    }
    this->context->MakeCurrent();
    if (dest == this->backBuffer.get())
    {
        // a presented frame reaches the window before the next one is drawn there
        this->FinishPresent();
    }
    if (this->onWindow && (source == this->backBuffer.get() || dest == this->backBuffer.get()))
    {
        // a window found gone leaves the back buffer off it
        this->WindowStays();
    }
    Result r = Result::Ok;
    if (this->BindForBlit(GL_READ_FRAMEBUFFER, this->readFramebuffer, source) &&
        this->BindForBlit(GL_DRAW_FRAMEBUFFER, this->drawFramebuffer, dest))
    {
        // glBlitFramebuffer honours the scissor test and the colour write mask, so both are opened
        // up for a full copy. Setting renderStatesDirty below has them reapplied later.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // rectangles on the window count their rows from its bottom
        const GLint h = GLint(this->backBuffer->Height());
        const bool sourceOnWindow = this->onWindow && source == this->backBuffer.get();
        const bool destOnWindow = this->onWindow && dest == this->backBuffer.get();
        // On a 600-row window, a rectangle from top 10 to bottom 110 is passed as y 590 to 490. A
        // surface off the window keeps its rows as given.
        glBlitFramebuffer(s.left, sourceOnWindow ? h - s.top : s.top, s.right, sourceOnWindow ? h - s.bottom : s.bottom,
                          d.left, destOnWindow ? h - d.top : d.top, d.right, destOnWindow ? h - d.bottom : d.bottom,
                          GL_COLOR_BUFFER_BIT,
                          filter == TextureFilter::Point || filter == TextureFilter::None ? GL_NEAREST : GL_LINEAR);
    }
    else
    {
        r = Result::Fail;
    }
    this->BindDrawTarget(false);
    this->state.targetsDirty = true;
    this->state.renderStatesDirty = true;
    return r;
}

void GLDevice::UseProgram(GLuint name)
{
    // glUseProgram is skipped when the name is already bound, so the cache must match GL. Program
    // binds go through here and deletions through ProgramDeleted.
    if (this->boundProgram != name)
    {
        glUseProgram(name);
        this->boundProgram = name;
    }
}

void GLDevice::ProgramDeleted(GLuint name)
{
    // GL may give a deleted program's name to a new program. A stale cache entry would then skip
    // binding that new program.
    if (this->boundProgram == name)
    {
        glUseProgram(0);
        this->boundProgram = 0;
    }
}

void GLDevice::QueryBegun(GLQuery* query)
{
    // GL runs one GL_SAMPLES_PASSED query at a time, so starting another ends the running one on
    // GL and tells that query it was ended for it. Beginning the same query again leaves it in
    // place.
    if (this->activeQuery && this->activeQuery != query)
    {
        glEndQuery(GL_SAMPLES_PASSED);
        this->activeQuery->EndedByDevice();
    }
    this->activeQuery = query;
}

void GLDevice::QueryEnded(GLQuery* query)
{
    // Only the active query clears the slot. Ending a query the device already ended leaves the
    // newer one recorded.
    if (this->activeQuery == query)
    {
        this->activeQuery = nullptr;
    }
}
}
}
