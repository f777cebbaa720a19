#ifndef PLATFORM_GFX_DEVICE_H
#define PLATFORM_GFX_DEVICE_H
//------------------------------------------------------------------------------
//  The rendering device: the Direct3D 9 calls the engine makes, shaped like
//  them, with two back ends (null/ and gl/).
//
//  State setters are shared: they keep the state in DeviceState, and the
//  back ends apply it when they draw. Creating, drawing, clearing and
//  reading back are checked here once, so both back ends accept and refuse
//  the same calls; the back end's hooks (below) do the work.
//
//  Conventions (the GL back end reproduces Direct3D's):
//  - row 0 of every image, render target and readback is the top row;
//  - clip space has depth 0..w and y up; pixel centres are at integer
//    coordinates (the device shifts by half a pixel);
//  - front faces are clockwise on screen: CullMode CCW (the default) culls
//    counter-clockwise triangles;
//  - colours are packed ARGB (types.h), float colours are (r, g, b, a).
//
//  Device loss: TestCooperativeLevel answers DeviceLost, then
//  DeviceNotReset; Reset succeeds only when no default-pool resource is
//  alive (else InvalidCall), and restores every state to its default.
//  While lost, draws and clears succeed without doing anything and Present
//  answers DeviceLost.
//------------------------------------------------------------------------------
#include "platform/gfx/buffer.h"
#include "platform/gfx/caps.h"
#include "platform/gfx/devicestate.h"
#include "platform/gfx/light.h"
#include "platform/gfx/presentparams.h"
#include "platform/gfx/program.h"
#include "platform/gfx/query.h"
#include "platform/gfx/renderstate.h"
#include "platform/gfx/result.h"
#include "platform/gfx/samplerstate.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/types.h"
#include "platform/gfx/vertexdeclaration.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
/// Told about every object of a device that is destroyed, after the device
/// has unbound it: holders of raw pointers to device objects (effects keep
/// their textures so) forget them here.
class DeviceObjectListener
{
public:
    virtual ~DeviceObjectListener() = default;
    /// The object is being destroyed: compare its address, do not use it.
    virtual void OnDeviceObjectDestroyed(const DeviceObject* object) = 0;
};

