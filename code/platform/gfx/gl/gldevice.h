#ifndef PLATFORM_GFX_GL_GLDEVICE_H
#define PLATFORM_GFX_GL_GLDEVICE_H
//------------------------------------------------------------------------------
//  The OpenGL 3.3 core device.
//
//  On a window whose drawable has the back buffer's size, colour and depth
//  formats (and a discarding swap effect), the back buffer is the window's
//  own framebuffer: frames render straight into it and Present only swaps.
//  The automatic depth-stencil surface is a renderbuffer whose twin is the
//  window's depth buffer: the window's serves while the back buffer is the
//  target, the renderbuffer under other targets, and the device copies one
//  into the other only when a draw or clear reads depths the other one
//  wrote. The first time the back buffer is asked for beside another
//  target or depth surface, it moves, contents and all, into a
//  renderbuffer until the next Reset. A window that is not (yet) of the
//  back buffer's size takes it at the first Present that finds it so, and
//  gives it back at the first swap that finds it resized.
//
//  Otherwise (and always headless) the back buffer is a renderbuffer of the
//  present parameters' size behind a framebuffer object; every target
//  renders through that framebuffer, and Present blits it to the window
//  (flipped: our row 0 is the top) when there is one, scaled to fit a
//  window of another size with black bars (picturefit.h). Clip control is
//  upper-left / zero-to-one there, so images are never flipped; on the
//  window it is lower-left, with viewport and scissor mirrored.
//
//  On the window, Present swaps the frame at once. Draws hand the queue to
//  the driver every SubmitPrimitives primitives: a software rasteriser's
//  threads start on the first part of a frame while the rest is queued, so
//  less of the frame is left to draw when the swap waits for it.
//
//  State set through Device is applied lazily before each draw or clear.
//  Vertex declarations become vertex array objects, re-pointed when the
//  bound streams change.
//
//  A window that another program destroys is found gone at the first use
//  after a swap (the driver must never draw into it): from then on the back
//  buffer is a renderbuffer and Present shows nothing.
//
//  SimulateLoss is the only way this device gets lost: tests use it to
//  walk the engine through loss and reset.
//------------------------------------------------------------------------------
#include "platform/gfx/device.h"
#include "platform/gfx/gl/glinc.h"

#include <map>
#include <memory>
#include <string>

namespace platform
{
namespace gfx
{
class GLContext;
class GLQuery;
class GLSurface;

class GLDevice : public Device
{
public:
    /// primitives queued before a draw hands the queue to the driver's
    /// threads (a raw loop doing the device's work hands it on as often)
    static const uint32_t SubmitPrimitives = 4096;

    /// caps.maxVertexAttributes is the driver's attribute count.
    GLDevice(std::unique_ptr<GLContext> context, const Caps& caps, const PresentParams& params,
             uint32_t behaviourFlags, bool s3tc);
    ~GLDevice() override;

    /// Test hook: the device answers DeviceLost for `lostChecks` calls of
    /// TestCooperativeLevel, then DeviceNotReset until Reset.
    void SimulateLoss(uint32_t lostChecks);
    bool IsLost() const { return this->lost; }
    /// the back buffer is the window's own framebuffer
    bool RendersToWindow() const { return this->onWindow; }
    /// Other code used the context directly: forget every binding the device
    /// remembers, so the next draw sets all of them again.
    void InvalidateGLState();
    /// Whether DXT textures stay compressed in GL.
    bool HasS3TC() const { return this->s3tc; }
    GLContext* Context() const { return this->context.get(); }

    Result TestCooperativeLevel() override;
    Result Reset(const PresentParams& params) override;
    Result Present() override;
    Result PresentImmediate() override;
    Result SetGammaRamp(const GammaRamp& ramp, bool calibrate) override;
    Result SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, Surface* image) override;
    void SetCursorPosition(int x, int y) override;
    bool ShowCursor(bool show) override;

    Surface* GetBackBuffer() override;

    void ObjectDestroyed(DeviceObject* object) override;

    // for the GL objects
    void UseProgram(GLuint name);
    void ProgramDeleted(GLuint name);
    void QueryBegun(GLQuery* query);
    void QueryEnded(GLQuery* query);

protected:
    PLATFORM_GFX_DEVICE_HOOKS

private:
    struct StreamBinding
    {
        GLuint buffer = 0;
        uint32_t offset = 0;
        uint32_t stride = 0;
        uint32_t divisor = 0;
    };
    struct VertexArray
    {
        GLuint name = 0;
        StreamBinding streams[MaxStreams];
        GLuint elements = 0;
        bool specified = false;
    };

