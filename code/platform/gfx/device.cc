/*
 * Keeps the pipeline state of a Direct3D-9-style device in one DeviceState. Setters check their
 * arguments against fixed limits and the caps, store the value and raise dirty flags naming what
 * changed; samplers get one bit per unit. Create, copy, clear and draw methods validate first and
 * only then call the New..., Run..., ClearTargets, BlitRect, ReadRenderTarget and BuildProgram
 * members, so those see only arguments that passed. Draws need BeginScene first and a bound
 * program and vertex declaration. ObjectDestroyed tells listeners and then clears every binding of
 * the dying object, and ResetState rebuilds the defaults around the back buffer and its automatic
 * depth-stencil.
 */
#include "platform/gfx/device.h"

#include <cstring>

namespace platform
{
namespace gfx
{
namespace
{
/// Render targets and dynamic resources live in the default pool only.
bool PoolTakes(Pool pool, uint32_t usage)
{
    // False only for render-target, depth-stencil or dynamic usage asked in the managed pool;
    // every other pool and usage pair passes.
    return !((usage & (UsageRenderTarget | UsageDepthStencil | UsageDynamic)) && pool == Pool::Managed);
}

/// NotAvailable unless a texture of `usage` can hold `format`.
Result TextureFormatCheck(Format format, uint32_t usage)
{
    // Depth formats are allowed only with depth-stencil usage; other formats must be texture
    // formats, and compressed ones cannot be render targets.
    if (IsDepthFormat(format))
    {
        return (usage & UsageDepthStencil) ? Result::Ok : Result::NotAvailable;
    }
    if (!IsTextureFormat(format) || ((usage & UsageRenderTarget) && IsCompressed(format)))
    {
        return Result::NotAvailable;
    }
    return Result::Ok;
}

/// The whole surface when `given` is null.
Rect RectIn(const Surface* surface, const Rect* given)
{
    if (given)
    {
        return *given;
    }
    // Only right and bottom are set; left and top keep Rect's defaults.
    Rect all;
    all.right = int32_t(surface->Width());
    all.bottom = int32_t(surface->Height());
    return all;
}

bool InsideAndNotEmpty(const Rect& r, const Surface* surface)
{
    // Right and bottom are exclusive, so a rect such as {0, 0, 0, 10} is empty and refused, as is
    // one reaching past the surface.
    return r.left >= 0 && r.top >= 0 && r.right <= int32_t(surface->Width()) &&
           r.bottom <= int32_t(surface->Height()) && r.left < r.right && r.top < r.bottom;
}

bool IsIndexFormat(Format format)
{
    return format == Format::Index16 || format == Format::Index32;
}
}

Device::Device(const Caps& caps, const PresentParams& params, uint32_t behaviourFlags)
    : caps(caps), presentParams(params), behaviourFlags(behaviourFlags)
{
    // The starting vertex-processing mode follows the creation flag, and ResetState preserves it.
    this->state.softwareVertexProcessing = (behaviourFlags & CreateSoftwareVertexProcessing) != 0;
    for (uint32_t i = 0; i < 256; ++i)
    {
        // Identity ramp: i * 257 spreads 0..255 over the full 16-bit range, since 255 * 257 =
        // 65535.
        uint16_t v = uint16_t(i * 257);
        this->gammaRamp.red[i] = v;
        this->gammaRamp.green[i] = v;
        this->gammaRamp.blue[i] = v;
    }
}

Device::~Device() = default;

DisplayMode Device::GetDisplayMode() const
{
    DisplayMode mode;
    // Reports the present parameters; no display is queried.
    mode.width = this->presentParams.backBufferWidth;
    mode.height = this->presentParams.backBufferHeight;
    mode.refreshRate = this->presentParams.refreshRate;
    mode.format = this->presentParams.backBufferFormat;
    return mode;
}

Result Device::PresentImmediate()
{
    // a back end without a display has no refresh to wait for
    return this->Present();
}

Result Device::SetDialogBoxMode(bool enable)
{
    this->dialogBoxMode = enable;
    return Result::Ok;
}

Result Device::SetSoftwareVertexProcessing(bool software)
{
    // Switching is allowed only on a device created with mixed vertex processing; otherwise the
    // mode fixed at creation stays.
    if (!(this->behaviourFlags & CreateMixedVertexProcessing))
    {
        return Result::InvalidCall;
    }
    this->state.softwareVertexProcessing = software;
    return Result::Ok;
}

Result Device::SetGammaRamp(const GammaRamp& ramp, bool)
{
    this->gammaRamp = ramp;
    return Result::Ok;
}

Result Device::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, Surface* image)
{
    // The image must be an A8R8G8B8 surface with memory data and the hot spot must lie inside it;
    // only the hot spot is stored.
    if (!image || image->GetFormat() != Format::A8R8G8B8 || !image->MemoryData() ||
        hotSpotX >= image->Width() || hotSpotY >= image->Height())
    {
        return Result::InvalidCall;
    }
    this->cursorHotSpotX = hotSpotX;
    this->cursorHotSpotY = hotSpotY;
    return Result::Ok;
}

void Device::SetCursorPosition(int x, int y)
{
    this->cursorX = x;
    this->cursorY = y;
}

bool Device::ShowCursor(bool show)
{
    // Returns the previous visibility so a caller can restore it.
    bool was = this->cursorShown;
    this->cursorShown = show;
    return was;
}

Result Device::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails, as does EndScene outside a scene; draws check
    // inScene through CheckDraw.
    if (this->state.inScene)
    {
        return Result::InvalidCall;
    }
    this->state.inScene = true;
    return Result::Ok;
}