class Device
{
public:
    Device(const Caps& caps, const PresentParams& params, uint32_t behaviourFlags);
    virtual ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // --- device -------------------------------------------------------------
    const Caps& GetDeviceCaps() const { return this->caps; }
    const PresentParams& GetPresentParams() const { return this->presentParams; }
    uint32_t GetBehaviourFlags() const { return this->behaviourFlags; }
    /// The mode of the back buffer (size, format).
    DisplayMode GetDisplayMode() const;
    /// Ok, DeviceLost or DeviceNotReset.
    virtual Result TestCooperativeLevel() = 0;
    /// New present parameters (back buffer size and formats); every state
    /// returns to its default.
    virtual Result Reset(const PresentParams& params) = 0;
    /// Shows the back buffer in the window when there is one.
    virtual Result Present() = 0;
    /// Present without waiting for the display's refresh, whatever the
    /// present parameters ask (Direct3D 9Ex's forced immediate present).
    virtual Result PresentImmediate();
    virtual Result SetDialogBoxMode(bool enable);
    virtual Result SetSoftwareVertexProcessing(bool software);
    bool GetSoftwareVertexProcessing() const { return this->state.softwareVertexProcessing; }
    /// Gamma of the display (the window's when there is one).
    virtual Result SetGammaRamp(const GammaRamp& ramp, bool calibrate);
    const GammaRamp& GetGammaRamp() const { return this->gammaRamp; }
    /// The hardware cursor image comes from a lockable A8R8G8B8 surface.
    virtual Result SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, Surface* image);
    virtual void SetCursorPosition(int x, int y);
    /// Shows or hides the cursor; answers whether it was shown before.
    virtual bool ShowCursor(bool show);
    /// Live default-pool resources (Reset needs 0).
    uint32_t NumDefaultPoolResources() const { return this->defaultPoolResources; }

    // --- resources ----------------------------------------------------------
    // Every create call checks its arguments here, the same for every back
    // end, and only then asks the back end for the object.
    /// InvalidCall for size 0, or a render-target, depth or dynamic usage in
    /// the managed pool.
    virtual Result CreateVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool,
                                      std::unique_ptr<VertexBuffer>* out);
    /// format Index16 or Index32
    virtual Result CreateIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool,
                                     std::unique_ptr<IndexBuffer>* out);
    /// InvalidCall for an empty list, an unused type or a semantic without
    /// an input slot. Slots past the caps' attribute count are accepted (a
    /// mesh array declares every stream) but never reach a program.
    virtual Result CreateVertexDeclaration(const std::vector<VertexElement>& elements,
                                           std::unique_ptr<VertexDeclaration>* out);
    /// levels 0: full chain; render targets and depth textures have exactly
    /// one. NotAvailable for formats not offered (depth formats only with
    /// the depth usage, compressed ones never as render targets).
    virtual Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, std::unique_ptr<Texture>* out);
    /// The edge is bound by the caps' texture width; no depth cubes.
    virtual Result CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                     std::unique_ptr<CubeTexture>* out);
    /// NotAvailable for a multisampled surface: no back end resolves them.
    virtual Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                             uint32_t multiSampleType, bool discard,
                                             std::unique_ptr<Surface>* out);
    /// A lockable image in system memory (readback, cursor images).
    virtual Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                              std::unique_ptr<Surface>* out);
    /// Occlusion queries only (else NotAvailable); out null asks whether
    /// the device has them.
    virtual Result CreateQuery(QueryType type, std::unique_ptr<Query>* out);
    /// Compiles and links (program.h); Fail with the compiler's text in log.
    virtual Result CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::unique_ptr<Program>* out, std::string* log);

    // --- surfaces -----------------------------------------------------------
    /// The back buffer (owned by the device).
    virtual Surface* GetBackBuffer() = 0;
    /// Copies a render target into a system-memory surface of its size and
    /// format.
    virtual Result GetRenderTargetData(Surface* renderTarget, Surface* destination);
    /// Copies a rectangle between render targets (null rects: whole
    /// surfaces), scaling with the filter. Rectangles must lie inside their
    /// surfaces and not be empty.
    virtual Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                               TextureFilter filter);

    // --- frame --------------------------------------------------------------
    virtual Result BeginScene();
    virtual Result EndScene();
    /// Clears the viewport (and the scissor rectangle while enabled) of the
    /// bound targets. ClearStencil without a stencil buffer is InvalidCall.
    virtual Result Clear(uint32_t clearFlags, Color color, float z, uint32_t stencil);
    /// Index 0 never takes null; setting target 0 resets the viewport to it
    /// and the scissor rectangle to its size.
    virtual Result SetRenderTarget(uint32_t index, Surface* surface);
    Surface* GetRenderTarget(uint32_t index) const;
    virtual Result SetDepthStencilSurface(Surface* surface);
    Surface* GetDepthStencilSurface() const { return this->state.depthStencil; }
    virtual Result SetViewport(const Viewport& viewport);
    const Viewport& GetViewport() const { return this->state.viewport; }
    virtual Result SetScissorRect(const Rect& rect);
    const Rect& GetScissorRect() const { return this->state.scissorRect; }
    /// Plane (a, b, c, d) in clip space: points with a x + b y + c z + d w
    /// below 0 are clipped while the plane's ClipPlaneEnable bit is set.
    virtual Result SetClipPlane(uint32_t index, const float plane[4]);
    Result GetClipPlane(uint32_t index, float plane[4]) const;
    virtual Result SetRenderState(RenderState s, uint32_t value);
    uint32_t GetRenderState(RenderState s) const { return this->state.renderStates[uint32_t(s)]; }
    virtual Result SetSamplerState(uint32_t unit, SamplerState s, uint32_t value);
    uint32_t GetSamplerState(uint32_t unit, SamplerState s) const;
    virtual Result SetTexture(uint32_t unit, BaseTexture* texture);
    BaseTexture* GetTexture(uint32_t unit) const;
    /// InvalidCall for an index of MaxLights or more.
    virtual Result SetLight(uint32_t index, const Light& light);
    Result GetLight(uint32_t index, Light* out) const;
    virtual Result LightEnable(uint32_t index, bool enable);
    bool GetLightEnable(uint32_t index) const;
    /// The light block as programs see it (light.h).
    LightBlock GetLightBlock() const;

    // --- drawing ------------------------------------------------------------
    virtual Result SetVertexDeclaration(VertexDeclaration* declaration);
    VertexDeclaration* GetVertexDeclaration() const { return this->state.declaration; }
    virtual Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride);
    const StreamSource& GetStreamSource(uint32_t stream) const;
    virtual Result SetStreamSourceFreq(uint32_t stream, StreamFrequency frequency, uint32_t divider);
    virtual Result SetIndices(IndexBuffer* indices);
    IndexBuffer* GetIndices() const { return this->state.indices; }
    virtual Result SetProgram(Program* program);
    Program* GetProgram() const { return this->state.program; }

    /// Draws need a scene, a program, a declaration and at least one
    /// primitive (else InvalidCall); indexed draws need indices covering
    /// the range they read.
    virtual Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    virtual Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                        uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount);
    /// Draws from user memory with the bound declaration (stream 0 only);
    /// stream 0 and the indices are unbound afterwards.
    virtual Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                   uint32_t stride);
    virtual Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                          uint32_t primitiveCount, const void* indices, Format indexFormat,
                                          const void* vertices, uint32_t stride);

    /// Called by every object this device made when it is destroyed:
    /// unbinds it.
    virtual void ObjectDestroyed(DeviceObject* object);
    /// Called by default-pool resources (+1 made, -1 destroyed).
    void CountDefaultPoolResource(int delta) { this->defaultPoolResources += delta; }
    /// A listener stays registered until removed; it must be removed before
    /// it dies.
    void AddObjectListener(DeviceObjectListener* listener);
    void RemoveObjectListener(DeviceObjectListener* listener);

