//------------------------------------------------------------------------------
//  GLDevice: framebuffers (the back buffer on the window or behind our own
//  framebuffer, the twin depth buffers, the bound targets' attachments).
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gldevice.h"

#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/glformat.h"
#include "platform/gfx/gl/glsurface.h"
#include "platform/gfx/gl/gltexture.h"

#include <cassert>

namespace platform
{
namespace gfx
{
// Recreates the back buffer and the automatic depth surface from the present parameters. It also
// resets the window bookkeeping, so WindowCanHold probes afresh whether the back buffer can live
// on the window.
void GLDevice::MakeSurfaces()
{
    this->backBuffer.reset();
    this->autoDepthStencil.reset();
    GLFormat glFormat;
    SurfaceDesc d;
    d.format = this->presentParams.backBufferFormat;
    // A back-buffer format GL cannot render to is replaced with X8R8G8B8. The change is written
    // back to the present parameters so later readers see the format actually used.
    if (!IsGLRenderable(d.format))
    {
        d.format = Format::X8R8G8B8;
        this->presentParams.backBufferFormat = d.format;
    }
    GetGLFormat(d.format, this->s3tc, &glFormat);
    d.usage = UsageRenderTarget;
    d.pool = Pool::Default;
    d.width = this->presentParams.backBufferWidth;
    d.height = this->presentParams.backBufferHeight;
    this->windowFormat = WindowFormat::Unknown;
    this->windowRefused = false;
    this->onWindow = this->WindowCanHold(d.format);
    // Both depth copies start current because nothing has been drawn into either yet.
    this->windowDepthCurrent = true;
    this->ownDepthCurrent = true;
    this->backBuffer.reset(new GLSurface(this, d, glFormat.internalFormat, false, this->onWindow));
    // The automatic depth surface is made only when its format maps to a GL format with depth.
    if (this->presentParams.enableAutoDepthStencil &&
        GetGLFormat(this->presentParams.autoDepthStencilFormat, this->s3tc, &glFormat) && glFormat.depth)
    {
        d.format = this->presentParams.autoDepthStencilFormat;
        d.usage = UsageDepthStencil;
        this->autoDepthStencil.reset(new GLSurface(this, d, glFormat.internalFormat, false));
    }
}

bool GLDevice::WindowCanHold(Format backBufferFormat)
{
    const PresentParams& pp = this->presentParams;
    if (!this->context->HasWindow() || pp.swapEffect == SwapEffect::Copy || this->windowRefused || this->windowLost)
    {
        // a copying swap keeps the back buffer: only our own one does
        return false;
    }
    int w = 0;
    int h = 0;
    this->context->DrawableSize(&w, &h);
    // The window serves as the back buffer only if its drawable has exactly the back buffer's
    // size.
    if (uint32_t(w) != pp.backBufferWidth || uint32_t(h) != pp.backBufferHeight)
    {
        return false;
    }
    if (this->windowFormat == WindowFormat::Unknown)
    {
        // The format probe runs once and its answer is cached until MakeSurfaces resets it.
        this->windowFormat = this->WindowFormatFits(backBufferFormat) ? WindowFormat::Fits : WindowFormat::Differs;
    }
    return this->windowFormat == WindowFormat::Fits;
}

bool GLDevice::WindowFormatFits(Format backBufferFormat) const
{
    const PresentParams& pp = this->presentParams;
    if (backBufferFormat != Format::X8R8G8B8 && backBufferFormat != Format::A8R8G8B8)
    {
        return false;
    }
    // The attachment queries describe the default framebuffer, so it is bound for the probe and
    // the prior binding is restored afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    auto bits = [](GLenum attachment, GLenum size) {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        GLint value = 0;
        if (type != GL_NONE)
        {
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &value);
        }
        return value;
    };
    // an X8 back buffer's alpha reads as one on a window without alpha, as
    // it does in Direct3D
    bool ok = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
              bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
              bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
              (backBufferFormat == Format::X8R8G8B8 || bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 8);
    if (ok && pp.enableAutoDepthStencil)
    {
        // the window's depth buffer is the automatic one's twin: same bits
        const Format ds = pp.autoDepthStencilFormat;
        // Only 24-bit depth formats can match the window, and the window's stencil bits must equal
        // the format's own: 8 for D24S8 and 0 for D24X8.
        ok = (ds == Format::D24S8 || ds == Format::D24X8) && bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
             bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == GLint(StencilBits(ds));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, this->windowBound ? 0 : this->framebuffer);
    return ok;
}