Result Device::EndScene()
{
    if (!this->state.inScene)
    {
        return Result::InvalidCall;
    }
    this->state.inScene = false;
    return Result::Ok;
}

Result Device::SetRenderTarget(uint32_t index, Surface* surface)
{
    // The index must fit both the fixed array and the caps; slot 0 can never be unbound, other
    // slots accept null.
    if (index >= MaxRenderTargets || index >= this->caps.numSimultaneousRTs)
    {
        return Result::InvalidCall;
    }
    if (!surface)
    {
        if (index == 0)
        {
            return Result::InvalidCall;
        }
    }
    else if (!surface->IsRenderTarget())
    {
        return Result::InvalidCall;
    }
    this->state.renderTargets[index] = surface;
    this->state.targetsDirty = true;
    // Setting target 0 resets viewport and scissor to the whole new surface, e.g. 800 x 600 gives
    // scissor {0, 0, 800, 600}; any other viewport or scissor must be set after this call.
    if (index == 0)
    {
        Viewport vp;
        vp.width = surface->Width();
        vp.height = surface->Height();
        this->state.viewport = vp;
        this->state.viewportDirty = true;
        Rect all;
        all.right = int32_t(surface->Width());
        all.bottom = int32_t(surface->Height());
        this->state.scissorRect = all;
        this->state.scissorDirty = true;
    }
    return Result::Ok;
}

Surface* Device::GetRenderTarget(uint32_t index) const
{
    // Out-of-range indices give null instead of failing.
    return index < MaxRenderTargets ? this->state.renderTargets[index] : nullptr;
}

Result Device::SetDepthStencilSurface(Surface* surface)
{
    // Null unbinds the depth buffer; a non-null surface must be a depth-stencil surface.
    if (surface && !surface->IsDepthStencil())
    {
        return Result::InvalidCall;
    }
    this->state.depthStencil = surface;
    this->state.targetsDirty = true;
    return Result::Ok;
}

Result Device::SetViewport(const Viewport& viewport)
{
    // Requires 0 <= minZ <= maxZ <= 1; the rectangle itself is not checked against the target.
    if (viewport.minZ < 0.0f || viewport.maxZ > 1.0f || viewport.minZ > viewport.maxZ)
    {
        return Result::InvalidCall;
    }
    this->state.viewport = viewport;
    this->state.viewportDirty = true;
    return Result::Ok;
}

Result Device::SetScissorRect(const Rect& rect)
{
    // Stored as given, with no check against the render target.
    this->state.scissorRect = rect;
    this->state.scissorDirty = true;
    return Result::Ok;
}

