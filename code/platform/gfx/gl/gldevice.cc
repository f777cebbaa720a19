//------------------------------------------------------------------------------
//  GLDevice: the device itself (creation and destruction, loss and reset,
//  present, gamma and cursor) and the destroyed-object bookkeeping.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gldevice.h"

#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/glquery.h"
#include "platform/gfx/gl/glsurface.h"
#include "platform/gfx/picturefit.h"

#include <SDL.h>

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
    if (GLSurface* depth = this->BoundDepthRenderbuffer())
    {
        depth->SetKnownStencil(0);
    }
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
        // every frame reaches the window at its own Present, whole: a swap
        // held back for the next frame's first window draw let the driver
        // draw meanwhile but showed each frame one frame later
        this->SwapWindow();
        return Result::Ok;
    }
    if (!this->WindowStays())
    {
        glFlush();
        return Result::Ok;
    }
    this->BlitToWindow();
    this->Swap();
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

void GLDevice::BlitToWindow()
{
    int w = 0;
    int h = 0;
    this->context->DrawableSize(&w, &h);
    const GLint bw = GLint(this->backBuffer->Width());
    const GLint bh = GLint(this->backBuffer->Height());
    const PictureFit fit(w, h, bw, bh);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!fit.IsOneToOne())
    {
        // the bars beside a picture that keeps its shape
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    this->BindForBlit(GL_READ_FRAMEBUFFER, this->readFramebuffer, this->backBuffer.get());
    // the window's row 0 is its bottom row
    const GLint top = h - fit.Y();
    glBlitFramebuffer(0, 0, bw, bh, fit.X(), top, fit.X() + fit.Width(), top - fit.Height(), GL_COLOR_BUFFER_BIT,
                      fit.IsOneToOne() ? GL_NEAREST : GL_LINEAR);
}

void GLDevice::Swap()
{
    this->context->Swap();
    // the swap handed the whole queue on
    this->queuedPrimitives = 0;
    this->windowCheckDue = true;
}

void GLDevice::SwapWindow()
{
    this->Swap();
    // the next draw goes through ApplyTargets, which asks for the window
    this->state.targetsDirty = true;
    if (!this->WindowCanHold(this->presentParams.backBufferFormat) && this->WindowStays())
    {
        // the window was resized: later frames scale into it; the
        // discarded frame needs no copy
        this->SyncDepth(false);
        this->backBuffer->MoveOffWindow();
        this->onWindow = false;
        this->BindDrawTarget(false);
        this->state.targetsDirty = true;
    }
}

bool GLDevice::WindowStays()
{
    if (this->windowLost || !this->context->HasWindow())
    {
        return false;
    }
    if (this->windowCheckDue)
    {
        this->windowCheckDue = false;
        if (!this->context->WindowExists())
        {
            this->LoseWindow();
            return false;
        }
    }
    return true;
}

void GLDevice::LoseWindow()
{
    this->windowLost = true;
    if (this->onWindow)
    {
        // what the frame drew there is gone with the window
        this->backBuffer->MoveOffWindow();
        this->onWindow = false;
        this->windowDepthCurrent = true;
        this->ownDepthCurrent = true;
    }
    this->BindDrawTarget(false);
    this->state.targetsDirty = true;
}

void GLDevice::SubmitQueue()
{
    // A fence hands the driver's queue to its threads without waiting
    // (Mesa flushes to place one); glFlush would too, but tools that count
    // frames take each glFlush for the end of one.
    glDeleteSync(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    this->queuedPrimitives = 0;
}

void GLDevice::Queued(uint32_t primitives)
{
    this->queuedPrimitives += primitives;
    if (this->queuedPrimitives >= SubmitPrimitives)
    {
        this->SubmitQueue();
    }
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
}
}
