#include "platform/gfx/gl/gldevice.h"

#include "platform/gfx/gl/glbuffer.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/glformat.h"
#include "platform/gfx/gl/glprogram.h"
#include "platform/gfx/gl/glquery.h"
#include "platform/gfx/gl/glsurface.h"
#include "platform/gfx/gl/gltexture.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
// With the upper-left clip origin, triangles that run clockwise on screen
// wind this way in GL: they are Direct3D's front faces.
const GLenum FrontFace = GL_CW;

const uint32_t DeviceBlockSize = 8 * 4 * sizeof(float);

GLenum PrimitiveMode(PrimitiveType t)
{
    switch (t)
    {
    case PrimitiveType::PointList: return GL_POINTS;
    case PrimitiveType::LineList: return GL_LINES;
    case PrimitiveType::LineStrip: return GL_LINE_STRIP;
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

GLenum CompareFunc(uint32_t cmp)
{
    switch (cmp)
    {
    case CmpNever: return GL_NEVER;
    case CmpLess: return GL_LESS;
    case CmpEqual: return GL_EQUAL;
    case CmpLessEqual: return GL_LEQUAL;
    case CmpGreater: return GL_GREATER;
    case CmpNotEqual: return GL_NOTEQUAL;
    case CmpGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

GLenum BlendFactor(uint32_t b)
{
    switch (b)
    {
    case BlendZero: return GL_ZERO;
    case BlendOne: return GL_ONE;
    case BlendSrcColor: return GL_SRC_COLOR;
    case BlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha: return GL_SRC_ALPHA;
    case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha: return GL_DST_ALPHA;
    case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColor: return GL_DST_COLOR;
    case BlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendSrcAlphaSat: return GL_SRC_ALPHA_SATURATE;
    case BlendBlendFactor: return GL_CONSTANT_COLOR;
    case BlendInvBlendFactor: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

/// Source and destination factors, with the two "both" factors that set
/// the pair at once.
void BlendPair(uint32_t src, uint32_t dst, GLenum* glSrc, GLenum* glDst)
{
    if (src == BlendBothSrcAlpha)
    {
        *glSrc = GL_SRC_ALPHA;
        *glDst = GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
    if (src == BlendBothInvSrcAlpha)
    {
        *glSrc = GL_ONE_MINUS_SRC_ALPHA;
        *glDst = GL_SRC_ALPHA;
        return;
    }
    *glSrc = BlendFactor(src);
    *glDst = BlendFactor(dst);
}

GLenum BlendEquation(uint32_t op)
{
    switch (op)
    {
    case BlendOpSubtract: return GL_FUNC_SUBTRACT;
    case BlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOpMin: return GL_MIN;
    case BlendOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum StencilOperation(uint32_t op)
{
    switch (op)
    {
    case StencilOpZero: return GL_ZERO;
    case StencilOpReplace: return GL_REPLACE;
    case StencilOpIncrSat: return GL_INCR;
    case StencilOpDecrSat: return GL_DECR;
    case StencilOpInvert: return GL_INVERT;
    case StencilOpIncr: return GL_INCR_WRAP;
    case StencilOpDecr: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum AddressMode(uint32_t a)
{
    switch (a)
    {
    case AddressMirror: return GL_MIRRORED_REPEAT;
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    case AddressBorder: return GL_CLAMP_TO_BORDER;
    case AddressMirrorOnce: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
    }
}

struct AttribFormat
{
    GLint size;
    GLenum type;
    GLboolean normalized;
};

AttribFormat AttribFormatOf(DeclType t)
{
    switch (t)
    {
    case DeclType::Float1: return {1, GL_FLOAT, GL_FALSE};
    case DeclType::Float2: return {2, GL_FLOAT, GL_FALSE};
    case DeclType::Float3: return {3, GL_FLOAT, GL_FALSE};
    case DeclType::Float4: return {4, GL_FLOAT, GL_FALSE};
    case DeclType::Color: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::UByte4: return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case DeclType::Short2: return {2, GL_SHORT, GL_FALSE};
    case DeclType::Short4: return {4, GL_SHORT, GL_FALSE};
    case DeclType::UByte4N: return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case DeclType::Short2N: return {2, GL_SHORT, GL_TRUE};
    case DeclType::Short4N: return {4, GL_SHORT, GL_TRUE};
    case DeclType::Float16x2: return {2, GL_HALF_FLOAT, GL_FALSE};
    case DeclType::Float16x4: return {4, GL_HALF_FLOAT, GL_FALSE};
    default: return {0, GL_FLOAT, GL_FALSE};
    }
}

/// Alpha bits of X formats read back as opaque.
void FillUnusedAlpha(Format f, uint8_t* data, size_t size)
{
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

GLDevice::GLDevice(std::unique_ptr<GLContext> context, const Caps& caps, const PresentParams& params,
                   uint32_t behaviourFlags, bool s3tc)
    : Device(caps, params, behaviourFlags), context(std::move(context)), s3tc(s3tc)
{
    this->context->MakeCurrent();
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(FrontFace);
    glGenFramebuffers(1, &this->framebuffer);
    glGenFramebuffers(1, &this->readFramebuffer);
    glGenFramebuffers(1, &this->drawFramebuffer);
    glGenBuffers(1, &this->deviceBlock);
    glBindBuffer(GL_UNIFORM_BUFFER, this->deviceBlock);
    glBufferData(GL_UNIFORM_BUFFER, DeviceBlockSize, nullptr, GL_DYNAMIC_DRAW);
    glGenBuffers(1, &this->lightBlock);
    glBindBuffer(GL_UNIFORM_BUFFER, this->lightBlock);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(LightBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, DeviceBlockBinding, this->deviceBlock);
    glBindBufferBase(GL_UNIFORM_BUFFER, LightBlockBinding, this->lightBlock);
    glGenBuffers(1, &this->upVertexBuffer);
    glGenBuffers(1, &this->upIndexBuffer);
    glGenSamplers(GLsizei(MaxSamplers), this->samplers);
    for (uint32_t i = 0; i < MaxSamplers; ++i)
    {
        glBindSampler(i, this->samplers[i]);
    }
    glGenVertexArrays(1, &this->emptyVertexArray);
    glBindFramebuffer(GL_FRAMEBUFFER, this->framebuffer);
    this->MakeSurfaces();
    this->ResetState(this->backBuffer.get(), this->autoDepthStencil.get());
    this->context->SetSwapInterval(params.presentationInterval == PresentInterval::Immediate ? 0 : 1);

    // the first frame is black
    this->ApplyTargets();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (this->autoDepthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

GLDevice::~GLDevice()
{
    this->context->MakeCurrent();
    this->backBuffer.reset();
    this->autoDepthStencil.reset();
    for (auto& entry : this->vertexArrays)
    {
        glDeleteVertexArrays(1, &entry.second.name);
    }
    glDeleteVertexArrays(1, &this->emptyVertexArray);
    glDeleteSamplers(GLsizei(MaxSamplers), this->samplers);
    glDeleteBuffers(1, &this->upVertexBuffer);
    glDeleteBuffers(1, &this->upIndexBuffer);
    glDeleteBuffers(1, &this->deviceBlock);
    glDeleteBuffers(1, &this->lightBlock);
    glDeleteFramebuffers(1, &this->framebuffer);
    glDeleteFramebuffers(1, &this->readFramebuffer);
    glDeleteFramebuffers(1, &this->drawFramebuffer);
    if (this->cursor)
    {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(this->cursor));
    }
    glFinish();
}

void GLDevice::MakeSurfaces()
{
    this->backBuffer.reset();
    this->autoDepthStencil.reset();
    GLFormat glFormat;
    SurfaceDesc d;
    d.format = this->presentParams.backBufferFormat;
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
    this->windowDepthCurrent = true;
    this->ownDepthCurrent = true;
    this->backBuffer.reset(new GLSurface(this, d, glFormat.internalFormat, false, this->onWindow));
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
    if (!this->context->HasWindow() || pp.swapEffect == SwapEffect::Copy || this->windowRefused)
    {
        // a copying swap keeps the back buffer: only our own one does
        return false;
    }
    int w = 0;
    int h = 0;
    this->context->DrawableSize(&w, &h);
    if (uint32_t(w) != pp.backBufferWidth || uint32_t(h) != pp.backBufferHeight)
    {
        return false;
    }
    if (this->windowFormat == WindowFormat::Unknown)
    {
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
        ok = (ds == Format::D24S8 || ds == Format::D24X8) && bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24 &&
             bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) == GLint(StencilBits(ds));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, this->windowBound ? 0 : this->framebuffer);
    return ok;
}

void GLDevice::EnterWindow()
{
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
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    this->onWindow = false;
    this->BindDrawTarget(false);
    this->state.renderStatesDirty = true;
    this->state.targetsDirty = true;
}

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
    glBindFramebuffer(toWindow ? GL_DRAW_FRAMEBUFFER : GL_READ_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // the window's rows run bottom first
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_DEPTH_BUFFER_BIT | (stencil ? GL_STENCIL_BUFFER_BIT : 0),
                      GL_NEAREST);
    glFramebufferRenderbuffer(helperTarget, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(helperTarget, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    (toWindow ? this->windowDepthCurrent : this->ownDepthCurrent) = true;
    this->BindDrawTarget(this->windowBound);
    this->state.renderStatesDirty = true;
    this->state.scissorDirty = true;
}

void GLDevice::DepthUsed(bool reads, bool writes)
{
    if (!this->onWindow || this->state.depthStencil != this->autoDepthStencil.get() || !this->autoDepthStencil)
    {
        return;
    }
    if (reads)
    {
        this->SyncDepth(this->windowBound);
    }
    if (writes)
    {
        // the other copy is out of date now
        (this->windowBound ? this->ownDepthCurrent : this->windowDepthCurrent) = false;
    }
}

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

int32_t GLDevice::TargetY(int32_t top, int32_t height) const
{
    return this->windowBound ? int32_t(this->backBuffer->Height()) - top - height : top;
}

void GLDevice::SimulateLoss(uint32_t lostChecks)
{
    this->lost = true;
    this->lostChecksLeft = lostChecks;
}

void GLDevice::InvalidateGLState()
{
    this->context->MakeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, this->framebuffer);
    glBindVertexArray(this->emptyVertexArray);
    for (uint32_t i = 0; i < MaxSamplers; ++i)
    {
        glBindSampler(i, this->samplers[i]);
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, DeviceBlockBinding, this->deviceBlock);
    glBindBufferBase(GL_UNIFORM_BUFFER, LightBlockBinding, this->lightBlock);
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glFrontFace(FrontFace);
    this->windowBound = false;
    this->boundVertexArray = nullptr;
    this->boundProgram = ~0u;
    for (auto& entry : this->vertexArrays)
    {
        entry.second.specified = false;
        entry.second.elements = ~0u;
    }
    this->state.renderStatesDirty = true;
    this->state.samplersDirty = 0xFFFF;
    this->state.streamsDirty = true;
    this->state.targetsDirty = true;
    this->state.viewportDirty = true;
    this->state.scissorDirty = true;
    this->state.clipPlanesDirty = true;
    this->state.lightsDirty = true;
}

Result GLDevice::TestCooperativeLevel()
{
    if (!this->lost)
    {
        return Result::Ok;
    }
    if (this->lostChecksLeft > 0)
    {
        --this->lostChecksLeft;
        return Result::DeviceLost;
    }
    return Result::DeviceNotReset;
}

Result GLDevice::Reset(const PresentParams& params)
{
    if (this->lost && this->lostChecksLeft > 0)
    {
        return Result::DeviceLost;
    }
    if (this->NumDefaultPoolResources() > 0 || params.backBufferWidth == 0 || params.backBufferHeight == 0)
    {
        return Result::InvalidCall;
    }
    this->context->MakeCurrent();
    this->presentParams = params;
    this->MakeSurfaces();
    this->ResetState(this->backBuffer.get(), this->autoDepthStencil.get());
    this->context->SetSwapInterval(params.presentationInterval == PresentInterval::Immediate ? 0 : 1);
    this->lost = false;
    this->ApplyTargets();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return Result::Ok;
}

Result GLDevice::PresentImmediate()
{
    // the swap interval belongs to the window: off for this one swap only
    const bool waits = this->presentParams.presentationInterval != PresentInterval::Immediate;
    if (waits)
    {
        this->context->SetSwapInterval(0);
    }
    const Result result = this->Present();
    if (waits)
    {
        this->context->SetSwapInterval(1);
    }
    return result;
}

Result GLDevice::Present()
{
    if (this->state.inScene)
    {
        return Result::InvalidCall;
    }
    if (this->lost)
    {
        return Result::DeviceLost;
    }
    if (!this->context->HasWindow())
    {
        glFlush();
        return Result::Ok;
    }
    if (this->onWindow)
    {
        this->context->Swap();
        if (!this->WindowCanHold(this->presentParams.backBufferFormat))
        {
            // the window was resized: later frames scale into it; the
            // discarded frame needs no copy
            this->SyncDepth(false);
            this->backBuffer->MoveOffWindow();
            this->onWindow = false;
            this->BindDrawTarget(false);
            this->state.targetsDirty = true;
        }
        return Result::Ok;
    }
    int w = 0;
    int h = 0;
    this->context->DrawableSize(&w, &h);
    this->BindForBlit(GL_READ_FRAMEBUFFER, this->readFramebuffer, this->backBuffer.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    GLint bw = GLint(this->backBuffer->Width());
    GLint bh = GLint(this->backBuffer->Height());
    // the window's row 0 is its bottom row
    glBlitFramebuffer(0, 0, bw, bh, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                      (bw == w && bh == h) ? GL_NEAREST : GL_LINEAR);
    this->context->Swap();
    this->BindDrawTarget(false);
    this->state.renderStatesDirty = true;
    // the window may have taken the back buffer's size by now (a window is
    // often sized after the device is made): the discarded frame needs no
    // copy
    if (this->WindowCanHold(this->presentParams.backBufferFormat))
    {
        this->EnterWindow();
    }
    return Result::Ok;
}

Result GLDevice::SetGammaRamp(const GammaRamp& ramp, bool calibrate)
{
    if (this->context->HasWindow())
    {
        // refused by drivers without gamma; the ramp is still kept
        SDL_SetWindowGammaRamp(static_cast<SDL_Window*>(this->context->Window()), ramp.red, ramp.green, ramp.blue);
    }
    return Device::SetGammaRamp(ramp, calibrate);
}

Result GLDevice::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, Surface* image)
{
    Result r = Device::SetCursorProperties(hotSpotX, hotSpotY, image);
    if (Failed(r) || !this->context->HasWindow())
    {
        return r;
    }
    // a video driver without cursors (offscreen) keeps the recorded image only
    SDL_Surface* pixels = SDL_CreateRGBSurfaceFrom(image->MemoryData(), int(image->Width()), int(image->Height()),
                                                   32, int(image->Pitch()), 0x00FF0000u, 0x0000FF00u, 0x000000FFu,
                                                   0xFF000000u);
    SDL_Cursor* c = pixels ? SDL_CreateColorCursor(pixels, int(hotSpotX), int(hotSpotY)) : nullptr;
    if (pixels)
    {
        SDL_FreeSurface(pixels);
    }
    if (c)
    {
        SDL_SetCursor(c);
        if (this->cursor)
        {
            SDL_FreeCursor(static_cast<SDL_Cursor*>(this->cursor));
        }
        this->cursor = c;
    }
    return Result::Ok;
}

void GLDevice::SetCursorPosition(int x, int y)
{
    Device::SetCursorPosition(x, y);
}

bool GLDevice::ShowCursor(bool show)
{
    if (this->context->HasWindow())
    {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
    return Device::ShowCursor(show);
}

std::unique_ptr<VertexBuffer> GLDevice::NewVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool)
{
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
    GLFormat glFormat;
    bool known = GetGLFormat(format, this->s3tc, &glFormat);
    assert(known && "the device's format check lets only formats GL holds through");
    (void)known;
    this->context->MakeCurrent();
    return std::unique_ptr<Texture>(
        new GLTexture(this, width, height, levels, usage, format, pool, glFormat, this->s3tc));
}

std::unique_ptr<CubeTexture> GLDevice::NewCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,
                                                      Format format, Pool pool)
{
    GLFormat glFormat;
    bool known = GetGLFormat(format, this->s3tc, &glFormat);
    assert(known && "the device's format check lets only formats GL holds through");
    (void)known;
    this->context->MakeCurrent();
    return std::unique_ptr<CubeTexture>(
        new GLCubeTexture(this, edgeLength, levels, usage, format, pool, glFormat, this->s3tc));
}

std::unique_ptr<Surface> GLDevice::NewDepthStencilSurface(const SurfaceDesc& desc)
{
    GLFormat glFormat;
    bool known = GetGLFormat(desc.format, this->s3tc, &glFormat);
    assert(known && glFormat.depth && "the device's format check lets only depth formats through");
    (void)known;
    this->context->MakeCurrent();
    return std::unique_ptr<Surface>(new GLSurface(this, desc, glFormat.internalFormat, true));
}

Result GLDevice::NewQuery(QueryType, std::unique_ptr<Query>* out)
{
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
    std::unique_ptr<GLProgram> p =
        GLProgram::Build(this, vertexSource, fragmentSource, int(this->caps.maxVertexAttributes), log);
    if (!p)
    {
        return Result::Fail;
    }
    *out = std::move(p);
    return Result::Ok;
}

Surface* GLDevice::GetBackBuffer()
{
    return this->backBuffer.get();
}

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
    Result r = Result::Ok;
    if (this->BindForBlit(GL_READ_FRAMEBUFFER, this->readFramebuffer, renderTarget))
    {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glReadPixels(0, 0, GLsizei(renderTarget->Width()), GLsizei(renderTarget->Height()), glFormat.format,
                     glFormat.type, destination->MemoryData());
        if (this->onWindow && renderTarget == this->backBuffer.get())
        {
            // the window's rows come bottom first
            const size_t rows = renderTarget->Height();
            const size_t rowBytes = destination->MemorySize() / rows;
            uint8_t* data = destination->MemoryData();
            for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
            {
                std::swap_ranges(data + top * rowBytes, data + (top + 1) * rowBytes, data + bottom * rowBytes);
            }
        }
        FillUnusedAlpha(destination->GetFormat(), destination->MemoryData(), destination->MemorySize());
    }
    else
    {
        r = Result::Fail;
    }
    this->BindDrawTarget(false);
    this->state.targetsDirty = true;
    return r;
}

Result GLDevice::BlitRect(Surface* source, const Rect& s, Surface* dest, const Rect& d, TextureFilter filter)
{
    if (this->lost)
    {
        return Result::Ok;
    }
    this->context->MakeCurrent();
    Result r = Result::Ok;
    if (this->BindForBlit(GL_READ_FRAMEBUFFER, this->readFramebuffer, source) &&
        this->BindForBlit(GL_DRAW_FRAMEBUFFER, this->drawFramebuffer, dest))
    {
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // rectangles on the window count their rows from its bottom
        const GLint h = GLint(this->backBuffer->Height());
        const bool sourceOnWindow = this->onWindow && source == this->backBuffer.get();
        const bool destOnWindow = this->onWindow && dest == this->backBuffer.get();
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

void GLDevice::ApplyTargets()
{
    if (this->onWindow)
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

void GLDevice::ApplyViewport()
{
    const Viewport& v = this->state.viewport;
    glViewport(GLint(v.x), this->TargetY(int32_t(v.y), int32_t(v.height)), GLsizei(v.width), GLsizei(v.height));
    glDepthRange(v.minZ, v.maxZ);
    this->state.viewportDirty = false;
}

void GLDevice::ApplyScissor()
{
    const Rect& r = this->state.scissorRect;
    const int32_t height = std::max(0, r.bottom - r.top);
    glScissor(r.left, this->TargetY(r.top, height), std::max(0, r.right - r.left), height);
    this->state.scissorDirty = false;
}

void GLDevice::ApplyRenderStates()
{
    const uint32_t* rs = this->state.renderStates;
    auto get = [rs](RenderState s) { return rs[uint32_t(s)]; };
    auto enable = [](GLenum cap, bool on) {
        if (on)
        {
            glEnable(cap);
        }
        else
        {
            glDisable(cap);
        }
    };

    enable(GL_DEPTH_TEST, get(RenderState::ZEnable) != ZBufferFalse);
    glDepthFunc(CompareFunc(get(RenderState::ZFunc)));
    glDepthMask(get(RenderState::ZWriteEnable) ? GL_TRUE : GL_FALSE);

    uint32_t cull = get(RenderState::CullMode);
    enable(GL_CULL_FACE, cull == CullCW || cull == CullCCW);
    glCullFace(cull == CullCW ? GL_FRONT : GL_BACK);

    uint32_t fill = get(RenderState::FillMode);
    glPolygonMode(GL_FRONT_AND_BACK, fill == FillPoint ? GL_POINT : fill == FillWireframe ? GL_LINE : GL_FILL);

    enable(GL_BLEND, get(RenderState::AlphaBlendEnable) != 0);
    GLenum src;
    GLenum dst;
    BlendPair(get(RenderState::SrcBlend), get(RenderState::DestBlend), &src, &dst);
    if (get(RenderState::SeparateAlphaBlendEnable))
    {
        GLenum srcAlpha;
        GLenum dstAlpha;
        BlendPair(get(RenderState::SrcBlendAlpha), get(RenderState::DestBlendAlpha), &srcAlpha, &dstAlpha);
        glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
        glBlendEquationSeparate(BlendEquation(get(RenderState::BlendOp)), BlendEquation(get(RenderState::BlendOpAlpha)));
    }
    else
    {
        glBlendFunc(src, dst);
        glBlendEquation(BlendEquation(get(RenderState::BlendOp)));
    }
    ColorValue factor = ToColorValue(get(RenderState::BlendFactor));
    glBlendColor(factor.r, factor.g, factor.b, factor.a);

    const RenderState masks[MaxRenderTargets] = {RenderState::ColorWriteEnable, RenderState::ColorWriteEnable1,
                                                 RenderState::ColorWriteEnable2, RenderState::ColorWriteEnable3};
    for (uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        uint32_t m = get(masks[i]);
        glColorMaski(i, (m & ColorWriteRed) != 0, (m & ColorWriteGreen) != 0, (m & ColorWriteBlue) != 0,
                     (m & ColorWriteAlpha) != 0);
    }

    // front faces are the clockwise ones; the CCW states drive the others
    enable(GL_STENCIL_TEST, get(RenderState::StencilEnable) != 0);
    GLint ref = GLint(get(RenderState::StencilRef));
    GLuint mask = get(RenderState::StencilMask);
    glStencilFuncSeparate(GL_FRONT, CompareFunc(get(RenderState::StencilFunc)), ref, mask);
    glStencilOpSeparate(GL_FRONT, StencilOperation(get(RenderState::StencilFail)),
                        StencilOperation(get(RenderState::StencilZFail)),
                        StencilOperation(get(RenderState::StencilPass)));
    bool twoSided = get(RenderState::TwoSidedStencilMode) != 0;
    glStencilFuncSeparate(GL_BACK,
                          CompareFunc(get(twoSided ? RenderState::CCW_StencilFunc : RenderState::StencilFunc)), ref,
                          mask);
    glStencilOpSeparate(GL_BACK, StencilOperation(get(twoSided ? RenderState::CCW_StencilFail : RenderState::StencilFail)),
                        StencilOperation(get(twoSided ? RenderState::CCW_StencilZFail : RenderState::StencilZFail)),
                        StencilOperation(get(twoSided ? RenderState::CCW_StencilPass : RenderState::StencilPass)));
    glStencilMask(get(RenderState::StencilWriteMask));

    enable(GL_SCISSOR_TEST, get(RenderState::ScissorTestEnable) != 0);

    uint32_t clip = get(RenderState::ClipPlaneEnable);
    for (uint32_t i = 0; i < MaxClipPlanes; ++i)
    {
        enable(GL_CLIP_DISTANCE0 + i, (clip >> i) & 1);
    }

    // Direct3D's bias is in depth units; GL's in steps of the 24-bit buffer
    float bias = BitsToFloat(get(RenderState::DepthBias));
    float slope = BitsToFloat(get(RenderState::SlopeScaleDepthBias));
    bool offset = bias != 0.0f || slope != 0.0f;
    enable(GL_POLYGON_OFFSET_FILL, offset);
    enable(GL_POLYGON_OFFSET_LINE, offset);
    enable(GL_POLYGON_OFFSET_POINT, offset);
    glPolygonOffset(slope, bias * 16777215.0f);

    float pointSize = BitsToFloat(get(RenderState::PointSize));
    glPointSize(pointSize > 0.0f ? pointSize : 1.0f);

    this->state.renderStatesDirty = false;
}

void GLDevice::ApplyDeviceBlock()
{
    const uint32_t* rs = this->state.renderStates;
    const Viewport& v = this->state.viewport;
    float data[8][4] = {};
    // Half a pixel right and down, in clip units. GL breaks ties on
    // horizontal edges the other way round from Direct3D with our flipped
    // origin, so the vertical shift stays a 1/128 pixel short: a pixel
    // centre exactly on a top edge is then inside, one on a bottom edge out.
    data[0][0] = v.width > 0 ? 1.0f / float(v.width) : 0.0f;
    data[0][1] = v.height > 0 ? -(1.0f - 1.0f / 128.0f) / float(v.height) : 0.0f;
    data[1][0] = rs[uint32_t(RenderState::AlphaTestEnable)] ? 1.0f : 0.0f;
    data[1][1] = float(rs[uint32_t(RenderState::AlphaFunc)]);
    data[1][2] = float(rs[uint32_t(RenderState::AlphaRef)] & 0xff);
    for (uint32_t i = 0; i < MaxClipPlanes; ++i)
    {
        memcpy(data[2 + i], this->state.clipPlanes[i], sizeof(float) * 4);
    }
    glBindBuffer(GL_UNIFORM_BUFFER, this->deviceBlock);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(data), data);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void GLDevice::ApplyLights()
{
    LightBlock block = this->GetLightBlock();
    glBindBuffer(GL_UNIFORM_BUFFER, this->lightBlock);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(block), &block);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    this->state.lightsDirty = false;
}

void GLDevice::ApplySamplers()
{
    uint32_t dirty = this->state.samplersDirty;
    for (uint32_t unit = 0; unit < MaxSamplers && dirty; ++unit)
    {
        if (!(dirty & (1u << unit)))
        {
            continue;
        }
        dirty &= ~(1u << unit);
        glActiveTexture(GL_TEXTURE0 + unit);
        BaseTexture* texture = this->state.textures[unit];
        if (texture)
        {
            const GLTextureObject& t = dynamic_cast<GLTextureHolder*>(texture)->GLObject();
            glBindTexture(t.Target(), t.Name());
        }
        else
        {
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        }
        const uint32_t* ss = this->state.samplerStates[unit];
        GLuint s = this->samplers[unit];
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GLint(AddressMode(ss[uint32_t(SamplerState::AddressU)])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GLint(AddressMode(ss[uint32_t(SamplerState::AddressV)])));
        glSamplerParameteri(s, GL_TEXTURE_WRAP_R, GLint(AddressMode(ss[uint32_t(SamplerState::AddressW)])));
        uint32_t mag = ss[uint32_t(SamplerState::MagFilter)];
        uint32_t min = ss[uint32_t(SamplerState::MinFilter)];
        uint32_t mip = ss[uint32_t(SamplerState::MipFilter)];
        bool minLinear = min >= uint32_t(TextureFilter::Linear);
        GLint minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
        if (mip == uint32_t(TextureFilter::Point))
        {
            minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        }
        else if (mip >= uint32_t(TextureFilter::Linear))
        {
            minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        }
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag >= uint32_t(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
        glSamplerParameterf(s, GL_TEXTURE_LOD_BIAS, BitsToFloat(ss[uint32_t(SamplerState::MipMapLodBias)]));
        glSamplerParameterf(s, GL_TEXTURE_MIN_LOD, float(ss[uint32_t(SamplerState::MaxMipLevel)]));
        ColorValue border = ToColorValue(ss[uint32_t(SamplerState::BorderColor)]);
        const float borderColor[4] = {border.r, border.g, border.b, border.a};
        glSamplerParameterfv(s, GL_TEXTURE_BORDER_COLOR, borderColor);
    }
    this->state.samplersDirty = 0;
}

void GLDevice::ApplyStreams(GLuint upVertices, uint32_t upStride, GLuint upIndices)
{
    VertexArray& va = this->vertexArrays[static_cast<const DeviceObject*>(this->state.declaration)];
    if (!va.name)
    {
        glGenVertexArrays(1, &va.name);
    }
    if (this->boundVertexArray != &va)
    {
        glBindVertexArray(va.name);
        this->boundVertexArray = &va;
    }
    StreamBinding wanted[MaxStreams];
    for (uint32_t i = 0; i < MaxStreams; ++i)
    {
        const StreamSource& s = this->state.streams[i];
        if (i == 0 && upVertices)
        {
            wanted[i].buffer = upVertices;
            wanted[i].stride = upStride;
            continue;
        }
        wanted[i].buffer = s.buffer ? static_cast<GLVertexBuffer*>(s.buffer)->Name() : 0;
        wanted[i].offset = s.offset;
        wanted[i].stride = s.stride;
        wanted[i].divisor = s.frequency == StreamFrequency::InstanceData ? s.divider : 0;
    }
    for (const VertexElement& e : this->state.declaration->Elements())
    {
        const StreamBinding& w = wanted[e.stream];
        StreamBinding& have = va.streams[e.stream];
        if (va.specified && w.buffer == have.buffer && w.offset == have.offset && w.stride == have.stride &&
            w.divisor == have.divisor)
        {
            continue;
        }
        GLuint slot = GLuint(AttributeSlot(e.usage, e.usageIndex));
        if (slot >= this->caps.maxVertexAttributes)
        {
            // no program can read it: GL has no such attribute
            continue;
        }
        if (!w.buffer)
        {
            glDisableVertexAttribArray(slot);
            continue;
        }
        AttribFormat f = AttribFormatOf(e.type);
        glBindBuffer(GL_ARRAY_BUFFER, w.buffer);
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, f.size, f.type, f.normalized, GLsizei(w.stride),
                              reinterpret_cast<const void*>(uintptr_t(w.offset) + e.offset));
        glVertexAttribDivisor(slot, w.divisor);
    }
    for (uint32_t i = 0; i < MaxStreams; ++i)
    {
        va.streams[i] = wanted[i];
    }
    va.specified = true;
    GLuint elements = upIndices ? upIndices
                      : this->state.indices ? static_cast<GLIndexBuffer*>(this->state.indices)->Name()
                                            : 0;
    if (va.elements != elements)
    {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elements);
        va.elements = elements;
    }
    this->state.streamsDirty = false;
}

bool GLDevice::ApplyForDraw(GLuint upVertices, uint32_t upStride, GLuint upIndices)
{
    bool deviceBlockDirty = false;
    if (this->state.targetsDirty)
    {
        this->ApplyTargets();
    }
    if (this->onWindow)
    {
        const uint32_t* rs = this->state.renderStates;
        const bool depthTest = rs[uint32_t(RenderState::ZEnable)] != ZBufferFalse;
        const bool stencilTest = rs[uint32_t(RenderState::StencilEnable)] != 0;
        this->DepthUsed(depthTest || stencilTest,
                        (depthTest && rs[uint32_t(RenderState::ZWriteEnable)]) || stencilTest);
    }
    if (this->state.viewportDirty)
    {
        this->ApplyViewport();
        deviceBlockDirty = true;
    }
    if (this->state.scissorDirty)
    {
        this->ApplyScissor();
    }
    if (this->state.renderStatesDirty)
    {
        this->ApplyRenderStates();
        deviceBlockDirty = true;
    }
    if (this->state.clipPlanesDirty)
    {
        this->state.clipPlanesDirty = false;
        deviceBlockDirty = true;
    }
    if (deviceBlockDirty)
    {
        this->ApplyDeviceBlock();
    }
    if (this->state.lightsDirty)
    {
        this->ApplyLights();
    }
    if (this->state.samplersDirty)
    {
        this->ApplySamplers();
    }
    this->UseProgram(static_cast<GLProgram*>(this->state.program)->Name());
    if (this->state.streamsDirty || upVertices || upIndices || this->boundVertexArray == nullptr)
    {
        this->ApplyStreams(upVertices, upStride, upIndices);
    }
    return true;
}

uint32_t GLDevice::InstanceCount() const
{
    const StreamSource& s = this->state.streams[0];
    return s.frequency == StreamFrequency::IndexedData && s.divider > 1 ? s.divider : 1;
}

void GLDevice::ClearTargets(uint32_t clearFlags, Color color, float z, uint32_t stencil)
{
    if (this->lost)
    {
        return;
    }
    if (this->state.targetsDirty)
    {
        this->ApplyTargets();
    }
    if (this->state.viewportDirty)
    {
        this->ApplyViewport();
        this->ApplyDeviceBlock();
    }
    // the viewport, cut by the scissor rectangle while that is on
    const Viewport& v = this->state.viewport;
    int32_t left = int32_t(v.x);
    int32_t top = int32_t(v.y);
    int32_t right = int32_t(v.x + v.width);
    int32_t bottom = int32_t(v.y + v.height);
    if (this->state.renderStates[uint32_t(RenderState::ScissorTestEnable)])
    {
        const Rect& s = this->state.scissorRect;
        left = std::max(left, s.left);
        top = std::max(top, s.top);
        right = std::min(right, s.right);
        bottom = std::min(bottom, s.bottom);
    }
    if ((clearFlags & (ClearZBuffer | ClearStencil)) && this->autoDepthStencil)
    {
        // a clear of every depth and stencil value needs nothing of before
        const Surface* ds = this->autoDepthStencil.get();
        const bool whole = left <= 0 && top <= 0 && right >= int32_t(ds->Width()) && bottom >= int32_t(ds->Height()) &&
                           (clearFlags & ClearZBuffer) &&
                           ((clearFlags & ClearStencil) || StencilBits(ds->GetFormat()) == 0);
        this->DepthUsed(!whole, true);
    }
    glEnable(GL_SCISSOR_TEST);
    const int32_t height = std::max(0, bottom - top);
    glScissor(left, this->TargetY(top, height), std::max(0, right - left), height);
    GLbitfield bits = 0;
    if (clearFlags & ClearTarget)
    {
        ColorValue c = ToColorValue(color);
        for (uint32_t i = 0; i < MaxRenderTargets; ++i)
        {
            glColorMaski(i, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        glClearColor(c.r, c.g, c.b, c.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearFlags & ClearZBuffer)
    {
        glDepthMask(GL_TRUE);
        glClearDepth(std::min(1.0f, std::max(0.0f, z)));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearFlags & ClearStencil)
    {
        glStencilMask(0xFF);
        glClearStencil(GLint(stencil));
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    if (bits)
    {
        glClear(bits);
    }
    this->state.renderStatesDirty = true;
    this->state.scissorDirty = true;
}

void GLDevice::RunDrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    this->ApplyForDraw(0, 0, 0);
    uint32_t instances = this->InstanceCount();
    if (instances > 1)
    {
        glDrawArraysInstanced(PrimitiveMode(type), GLint(startVertex), GLsizei(n), GLsizei(instances));
    }
    else
    {
        glDrawArrays(PrimitiveMode(type), GLint(startVertex), GLsizei(n));
    }
}

void GLDevice::RunDrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t, uint32_t,
                                       uint32_t startIndex, uint32_t primitiveCount)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    IndexBuffer* ib = this->state.indices;
    this->ApplyForDraw(0, 0, 0);
    GLenum indexType = ib->GetFormat() == Format::Index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    const void* offset = reinterpret_cast<const void*>(uintptr_t(startIndex) * ib->IndexSize());
    uint32_t instances = this->InstanceCount();
    if (instances > 1)
    {
        glDrawElementsInstancedBaseVertex(PrimitiveMode(type), GLsizei(n), indexType, offset, GLsizei(instances),
                                          baseVertexIndex);
    }
    else
    {
        glDrawElementsBaseVertex(PrimitiveMode(type), GLsizei(n), indexType, offset, baseVertexIndex);
    }
}

void GLDevice::RunDrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    glBindBuffer(GL_ARRAY_BUFFER, this->upVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n) * stride, vertices, GL_STREAM_DRAW);
    this->ApplyForDraw(this->upVertexBuffer, stride, 0);
    glDrawArrays(PrimitiveMode(type), 0, GLsizei(n));
}

void GLDevice::RunDrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                         uint32_t primitiveCount, const void* indices, Format indexFormat,
                                         const void* vertices, uint32_t stride)
{
    if (this->lost)
    {
        return;
    }
    uint32_t n = VertexCountOf(type, primitiveCount);
    uint32_t indexSize = indexFormat == Format::Index32 ? 4 : 2;
    glBindBuffer(GL_ARRAY_BUFFER, this->upVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(minIndex + numVertices) * stride, vertices, GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, this->upIndexBuffer);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(n) * indexSize, indices, GL_STREAM_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    this->ApplyForDraw(this->upVertexBuffer, stride, this->upIndexBuffer);
    glDrawElements(PrimitiveMode(type), GLsizei(n), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
}

void GLDevice::ObjectDestroyed(DeviceObject* object)
{
    Device::ObjectDestroyed(object);
    for (uint32_t i = 0; i <= MaxRenderTargets; ++i)
    {
        if (this->attached[i] == object)
        {
            // the slot is re-attached before the next use
            this->attached[i] = nullptr;
            this->state.targetsDirty = true;
        }
    }
    auto va = this->vertexArrays.find(object);
    if (va != this->vertexArrays.end())
    {
        if (this->boundVertexArray == &va->second)
        {
            glBindVertexArray(this->emptyVertexArray);
            this->boundVertexArray = nullptr;
        }
        glDeleteVertexArrays(1, &va->second.name);
        this->vertexArrays.erase(va);
    }
    // The object's own type is gone by now; if it was a buffer, a new one may
    // get the same GL name, so every array is pointed afresh.
    for (auto& entry : this->vertexArrays)
    {
        entry.second.specified = false;
        entry.second.elements = ~0u;
    }
    this->state.streamsDirty = true;
    if (this->activeQuery == object)
    {
        this->activeQuery = nullptr;
    }
}

void GLDevice::UseProgram(GLuint name)
{
    if (this->boundProgram != name)
    {
        glUseProgram(name);
        this->boundProgram = name;
    }
}

void GLDevice::ProgramDeleted(GLuint name)
{
    if (this->boundProgram == name)
    {
        glUseProgram(0);
        this->boundProgram = 0;
    }
}

void GLDevice::QueryBegun(GLQuery* query)
{
    if (this->activeQuery && this->activeQuery != query)
    {
        glEndQuery(GL_SAMPLES_PASSED);
        this->activeQuery->EndedByDevice();
    }
    this->activeQuery = query;
}

void GLDevice::QueryEnded(GLQuery* query)
{
    if (this->activeQuery == query)
    {
        this->activeQuery = nullptr;
    }
}
}
}