Result Device::SetClipPlane(uint32_t index, const float plane[4])
{
    // The setter honours caps.maxUserClipPlanes while GetClipPlane checks only the array size.
    if (index >= MaxClipPlanes || index >= this->caps.maxUserClipPlanes || !plane)
    {
        return Result::InvalidCall;
    }
    memcpy(this->state.clipPlanes[index], plane, sizeof(float) * 4);
    this->state.clipPlanesDirty = true;
    return Result::Ok;
}

Result Device::GetClipPlane(uint32_t index, float plane[4]) const
{
    if (index >= MaxClipPlanes || !plane)
    {
        return Result::InvalidCall;
    }
    memcpy(plane, this->state.clipPlanes[index], sizeof(float) * 4);
    return Result::Ok;
}

Result Device::SetRenderState(RenderState s, uint32_t value)
{
    if (s >= RenderState::NumRenderStates)
    {
        return Result::InvalidCall;
    }
    uint32_t& slot = this->state.renderStates[uint32_t(s)];
    // Flags are raised only when the value changes, so repeating a state marks nothing; Ambient
    // also dirties lights because GetLightBlock reads it, and ClipPlaneEnable dirties the clip
    // planes.
    if (slot != value)
    {
        slot = value;
        this->state.renderStatesDirty = true;
        if (s == RenderState::Ambient)
        {
            this->state.lightsDirty = true;
        }
        if (s == RenderState::ClipPlaneEnable)
        {
            this->state.clipPlanesDirty = true;
        }
    }
    return Result::Ok;
}

Result Device::SetSamplerState(uint32_t unit, SamplerState s, uint32_t value)
{
    if (unit >= MaxSamplers || s >= SamplerState::NumSamplerStates)
    {
        return Result::InvalidCall;
    }
    uint32_t& slot = this->state.samplerStates[unit][uint32_t(s)];
    if (slot != value)
    {
        slot = value;
        // One bit per unit, e.g. unit 3 sets 0x8; this needs MaxSamplers to be at most 32.
        this->state.samplersDirty |= 1u << unit;
    }
    return Result::Ok;
}

uint32_t Device::GetSamplerState(uint32_t unit, SamplerState s) const
{
    if (unit >= MaxSamplers || s >= SamplerState::NumSamplerStates)
    {
        // Bad arguments return 0, which cannot be told apart from a state whose value is 0.
        return 0;
    }
    return this->state.samplerStates[unit][uint32_t(s)];
}

Result Device::SetTexture(uint32_t unit, BaseTexture* texture)
{
    if (unit >= MaxSamplers)
    {
        return Result::InvalidCall;
    }
    // Rebinding the same texture leaves the unit's dirty bit alone.
    if (this->state.textures[unit] != texture)
    {
        this->state.textures[unit] = texture;
        this->state.samplersDirty |= 1u << unit;
    }
    return Result::Ok;
}

BaseTexture* Device::GetTexture(uint32_t unit) const
{
    return unit < MaxSamplers ? this->state.textures[unit] : nullptr;
}

Result Device::SetLight(uint32_t index, const Light& light)
{
    if (index >= MaxLights)
    {
        return Result::InvalidCall;
    }
    this->state.lights[index] = light;
    this->state.lightsDirty = true;
    return Result::Ok;
}

Result Device::GetLight(uint32_t index, Light* out) const
{
    if (index >= MaxLights || !out)
    {
        return Result::InvalidCall;
    }
    *out = this->state.lights[index];
    return Result::Ok;
}

Result Device::LightEnable(uint32_t index, bool enable)
{
    if (index >= MaxLights)
    {
        return Result::InvalidCall;
    }
    // Enabling is separate from SetLight; GetLightBlock marks a disabled light by a type of 0.
    this->state.lightEnabled[index] = enable;
    this->state.lightsDirty = true;
    return Result::Ok;
}

bool Device::GetLightEnable(uint32_t index) const
{
    return index < MaxLights && this->state.lightEnabled[index];
}