void GLDevice::EnterWindow()
{
    // Moves the back buffer from the own framebuffer onto the window. The window's depth copy is
    // then stale, while the own copy stays current.
    assert(!this->onWindow && "the back buffer enters the window once");
    // our framebuffer lets go of the renderbuffer before it goes
    glBindFramebuffer(GL_FRAMEBUFFER, this->framebuffer);
    for (uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        if (this->attached[i] == this->backBuffer.get())
        {
            this->Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, nullptr);
            this->attached[i] = nullptr;
        }
    }
    this->backBuffer->MoveOntoWindow();
    this->onWindow = true;
    this->windowDepthCurrent = false;
    this->ownDepthCurrent = true;
    this->state.targetsDirty = true;
}

void GLDevice::LeaveWindow()
{
    assert(this->onWindow && "only a back buffer on the window leaves it");
    const GLint w = GLint(this->backBuffer->Width());
    const GLint h = GLint(this->backBuffer->Height());
    // the depths go first, while the window's are still there to copy
    this->SyncDepth(false);
    // windowRefused stops WindowCanHold from putting the back buffer back on the window.
    this->windowRefused = true;
    this->backBuffer->MoveOffWindow();
    // what the frame drew so far comes along, turned so that row 0 is the top
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, this->drawFramebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              this->backBuffer->Renderbuffer());
    GLenum buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &buffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The destination rows are swapped (y from h down to 0), so the window's bottom-first rows
    // land with row 0 at the top.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    this->onWindow = false;
    this->BindDrawTarget(false);
    this->state.renderStatesDirty = true;
    this->state.targetsDirty = true;
}