    void MakeSurfaces();
    /// copies the back buffer into the window, scaled to fit it with black
    /// bars when the window has another size
    void BlitToWindow();
    /// swaps; the window is asked after it whether it is still there
    void Swap();
    /// swaps the window drawn on, and lets go of it when it no longer fits
    /// the back buffer
    void SwapWindow();
    /// Whether the window may be drawn on: asked of the window system once
    /// after each swap (the driver asks for the window's size at its first
    /// use after a swap, and a gone window's size takes it down). A window
    /// found gone is let go of for good.
    bool WindowStays();
    /// the back buffer leaves a window that is gone, without reading it
    void LoseWindow();
    /// hands what is queued to the driver's threads, without waiting
    void SubmitQueue();
    /// counts a draw's primitives and hands the queue on past SubmitPrimitives
    void Queued(uint32_t primitives);
    /// whether the window's framebuffer can be the back buffer of the present
    /// parameters now (its size, the swap effect, its format)
    bool WindowCanHold(Format backBufferFormat);
    /// the window's colour and depth bits are those of the back buffer and
    /// the automatic depth-stencil surface
    bool WindowFormatFits(Format backBufferFormat) const;
    /// the back buffer becomes the window's framebuffer (after a Present:
    /// nothing of the discarded frame is kept)
    void EnterWindow();
    /// moves the back buffer off the window into a renderbuffer, with what
    /// it holds
    void LeaveWindow();
    /// brings the window's depth buffer (true) or the automatic depth-stencil
    /// renderbuffer up to date with the other, when it is not
    void SyncDepth(bool toWindow);
    /// a draw or clear on the bound targets reads and/or writes depths or
    /// stencil values: the copy it uses is synced first, the other is stale
    /// after a write
    void DepthUsed(bool reads, bool writes);
    /// the bound depth-stencil renderbuffer of our framebuffer, whose stencil
    /// values the device follows; null for the window's and for textures
    GLSurface* BoundDepthRenderbuffer() const;
    /// the targets are the window's framebuffer alone
    bool TargetsAreWindow() const;
    /// the targets use a surface of the window's framebuffer
    bool TargetsUseWindow() const;
    /// binds the window's framebuffer (true) or ours for drawing, with the
    /// clip origin and winding that keep our row 0 at the top
    void BindDrawTarget(bool window);
    /// a y coordinate of our target space in the bound framebuffer's
    int32_t TargetY(int32_t top, int32_t height) const;
    /// Applies the dirty state before drawing; false when nothing can be drawn.
    bool ApplyForDraw(GLuint upVertexBuffer, uint32_t upStride, GLuint upIndexBuffer);
    void ApplyTargets();
    void ApplyViewport();
    void ApplyScissor();
    void ApplyRenderStates();
    void ApplyDeviceBlock();
    void ApplyLights();
    void ApplySamplers();
    void ApplyStreams(GLuint upVertexBuffer, uint32_t upStride, GLuint upIndexBuffer);
    void Attach(GLenum target, GLenum attachment, Surface* surface);
    /// Attaches a surface alone to the read (or draw) helper framebuffer.
    bool BindForBlit(GLenum target, GLuint framebuffer, Surface* surface);
    uint32_t InstanceCount() const;

    std::unique_ptr<GLContext> context;
    bool s3tc;
    bool lost = false;
    uint32_t lostChecksLeft = 0;
    bool onWindow = false;
    uint32_t queuedPrimitives = 0;
    /// the window was destroyed under the device: frames render offscreen
    bool windowLost = false;
    /// a swap came since the window was last found there
    bool windowCheckDue = true;
    /// the render path asked for the back buffer beyond what the window
    /// serves: it stays off the window until the next Reset
    bool windowRefused = false;
    enum class WindowFormat
    {
        Unknown,
        Fits,
        Differs,
    };
    WindowFormat windowFormat = WindowFormat::Unknown;
    /// the window's framebuffer is bound for drawing
    bool windowBound = false;
    /// which of the twins hold the automatic depth-stencil's contents
    bool windowDepthCurrent = true;
    bool ownDepthCurrent = true;

    std::unique_ptr<GLSurface> backBuffer;
    std::unique_ptr<GLSurface> autoDepthStencil;
    GLuint framebuffer = 0;
    GLuint readFramebuffer = 0;
    GLuint drawFramebuffer = 0;
    Surface* attached[MaxRenderTargets + 1] = {};
    GLuint deviceBlock = 0;
    GLuint lightBlock = 0;
    GLuint upVertexBuffer = 0;
    GLuint upIndexBuffer = 0;
    GLuint emptyVertexArray = 0;
    GLuint samplers[MaxSamplers] = {};
    GLuint boundProgram = 0;
    GLQuery* activeQuery = nullptr;
    std::map<const DeviceObject*, VertexArray> vertexArrays;   ///< by declaration
    const VertexArray* boundVertexArray = nullptr;
    void* cursor = nullptr;   ///< SDL_Cursor*
};
}
}
#endif