LightBlock Device::GetLightBlock() const
{
    LightBlock block;
    // Zeroing first leaves every field not written below at 0.
    memset(&block, 0, sizeof(block));
    ColorValue ambient = ToColorValue(this->state.renderStates[uint32_t(RenderState::Ambient)]);
    block.ambient[0] = ambient.r;
    block.ambient[1] = ambient.g;
    block.ambient[2] = ambient.b;
    block.ambient[3] = ambient.a;
    for (uint32_t i = 0; i < MaxLights; ++i)
    {
        const Light& l = this->state.lights[i];
        LightBlock::Entry& e = block.light[i];
        const ColorValue* colors[3] = {&l.diffuse, &l.specular, &l.ambient};
        float* targets[3] = {e.diffuse, e.specular, e.ambient};
        for (int c = 0; c < 3; ++c)
        {
            targets[c][0] = colors[c]->r;
            targets[c][1] = colors[c]->g;
            targets[c][2] = colors[c]->b;
            targets[c][3] = colors[c]->a;
        }
        for (int k = 0; k < 3; ++k)
        {
            e.position[k] = l.position[k];
            e.direction[k] = l.direction[k];
        }
        // Fourth components carry scalars: position.w is the range and direction.w the falloff;
        // cone holds theta, phi and the light type, 0 when the light is disabled.
        e.position[3] = l.range;
        e.direction[3] = l.falloff;
        e.attenuation[0] = l.attenuation0;
        e.attenuation[1] = l.attenuation1;
        e.attenuation[2] = l.attenuation2;
        e.cone[0] = l.theta;
        e.cone[1] = l.phi;
        e.cone[2] = this->state.lightEnabled[i] ? float(uint32_t(l.type)) : 0.0f;
    }
    return block;
}

Result Device::SetVertexDeclaration(VertexDeclaration* declaration)
{
    if (this->state.declaration != declaration)
    {
        this->state.declaration = declaration;
        this->state.streamsDirty = true;
    }
    return Result::Ok;
}

Result Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    // Checked against caps.maxStreams here, but SetStreamSourceFreq and GetStreamSource check only
    // MaxStreams.
    if (stream >= MaxStreams || stream >= this->caps.maxStreams)
    {
        return Result::InvalidCall;
    }
    StreamSource& s = this->state.streams[stream];
    s.buffer = buffer;
    s.offset = offset;
    s.stride = stride;
    this->state.streamsDirty = true;
    return Result::Ok;
}

const StreamSource& Device::GetStreamSource(uint32_t stream) const
{
    // A static default gives out-of-range callers a reference that stays valid.
    static const StreamSource none;
    return stream < MaxStreams ? this->state.streams[stream] : none;
}

Result Device::SetStreamSourceFreq(uint32_t stream, StreamFrequency frequency, uint32_t divider)
{
    // Any non-per-vertex frequency needs caps.instancing, indexed data is allowed only on stream 0
    // and instance data never on stream 0; per-vertex streams always get divider 1.
    if (stream >= MaxStreams || (frequency != StreamFrequency::PerVertex && !this->caps.instancing) ||
        (frequency == StreamFrequency::IndexedData && stream != 0) ||
        (frequency == StreamFrequency::InstanceData && stream == 0))
    {
        return Result::InvalidCall;
    }
    StreamSource& s = this->state.streams[stream];
    s.frequency = frequency;
    s.divider = frequency == StreamFrequency::PerVertex ? 1 : divider;
    this->state.streamsDirty = true;
    return Result::Ok;
}

Result Device::SetIndices(IndexBuffer* indices)
{
    if (this->state.indices != indices)
    {
        this->state.indices = indices;
        this->state.streamsDirty = true;
    }
    return Result::Ok;
}

Result Device::SetProgram(Program* program)
{
    // No equality check and no dirty flag; CheckDraw reads the program directly.
    this->state.program = program;
    return Result::Ok;
}

void Device::AddObjectListener(DeviceObjectListener* listener)
{
    // Duplicates are not filtered; a listener added twice is notified twice and needs two
    // removals.
    this->objectListeners.push_back(listener);
}

void Device::RemoveObjectListener(DeviceObjectListener* listener)
{
    // Removes only the first match; an unknown listener is ignored.
    for (size_t i = 0; i < this->objectListeners.size(); ++i)
    {
        if (this->objectListeners[i] == listener)
        {
            this->objectListeners.erase(this->objectListeners.begin() + long(i));
            return;
        }
    }
}