// Copies the automatic depth and stencil contents between the window and its own renderbuffer.
// toWindow true copies the own renderbuffer onto the window; false copies the window into the own
// one. It does nothing when the target copy is already current.
void GLDevice::SyncDepth(bool toWindow)
{
    if (!this->onWindow || !this->autoDepthStencil || (toWindow ? this->windowDepthCurrent : this->ownDepthCurrent))
    {
        return;
    }
    const GLint w = GLint(this->autoDepthStencil->Width());
    const GLint h = GLint(this->autoDepthStencil->Height());
    const bool stencil = StencilBits(this->autoDepthStencil->GetFormat()) > 0;
    // the helper framebuffer holds the depth surface alone, so that no
    // smaller colour target cuts the copy
    const GLuint helper = toWindow ? this->readFramebuffer : this->drawFramebuffer;
    const GLenum helperTarget = toWindow ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER;
    glBindFramebuffer(helperTarget, helper);
    glFramebufferRenderbuffer(helperTarget, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(helperTarget, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(helperTarget, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, this->autoDepthStencil->Renderbuffer());
    if (toWindow)
    {
        glReadBuffer(GL_NONE);
    }
    else
    {
        glDrawBuffer(GL_NONE);
    }
    // The window, framebuffer 0, is the other side of the blit.
    glBindFramebuffer(toWindow ? GL_DRAW_FRAMEBUFFER : GL_READ_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The blit is limited by the scissor and by the depth and stencil write masks, so all three
    // are opened. Render states and the scissor are marked dirty at the end so the next draw
    // restores them.
    glStencilMask(0xFF);
    // the window's rows run bottom first
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_DEPTH_BUFFER_BIT | (stencil ? GL_STENCIL_BUFFER_BIT : 0),
                      GL_NEAREST);
    // The depth surface is detached again so the helper framebuffer does not keep it attached.
    glFramebufferRenderbuffer(helperTarget, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(helperTarget, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    (toWindow ? this->windowDepthCurrent : this->ownDepthCurrent) = true;
    if (!toWindow)
    {
        // A copy into the own renderbuffer brings in stencil values this code does not track.
        this->autoDepthStencil->SetKnownStencil(-1);
    }
    this->BindDrawTarget(this->windowBound);
    this->state.renderStatesDirty = true;
    this->state.scissorDirty = true;
}

void GLDevice::DepthUsed(bool reads, bool writes)
{
    // Only the automatic depth surface, while the back buffer is on the window, has two copies to
    // keep in step.
    if (!this->onWindow || this->state.depthStencil != this->autoDepthStencil.get() || !this->autoDepthStencil)
    {
        return;
    }
    if (reads)
    {
        // Before a read, the bound copy is updated from the other copy: the window's when the
        // window is bound, otherwise the own renderbuffer's.
        this->SyncDepth(this->windowBound);
    }
    if (writes)
    {
        // the other copy is out of date now
        (this->windowBound ? this->ownDepthCurrent : this->windowDepthCurrent) = false;
    }
}

// Returns the bound depth surface only when it is a plain renderbuffer in the own framebuffer. The
// window, texture levels and surfaces without a renderbuffer give null, so stencil tracking
// ignores them.
GLSurface* GLDevice::BoundDepthRenderbuffer() const
{
    Surface* ds = this->state.depthStencil;
    if (this->windowBound || !ds || ds->GetContainer())
    {
        return nullptr;
    }
    GLSurface* s = dynamic_cast<GLSurface*>(ds);
    return s && s->Renderbuffer() ? s : nullptr;
}

// The window can be bound directly only if render target 0 is the back buffer, no other target is
// set, and depth is absent or the automatic surface.
bool GLDevice::TargetsAreWindow() const
{
    for (uint32_t i = 1; i < MaxRenderTargets; ++i)
    {
        if (this->state.renderTargets[i])
        {
            return false;
        }
    }
    const Surface* ds = this->state.depthStencil;
    return this->state.renderTargets[0] == this->backBuffer.get() &&
           (ds == nullptr || ds == this->autoDepthStencil.get());
}

bool GLDevice::TargetsUseWindow() const
{
    for (uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        if (this->state.renderTargets[i] == this->backBuffer.get())
        {
            return true;
        }
    }
    return false;
}

void GLDevice::BindDrawTarget(bool window)
{
    glBindFramebuffer(GL_FRAMEBUFFER, window ? 0 : this->framebuffer);
    if (window != this->windowBound)
    {
        // The window's row 0 is its bottom row: the lower-left origin turns
        // the picture upright there (facing follows the clip origin, so the
        // winding stays).
        glClipControl(window ? GL_LOWER_LEFT : GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        this->windowBound = window;
        this->state.viewportDirty = true;
        this->state.scissorDirty = true;
    }
}

// On the window the y axis runs up. For example, with a back buffer 600 high, top 100 and height
// 50 give y = 450.
int32_t GLDevice::TargetY(int32_t top, int32_t height) const
{
    return this->windowBound ? int32_t(this->backBuffer->Height()) - top - height : top;
}

Surface* GLDevice::GetBackBuffer()
{
    return this->backBuffer.get();
}

// A null surface detaches the slot. A surface belonging to a texture attaches its face and mip
// level. Any other GLSurface attaches its renderbuffer.
void GLDevice::Attach(GLenum target, GLenum attachment, Surface* surface)
{
    if (!surface)
    {
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, 0);
        return;
    }
    if (BaseTexture* container = surface->GetContainer())
    {
        const GLTextureObject& t = dynamic_cast<GLTextureHolder*>(container)->GLObject();
        glFramebufferTexture2D(target, attachment, t.FaceTarget(surface->GetFace()), t.Name(),
                               GLint(surface->GetLevel()));
        return;
    }
    if (GLSurface* s = dynamic_cast<GLSurface*>(surface))
    {
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, s->Renderbuffer());
    }
}

void GLDevice::ApplyTargets()
{
    if (this->presentPending && this->TargetsUseWindow())
    {
        // A pending present must finish before the back buffer is drawn into again.
        this->FinishPresent();
    }
    // a window found gone leaves the back buffer off it
    if (this->onWindow && this->WindowStays())
    {
        if (this->TargetsAreWindow())
        {
            this->BindDrawTarget(true);
            this->state.targetsDirty = false;
            return;
        }
        if (this->TargetsUseWindow())
        {
            this->LeaveWindow();
        }
    }
    this->BindDrawTarget(false);
    this->drawnOffWindow = true;
    // attached[] caches what each colour slot holds, so only changed slots are re-attached. The
    // entry at index MaxRenderTargets holds the depth slot.
    GLenum buffers[MaxRenderTargets];
    for (uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        Surface* s = this->state.renderTargets[i];
        if (this->attached[i] != s)
        {
            this->Attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, s);
            this->attached[i] = s;
        }
        buffers[i] = s ? GLenum(GL_COLOR_ATTACHMENT0 + i) : GLenum(GL_NONE);
    }
    glDrawBuffers(GLsizei(MaxRenderTargets), buffers);
    Surface* ds = this->state.depthStencil;
    if (this->attached[MaxRenderTargets] != ds)
    {
        // Detaching the combined depth-stencil point clears both the depth and the stencil
        // attachments. A surface without stencil bits then attaches to depth alone.
        this->Attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, nullptr);
        if (ds)
        {
            this->Attach(GL_FRAMEBUFFER, StencilBits(ds->GetFormat()) > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                         ds);
        }
        this->attached[MaxRenderTargets] = ds;
    }
    this->state.targetsDirty = false;
}
}
}