protected:
    /// Back to the state of a new device (after Reset): defaults, nothing bound
    /// but the back buffer and the automatic depth-stencil surface.
    void ResetState(Surface* backBuffer, Surface* autoDepthStencil);
    /// Common checks of the draws.
    Result CheckDraw() const;
    /// After a draw from user memory: stream 0 (and the indices) unbound.
    void UnbindUserStreams(bool indices);

    // --- back-end hooks ----------------------------------------------------
    // Called only with arguments the shared checks above accepted.
    virtual std::unique_ptr<VertexBuffer> NewVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool) = 0;
    virtual std::unique_ptr<IndexBuffer> NewIndexBuffer(uint32_t byteSize, uint32_t usage, Format format,
                                                        Pool pool) = 0;
    virtual std::unique_ptr<Texture> NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                Format format, Pool pool) = 0;
    virtual std::unique_ptr<CubeTexture> NewCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,
                                                        Format format, Pool pool) = 0;
    virtual std::unique_ptr<Surface> NewDepthStencilSurface(const SurfaceDesc& desc) = 0;
    /// out null: only whether queries of the type can be made.
    virtual Result NewQuery(QueryType type, std::unique_ptr<Query>* out) = 0;
    virtual Result BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                std::unique_ptr<Program>* out, std::string* log) = 0;
    /// Same size and format, destination in memory.
    virtual Result ReadRenderTarget(Surface* renderTarget, Surface* destination) = 0;
    /// Both render targets, both rectangles inside and not empty.
    virtual Result BlitRect(Surface* source, const Rect& sourceRect, Surface* dest, const Rect& destRect,
                            TextureFilter filter) = 0;
    virtual void ClearTargets(uint32_t clearFlags, Color color, float z, uint32_t stencil) = 0;
    virtual void RunDrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual void RunDrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                         uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) = 0;
    virtual void RunDrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
    virtual void RunDrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                           uint32_t primitiveCount, const void* indices, Format indexFormat,
                                           const void* vertices, uint32_t stride) = 0;

    Caps caps;
    PresentParams presentParams;
    uint32_t behaviourFlags;
    DeviceState state;
    GammaRamp gammaRamp;
    bool cursorShown = false;
    int cursorX = 0;
    int cursorY = 0;
    uint32_t cursorHotSpotX = 0;
    uint32_t cursorHotSpotY = 0;
    bool dialogBoxMode = false;

private:
    uint32_t defaultPoolResources = 0;
    std::vector<DeviceObjectListener*> objectListeners;
};

/// The back-end hooks as every back end declares them, so that a change to
/// one hook's signature is made here and beside the pure ones above.
#define PLATFORM_GFX_DEVICE_HOOKS                                                                                   \
    std::unique_ptr<VertexBuffer> NewVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool) override;          \
    std::unique_ptr<IndexBuffer> NewIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool)       \
        override;                                                                                                   \
    std::unique_ptr<Texture> NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,          \
                                        Format format, Pool pool) override;                                        \
    std::unique_ptr<CubeTexture> NewCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,              \
                                                Format format, Pool pool) override;                                \
    std::unique_ptr<Surface> NewDepthStencilSurface(const SurfaceDesc& desc) override;                             \
    Result NewQuery(QueryType type, std::unique_ptr<Query>* out) override;                                         \
    Result BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,                        \
                        std::unique_ptr<Program>* out, std::string* log) override;                                 \
    Result ReadRenderTarget(Surface* renderTarget, Surface* destination) override;                                 \
    Result BlitRect(Surface* source, const Rect& sourceRect, Surface* dest, const Rect& destRect,                  \
                    TextureFilter filter) override;                                                                \
    void ClearTargets(uint32_t clearFlags, Color color, float z, uint32_t stencil) override;                       \
    void RunDrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;             \
    void RunDrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,                   \
                                 uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) override;     \
    void RunDrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)    \
        override;                                                                                                   \
    void RunDrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,                    \
                                   uint32_t primitiveCount, const void* indices, Format indexFormat,               \
                                   const void* vertices, uint32_t stride) override;

/// The Direct3D object stand-in: adapter 0 and device creation.
class Adapter
{
public:
    virtual ~Adapter() = default;

    virtual Result GetAdapterIdentifier(AdapterIdentifier* out) = 0;
    virtual Result GetDeviceCaps(Caps* out) = 0;
    /// The desktop's mode.
    virtual Result GetAdapterDisplayMode(DisplayMode* out) = 0;
    /// Ok when `format` can be a resource of `type` with `usage` (render
    /// target, depth-stencil or 0) on a display of `adapterFormat`.
    virtual Result CheckDeviceFormat(Format adapterFormat, uint32_t usage, ResourceType type, Format format) = 0;
    virtual Result CheckDepthStencilMatch(Format adapterFormat, Format renderTargetFormat,
                                          Format depthStencilFormat) = 0;
    virtual Result CheckDeviceMultiSampleType(Format surfaceFormat, bool windowed, uint32_t multiSampleType) = 0;
    virtual Result CreateDevice(uint32_t behaviourFlags, const PresentParams& params,
                                std::unique_ptr<Device>* out) = 0;
    /// Why the last CreateDevice failed; empty when the back end does not say.
    virtual std::string LastError() const { return std::string(); }
};
}
}
#endif