void Device::ObjectDestroyed(DeviceObject* object)
{
    // Listeners are told before the bindings are cleared, so they still see the object bound in
    // the state.
    for (DeviceObjectListener* listener : this->objectListeners)
    {
        listener->OnDeviceObjectDestroyed(object);
    }
    // Every slot holding the object is cleared and marked dirty so no binding points at a
    // destroyed object; the program slot has no dirty flag.
    DeviceState& s = this->state;
    for (uint32_t i = 0; i < MaxSamplers; ++i)
    {
        if (s.textures[i] == object)
        {
            s.textures[i] = nullptr;
            s.samplersDirty |= 1u << i;
        }
    }
    for (uint32_t i = 0; i < MaxStreams; ++i)
    {
        if (s.streams[i].buffer == object)
        {
            s.streams[i].buffer = nullptr;
            s.streamsDirty = true;
        }
    }
    if (s.indices == object)
    {
        s.indices = nullptr;
        s.streamsDirty = true;
    }
    if (s.declaration == object)
    {
        s.declaration = nullptr;
        s.streamsDirty = true;
    }
    if (s.program == object)
    {
        s.program = nullptr;
    }
    for (uint32_t i = 0; i < MaxRenderTargets; ++i)
    {
        if (s.renderTargets[i] == object)
        {
            s.renderTargets[i] = nullptr;
            s.targetsDirty = true;
        }
    }
    if (s.depthStencil == object)
    {
        s.depthStencil = nullptr;
        s.targetsDirty = true;
    }
}

void Device::ResetState(Surface* backBuffer, Surface* autoDepthStencil)
{
    // Everything returns to DeviceState defaults except the vertex-processing mode chosen at
    // creation or by SetSoftwareVertexProcessing.
    bool software = this->state.softwareVertexProcessing;
    this->state = DeviceState();
    this->state.softwareVertexProcessing = software;
    // With no automatic depth-stencil, depth testing starts off.
    if (!autoDepthStencil)
    {
        this->state.renderStates[uint32_t(RenderState::ZEnable)] = ZBufferFalse;
    }
    this->state.renderTargets[0] = backBuffer;
    this->state.depthStencil = autoDepthStencil;
    // Viewport and scissor cover the back buffer as sized by the present parameters.
    Viewport vp;
    vp.width = this->presentParams.backBufferWidth;
    vp.height = this->presentParams.backBufferHeight;
    this->state.viewport = vp;
    Rect all;
    all.right = int32_t(vp.width);
    all.bottom = int32_t(vp.height);
    this->state.scissorRect = all;
}

Result Device::CheckDraw() const
{
    // Every draw needs an open scene, a program and a vertex declaration; stream sources are not
    // checked here.
    if (!this->state.inScene || !this->state.program || !this->state.declaration)
    {
        return Result::InvalidCall;
    }
    return Result::Ok;
}

Result Device::CreateVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool, std::unique_ptr<VertexBuffer>* out)
{
    // Zero sizes and pool and usage pairs refused by PoolTakes fail before NewVertexBuffer is
    // called.
    if (!out || byteSize == 0 || !PoolTakes(pool, usage))
    {
        return Result::InvalidCall;
    }
    *out = this->NewVertexBuffer(byteSize, usage, pool);
    return Result::Ok;
}

Result Device::CreateIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool,
                                 std::unique_ptr<IndexBuffer>* out)
{
    if (!out || byteSize == 0 || !IsIndexFormat(format) || !PoolTakes(pool, usage))
    {
        return Result::InvalidCall;
    }
    *out = this->NewIndexBuffer(byteSize, usage, format, pool);
    return Result::Ok;
}

Result Device::CreateVertexDeclaration(const std::vector<VertexElement>& elements,
                                       std::unique_ptr<VertexDeclaration>* out)
{
    if (!out || elements.empty())
    {
        return Result::InvalidCall;
    }
    for (const VertexElement& e : elements)
    {
        if (e.stream >= MaxStreams || AttributeSlot(e.usage, e.usageIndex) < 0 || e.type == DeclType::Unused)
        {
            return Result::InvalidCall;
        }
    }
    out->reset(new VertexDeclaration(this, elements));
    return Result::Ok;
}

Result Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                             Pool pool, std::unique_ptr<Texture>* out)
{
    if (!out || width == 0 || height == 0 || width > this->caps.maxTextureWidth ||
        height > this->caps.maxTextureHeight || !PoolTakes(pool, usage))
    {
        return Result::InvalidCall;
    }
    // Format support is checked before the level count, so an unsupported format reports
    // NotAvailable even when levels are also wrong; render-target and depth textures must have
    // exactly one level.
    Result r = TextureFormatCheck(format, usage);
    if (Failed(r))
    {
        return r;
    }
    if ((usage & (UsageRenderTarget | UsageDepthStencil)) && levels != 1)
    {
        return Result::InvalidCall;
    }
    *out = this->NewTexture(width, height, levels, usage, format, pool);
    return Result::Ok;
}

Result Device::CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                                 std::unique_ptr<CubeTexture>* out)
{
    // The edge is checked against maxTextureWidth only; depth-stencil usage is refused outright
    // and a depth format gives NotAvailable.
    if (!out || edgeLength == 0 || edgeLength > this->caps.maxTextureWidth || !PoolTakes(pool, usage) ||
        (usage & UsageDepthStencil))
    {
        return Result::InvalidCall;
    }
    Result r = TextureFormatCheck(format, usage);
    if (Failed(r) || IsDepthFormat(format))
    {
        return Failed(r) ? r : Result::NotAvailable;
    }
    if ((usage & UsageRenderTarget) && levels != 1)
    {
        return Result::InvalidCall;
    }
    *out = this->NewCubeTexture(edgeLength, levels, usage, format, pool);
    return Result::Ok;
}

Result Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSampleType,
                                         bool, std::unique_ptr<Surface>* out)
{
    if (!out || width == 0 || height == 0 || !IsDepthFormat(format))
    {
        return Result::InvalidCall;
    }
    // Any multisampled request is reported as unsupported rather than invalid.
    if (multiSampleType != 0)
    {
        return Result::NotAvailable;
    }
    SurfaceDesc d;
    d.format = format;
    d.usage = UsageDepthStencil;
    d.pool = Pool::Default;
    d.width = width;
    d.height = height;
    *out = this->NewDepthStencilSurface(d);
    return Result::Ok;
}

Result Device::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                           std::unique_ptr<Surface>* out)
{
    // Managed pool, depth formats and formats with no bits per pixel are refused; the surface is
    // built here rather than through a New member.
    if (!out || width == 0 || height == 0 || pool == Pool::Managed || IsDepthFormat(format) ||
        BitsPerPixel(format) == 0)
    {
        return Result::InvalidCall;
    }
    SurfaceDesc d;
    d.format = format;
    d.pool = pool;
    d.width = width;
    d.height = height;
    out->reset(new Surface(this, d, true, true));
    return Result::Ok;
}

Result Device::CreateQuery(QueryType type, std::unique_ptr<Query>* out)
{
    // Occlusion is the only query type; every other type is NotAvailable.
    if (type != QueryType::Occlusion)
    {
        return Result::NotAvailable;
    }
    return this->NewQuery(type, out);
}

Result Device::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                             std::unique_ptr<Program>* out, std::string* log)
{
    if (!out)
    {
        return Result::InvalidCall;
    }
    return this->BuildProgram(vertexSource, fragmentSource, out, log);
}

Result Device::GetRenderTargetData(Surface* renderTarget, Surface* destination)
{
    // Needs a render-target source and a non-render-target destination with memory data, of equal
    // size and format, and a format that is not compressed.
    if (!renderTarget || !destination || !renderTarget->IsRenderTarget() || destination->IsRenderTarget() ||
        renderTarget->Width() != destination->Width() || renderTarget->Height() != destination->Height() ||
        renderTarget->GetFormat() != destination->GetFormat() || !destination->MemoryData() ||
        IsCompressed(renderTarget->GetFormat()))
    {
        return Result::InvalidCall;
    }
    return this->ReadRenderTarget(renderTarget, destination);
}

Result Device::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                           TextureFilter filter)
{
    if (!source || !dest || !source->IsRenderTarget() || !dest->IsRenderTarget())
    {
        return Result::InvalidCall;
    }
    // Null rects mean the whole surface; both rects must be non-empty and inside their surfaces,
    // and their sizes may differ.
    Rect s = RectIn(source, sourceRect);
    Rect d = RectIn(dest, destRect);
    if (!InsideAndNotEmpty(s, source) || !InsideAndNotEmpty(d, dest))
    {
        return Result::InvalidCall;
    }
    return this->BlitRect(source, s, dest, d, filter);
}

Result Device::Clear(uint32_t clearFlags, Color color, float z, uint32_t stencil)
{
    Surface* ds = this->state.depthStencil;
    // Z or stencil clears need a bound depth-stencil, and stencil clears also need stencil bits;
    // with ClearStencil set and no depth-stencil the first test already holds, so ds is never read
    // as null.
    if (((clearFlags & (ClearZBuffer | ClearStencil)) && !ds) ||
        ((clearFlags & ClearStencil) && StencilBits(ds->GetFormat()) == 0))
    {
        return Result::InvalidCall;
    }
    this->ClearTargets(clearFlags, color, z, stencil);
    return Result::Ok;
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    Result r = this->CheckDraw();
    // A primitive count for which VertexCountOf gives 0 is refused.
    if (Failed(r) || VertexCountOf(type, primitiveCount) == 0)
    {
        return Failed(r) ? r : Result::InvalidCall;
    }
    this->RunDrawPrimitive(type, startVertex, primitiveCount);
    return Result::Ok;
}

Result Device::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                    uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount)
{
    Result r = this->CheckDraw();
    uint32_t n = VertexCountOf(type, primitiveCount);
    if (Failed(r) || n == 0 || !this->state.indices)
    {
        return Failed(r) ? r : Result::InvalidCall;
    }
    const IndexBuffer* ib = this->state.indices;
    // Checked in 64 bits so a large startIndex cannot overflow; e.g. start 100 and 300 indices of
    // 2 bytes need 800 bytes in the buffer. Vertex ranges are not checked.
    if ((uint64_t(startIndex) + n) * ib->IndexSize() > ib->GetByteSize())
    {
        return Result::InvalidCall;
    }
    this->RunDrawIndexedPrimitive(type, baseVertexIndex, minIndex, numVertices, startIndex, primitiveCount);
    return Result::Ok;
}

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    Result r = this->CheckDraw();
    if (Failed(r) || VertexCountOf(type, primitiveCount) == 0 || !vertices || stride == 0)
    {
        return Failed(r) ? r : Result::InvalidCall;
    }
    this->RunDrawPrimitiveUP(type, primitiveCount, vertices, stride);
    // Afterwards stream 0 is unbound, so the caller must set it again before a draw from buffers.
    this->UnbindUserStreams(false);
    return Result::Ok;
}

Result Device::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t primitiveCount, const void* indices, Format indexFormat,
                                      const void* vertices, uint32_t stride)
{
    Result r = this->CheckDraw();
    if (Failed(r) || VertexCountOf(type, primitiveCount) == 0 || !vertices || !indices || stride == 0 ||
        numVertices == 0 || !IsIndexFormat(indexFormat))
    {
        return Failed(r) ? r : Result::InvalidCall;
    }
    this->RunDrawIndexedPrimitiveUP(type, minIndex, numVertices, primitiveCount, indices, indexFormat, vertices,
                                    stride);
    // Also unbinds the index buffer, which must be set again for indexed draws from buffers.
    this->UnbindUserStreams(true);
    return Result::Ok;
}

void Device::UnbindUserStreams(bool indices)
{
    // Only stream 0's buffer, offset and stride are reset; its frequency and divider stay.
    StreamSource& s0 = this->state.streams[0];
    s0.buffer = nullptr;
    s0.offset = 0;
    s0.stride = 0;
    if (indices)
    {
        this->state.indices = nullptr;
    }
    this->state.streamsDirty = true;
}
}
}
