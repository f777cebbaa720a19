/*
 * Implements a device that renders nothing but can be watched by tests. The public overrides
 * optionally record each call as text with a count per name, then defer to Device. The hook
 * overrides hold the null behaviour: draws are counted and may keep the floats read from stream
 * zero, clears may fill a 32-bit render target's memory, programs fail only on "#error", and
 * queries answer from a queue the test fills. Tests steer failures through cooperativeLevel,
 * resetResult, queriesAvailable and QueryNotReadyPolls.
 */
#include "platform/gfx/null/nulldevice.h"

#include "platform/gfx/null/nullprogram.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace platform
{
namespace gfx
{
namespace
{
// Ends the recursion once every argument has been written.
void Append(std::ostringstream&)
{
}

// Writes the arguments separated by commas, with a comma only while more follow, so Append(s, 1,
// "a", 2.5f) gives "1, a, 2.5".
template <class T, class... Rest>
void Append(std::ostringstream& s, const T& first, const Rest&... rest)
{
    s << first;
    if (sizeof...(rest) > 0)
    {
        s << ", ";
    }
    Append(s, rest...);
}

// Builds one record line: CallText("SetViewport", 0, 0, 640, 480) gives "SetViewport(0, 0, 640,
// 480)", and a call with no arguments gives "Present()".
template <class... Args>
std::string CallText(const char* name, const Args&... args)
{
    std::ostringstream s;
    s << name << "(";
    Append(s, args...);
    s << ")";
    return s.str();
}

// Lowercase and unpadded, so 255 gives "0xff"; colours are recorded this way.
std::string Hex(uint32_t v)
{
    std::ostringstream s;
    s << "0x" << std::hex << v;
    return s.str();
}

const char* PrimitiveName(PrimitiveType t)
{
    switch (t)
    {
    case PrimitiveType::PointList: return "PointList";
    case PrimitiveType::LineList: return "LineList";
    case PrimitiveType::LineStrip: return "LineStrip";
    case PrimitiveType::TriangleList: return "TriangleList";
    case PrimitiveType::TriangleStrip: return "TriangleStrip";
    case PrimitiveType::TriangleFan: return "TriangleFan";
    }
    return "?";
}

// Buffers and textures keep their data only in base-class memory, so the unlock and level-change
// hooks have nothing to push anywhere.
class NullVertexBuffer : public VertexBuffer
{
public:
    using VertexBuffer::VertexBuffer;

protected:
    void OnUnlock(uint32_t, uint32_t, bool) override {}
};

class NullIndexBuffer : public IndexBuffer
{
public:
    using IndexBuffer::IndexBuffer;

protected:
    void OnUnlock(uint32_t, uint32_t, bool) override {}
};

class NullTexture : public Texture
{
public:
    using Texture::Texture;

protected:
    void OnLevelChanged(uint32_t, uint32_t) override {}
};

class NullCubeTexture : public CubeTexture
{
public:
    using CubeTexture::CubeTexture;

protected:
    void OnLevelChanged(uint32_t, uint32_t) override {}
};

// Occlusion query answered from the device: the result and the number of NotReady polls are both
// fixed at the moment the query ends.
class NullQuery : public Query
{
public:
    NullQuery(NullDevice* device, QueryType type) : Query(device, type) {}

    Result Issue(uint32_t flags) override
    {
        NullDevice* d = static_cast<NullDevice*>(this->device);
        // A begin drops any earlier answer. With both flags in one call, the query begins and ends
        // at once and gets a result.
        if (flags & IssueBegin)
        {
            this->begun = true;
            this->answered = false;
        }
        if (flags & IssueEnd)
        {
            if (!this->begun)
            {
                return Result::InvalidCall;
            }
            this->begun = false;
            this->answered = true;
            // Taking the values here means later changes to the queue or to the poll count affect
            // only queries that end afterwards.
            this->result = d->NextOcclusionResult();
            this->pollsLeft = d->QueryNotReadyPolls();
        }
        return Result::Ok;
    }

    Result GetData(uint32_t* visiblePixels, bool) override
    {
        NullDevice* d = static_cast<NullDevice*>(this->device);
        // A lost device wins over every other answer, even for a query that already has a result.
        if (d->IsLost())
        {
            return Result::DeviceLost;
        }
        if (!this->answered)
        {
            return Result::InvalidCall;
        }
        // With QueryNotReadyPolls at 2, the first two GetData calls give NotReady and the third
        // gives Ok with the result.
        if (this->pollsLeft > 0)
        {
            --this->pollsLeft;
            return Result::NotReady;
        }
        if (visiblePixels)
        {
            *visiblePixels = this->result;
        }
        return Result::Ok;
    }

private:
    bool begun = false;
    bool answered = false;
    uint32_t result = 0;
    uint32_t pollsLeft = 0;
};

}

NullDevice::NullDevice(const Caps& caps, const PresentParams& params, uint32_t behaviourFlags)
    : Device(caps, params, behaviourFlags)
{
    // The surfaces are made first so that ResetState can point the render target and depth state
    // at them.
    this->MakeSurfaces();
    this->ResetState(this->backBuffer.get(), this->autoDepthStencil.get());
}

NullDevice::~NullDevice()
{
    // The surfaces are released here, while the NullDevice is still whole, rather than later from
    // the base destructor.
    this->backBuffer.reset();
    this->autoDepthStencil.reset();
}

// Rebuilds both surfaces from presentParams. The auto depth-stencil surface reuses the back
// buffer's size and pool; without enableAutoDepthStencil it stays null.
void NullDevice::MakeSurfaces()
{
    SurfaceDesc d;
    d.format = this->presentParams.backBufferFormat;
    d.usage = UsageRenderTarget;
    d.pool = Pool::Default;
    d.width = this->presentParams.backBufferWidth;
    d.height = this->presentParams.backBufferHeight;
    this->backBuffer.reset(new Surface(this, d, true, false));
    this->autoDepthStencil.reset();
    if (this->presentParams.enableAutoDepthStencil)
    {
        d.format = this->presentParams.autoDepthStencilFormat;
        d.usage = UsageDepthStencil;
        this->autoDepthStencil.reset(new Surface(this, d, false, false));
    }
}

template <class... Args> void NullDevice::RecordCall(const char* name, const Args&... args)
{
    // no text is put together unless a test reads the record
    if (this->recording)
    {
        this->Record(CallText(name, args...));
    }
}

// Checks recording again because it can be called directly. The count key is the text before the
// first '(', so "Clear(0x1, ...)" counts under "Clear"; text with no '(' counts under its whole
// self.
void NullDevice::Record(const std::string& call)
{
    if (!this->recording)
    {
        return;
    }
    this->calls.push_back(call);
    std::string name = call.substr(0, call.find('('));
    ++this->counts[name];
}

uint32_t NullDevice::CountOf(const std::string& name) const
{
    // Uses find so that asking about a name never seen gives 0 and adds no entry.
    auto it = this->counts.find(name);
    return it == this->counts.end() ? 0 : it->second;
}

// Empties the record and the draw, primitive and present counters along with the kept vertices;
// queued occlusion results remain.
void NullDevice::ClearCalls()
{
    this->calls.clear();
    this->counts.clear();
    this->numDrawCalls = 0;
    this->numPrimitives = 0;
    this->numPresents = 0;
    this->drawn.clear();
}

// Keeps the floats of vertices first to first+count at the given stride, clipped to the available
// bytes. With stride 12, first 2, count 3 and 48 bytes available, begin is 24, end is min(48, 60)
// = 48, and 6 floats are kept. Trailing bytes short of a whole float are dropped.
void NullDevice::KeepVertices(const VertexBuffer* buffer, const uint8_t* base, size_t available, uint32_t first,
                              uint32_t count, uint32_t stride)
{
    if (!this->keepVertices || !base || 0 == stride)
    {
        return;
    }
    DrawnVertices d;
    d.buffer = buffer;
    d.stride = stride;
    // a range past the data keeps what there is: the draw itself was valid
    const size_t begin = std::min(available, size_t(first) * stride);
    const size_t end = std::min(available, (size_t(first) + count) * stride);
    d.floats.resize((end - begin) / sizeof(float));
    memcpy(d.floats.data(), base + begin, d.floats.size() * sizeof(float));
    this->drawn.push_back(std::move(d));
}

const uint8_t* NullDevice::StreamZero(size_t* available) const
{
    const StreamSource& s = this->state.streams[0];
    // An offset past the buffer's end gives no data; an offset exactly at the end gives a pointer
    // with 0 bytes available.
    if (!s.buffer || s.offset > s.buffer->GetByteSize())
    {
        *available = 0;
        return nullptr;
    }
    *available = s.buffer->GetByteSize() - s.offset;
    return s.buffer->Data() + s.offset;
}

void NullDevice::QueueOcclusionResults(const std::vector<uint32_t>& results)
{
    // Results queue up first in, first out across calls, one per ended query.
    this->occlusionResults.insert(this->occlusionResults.end(), results.begin(), results.end());
}

uint32_t NullDevice::NextOcclusionResult()
{
    if (this->occlusionResults.empty())
    {
        // With the queue empty a query reports 1 visible pixel.
        return 1;
    }
    uint32_t r = this->occlusionResults.front();
    this->occlusionResults.pop_front();
    return r;
}

Result NullDevice::TestCooperativeLevel()
{
    this->RecordCall("TestCooperativeLevel");
    // Returns whatever cooperativeLevel the test has set.
    return this->cooperativeLevel;
}

Result NullDevice::Reset(const PresentParams& params)
{
    this->RecordCall("Reset", params.backBufferWidth, params.backBufferHeight,
                          FormatName(params.backBufferFormat), FormatName(params.autoDepthStencilFormat));
    // Refusals come in order: a lost device first, then any live default-pool resource, then a
    // failure the test set in resetResult. Only a call that passes all three rebuilds the surfaces
    // and state and marks the device Ok. The call is recorded even when refused.
    if (this->cooperativeLevel == Result::DeviceLost)
    {
        return Result::DeviceLost;
    }
    if (this->NumDefaultPoolResources() > 0)
    {
        return Result::InvalidCall;
    }
    if (Failed(this->resetResult))
    {
        return this->resetResult;
    }
    this->presentParams = params;
    this->MakeSurfaces();
    this->ResetState(this->backBuffer.get(), this->autoDepthStencil.get());
    this->cooperativeLevel = Result::Ok;
    return Result::Ok;
}

Result NullDevice::Present()
{
    this->RecordCall("Present");
    // Presenting inside a scene is InvalidCall, and any cooperative level other than Ok reports
    // DeviceLost. Only successful presents are counted.
    if (this->state.inScene)
    {
        return Result::InvalidCall;
    }
    if (this->cooperativeLevel != Result::Ok)
    {
        return Result::DeviceLost;
    }
    ++this->numPresents;
    return Result::Ok;
}

Result NullDevice::SetDialogBoxMode(bool enable)
{
    // Each override from here records its call, with pointers and booleans written as 1 or 0 and
    // enums as numbers, and then returns what Device returns.
    this->RecordCall("SetDialogBoxMode", enable ? 1 : 0);
    return Device::SetDialogBoxMode(enable);
}

Result NullDevice::SetSoftwareVertexProcessing(bool software)
{
    this->RecordCall("SetSoftwareVertexProcessing", software ? 1 : 0);
    return Device::SetSoftwareVertexProcessing(software);
}

Result NullDevice::SetGammaRamp(const GammaRamp& ramp, bool calibrate)
{
    this->RecordCall("SetGammaRamp", calibrate ? 1 : 0);
    return Device::SetGammaRamp(ramp, calibrate);
}

Result NullDevice::SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, Surface* image)
{
    this->RecordCall("SetCursorProperties", hotSpotX, hotSpotY);
    return Device::SetCursorProperties(hotSpotX, hotSpotY, image);
}

void NullDevice::SetCursorPosition(int x, int y)
{
    this->RecordCall("SetCursorPosition", x, y);
    Device::SetCursorPosition(x, y);
}

bool NullDevice::ShowCursor(bool show)
{
    this->RecordCall("ShowCursor", show ? 1 : 0);
    return Device::ShowCursor(show);
}

Result NullDevice::CreateVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool,
                                      std::unique_ptr<VertexBuffer>* out)
{
    this->RecordCall("CreateVertexBuffer", byteSize, usage, uint32_t(pool));
    return Device::CreateVertexBuffer(byteSize, usage, pool, out);
}

Result NullDevice::CreateIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool,
                                     std::unique_ptr<IndexBuffer>* out)
{
    this->RecordCall("CreateIndexBuffer", byteSize, usage, FormatName(format), uint32_t(pool));
    return Device::CreateIndexBuffer(byteSize, usage, format, pool, out);
}

Result NullDevice::CreateVertexDeclaration(const std::vector<VertexElement>& elements,
                                           std::unique_ptr<VertexDeclaration>* out)
{
    this->RecordCall("CreateVertexDeclaration", elements.size());
    return Device::CreateVertexDeclaration(elements, out);
}

Result NullDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                 Pool pool, std::unique_ptr<Texture>* out)
{
    this->RecordCall("CreateTexture", width, height, levels, usage, FormatName(format), uint32_t(pool));
    return Device::CreateTexture(width, height, levels, usage, format, pool, out);
}

Result NullDevice::CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format,
                                     Pool pool, std::unique_ptr<CubeTexture>* out)
{
    this->RecordCall("CreateCubeTexture", edgeLength, levels, usage, FormatName(format), uint32_t(pool));
    return Device::CreateCubeTexture(edgeLength, levels, usage, format, pool, out);
}

Result NullDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                             uint32_t multiSampleType, bool discard, std::unique_ptr<Surface>* out)
{
    this->RecordCall("CreateDepthStencilSurface", width, height, FormatName(format), multiSampleType,
                          discard ? 1 : 0);
    return Device::CreateDepthStencilSurface(width, height, format, multiSampleType, discard, out);
}

Result NullDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                               std::unique_ptr<Surface>* out)
{
    this->RecordCall("CreateOffscreenPlainSurface", width, height, FormatName(format), uint32_t(pool));
    return Device::CreateOffscreenPlainSurface(width, height, format, pool, out);
}

Result NullDevice::CreateQuery(QueryType type, std::unique_ptr<Query>* out)
{
    this->RecordCall("CreateQuery", uint32_t(type));
    return Device::CreateQuery(type, out);
}

Result NullDevice::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::unique_ptr<Program>* out, std::string* log)
{
    this->RecordCall("CreateProgram");
    return Device::CreateProgram(vertexSource, fragmentSource, out, log);
}

Result NullDevice::GetRenderTargetData(Surface* renderTarget, Surface* destination)
{
    this->RecordCall("GetRenderTargetData");
    return Device::GetRenderTargetData(renderTarget, destination);
}

Result NullDevice::StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                               TextureFilter filter)
{
    this->RecordCall("StretchRect", uint32_t(filter));
    return Device::StretchRect(source, sourceRect, dest, destRect, filter);
}

std::unique_ptr<VertexBuffer> NullDevice::NewVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool)
{
    // The New hooks make the null-backed resource types defined above.
    return std::unique_ptr<VertexBuffer>(new NullVertexBuffer(this, byteSize, usage, pool));
}

std::unique_ptr<IndexBuffer> NullDevice::NewIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool)
{
    return std::unique_ptr<IndexBuffer>(new NullIndexBuffer(this, byteSize, usage, format, pool));
}

std::unique_ptr<Texture> NullDevice::NewTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                                Format format, Pool pool)
{
    return std::unique_ptr<Texture>(new NullTexture(this, width, height, levels, usage, format, pool));
}

std::unique_ptr<CubeTexture> NullDevice::NewCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage,
                                                        Format format, Pool pool)
{
    return std::unique_ptr<CubeTexture>(new NullCubeTexture(this, edgeLength, levels, usage, format, pool));
}

std::unique_ptr<Surface> NullDevice::NewDepthStencilSurface(const SurfaceDesc& desc)
{
    return std::unique_ptr<Surface>(new Surface(this, desc, false, true));
}

Result NullDevice::NewQuery(QueryType type, std::unique_ptr<Query>* out)
{
    // With queriesAvailable false every query type is refused. A null out still returns Ok, which
    // lets a caller probe for support.
    if (!this->queriesAvailable)
    {
        return Result::NotAvailable;
    }
    if (out)
    {
        out->reset(new NullQuery(this, type));
    }
    return Result::Ok;
}

Result NullDevice::BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                std::unique_ptr<Program>* out, std::string* log)
{
    // The vertex source is checked first. Any "#error" fails the build, with the log holding that
    // text up to the end of its line, so "#error no lights\nvoid main" logs "#error no lights".
    for (const std::string* source : {&vertexSource, &fragmentSource})
    {
        size_t at = source->find("#error");
        if (at != std::string::npos)
        {
            if (log)
            {
                size_t end = source->find('\n', at);
                *log = source->substr(at, end == std::string::npos ? std::string::npos : end - at);
            }
            return Result::Fail;
        }
    }
    std::vector<UniformInfo> uniforms;
    std::vector<std::string> attributes;
    // Uniforms and attributes are parsed from the sources so the program reports what a real build
    // would have found.
    NullProgram::ParseSources(vertexSource, fragmentSource, &uniforms, &attributes);
    out->reset(new NullProgram(this, std::move(uniforms), std::move(attributes)));
    if (log)
    {
        log->clear();
    }
    return Result::Ok;
}

Result NullDevice::ReadRenderTarget(Surface* renderTarget, Surface* destination)
{
    // Copies as many bytes as the destination holds, or zeros them when the render target has no
    // memory copy.
    uint8_t* dst = destination->MemoryData();
    uint8_t* src = renderTarget->MemoryData();
    if (src)
    {
        memcpy(dst, src, destination->MemorySize());
    }
    else
    {
        memset(dst, 0, destination->MemorySize());
    }
    return Result::Ok;
}

Result NullDevice::BlitRect(Surface*, const Rect&, Surface*, const Rect&, TextureFilter)
{
    // The stretch succeeds without touching either surface's memory.
    return Result::Ok;
}

Result NullDevice::BeginScene()
{
    this->RecordCall("BeginScene");
    return Device::BeginScene();
}

Result NullDevice::EndScene()
{
    this->RecordCall("EndScene");
    return Device::EndScene();
}

Result NullDevice::Clear(uint32_t clearFlags, Color color, float z, uint32_t stencil)
{
    this->RecordCall("Clear", clearFlags, Hex(color), z, stencil);
    return Device::Clear(clearFlags, color, z, stencil);
}

void NullDevice::ClearTargets(uint32_t clearFlags, Color color, float, uint32_t)
{
    Surface* target = this->state.renderTargets[0];
    // Only a colour clear with keepPixels set on a device in the Ok state writes pixels, and only
    // into a 32-bit, non-float target that has memory; z and stencil are ignored.
    if (!this->keepPixels || this->cooperativeLevel != Result::Ok || !(clearFlags & ClearTarget) || !target ||
        !target->MemoryData() ||
        BitsPerPixel(target->GetFormat()) != 32 || IsFloatFormat(target->GetFormat()))
    {
        return;
    }
    const Viewport& vp = this->state.viewport;
    uint8_t* base = target->MemoryData();
    // The fill is limited to the viewport and cut at the target's edges: with x 600 and width 100
    // on a 640-wide target, columns 600 to 639 are filled.
    uint32_t right = std::min(vp.x + vp.width, target->Width());
    uint32_t bottom = std::min(vp.y + vp.height, target->Height());
    for (uint32_t y = vp.y; y < bottom; ++y)
    {
        // Rows are found by pitch, because a row in memory may be longer than width times 4 bytes.
        uint32_t* row = reinterpret_cast<uint32_t*>(base + y * target->Pitch());
        for (uint32_t x = vp.x; x < right; ++x)
        {
            row[x] = color;
        }
    }
}

Result NullDevice::SetRenderTarget(uint32_t index, Surface* surface)
{
    this->RecordCall("SetRenderTarget", index, surface ? 1 : 0);
    return Device::SetRenderTarget(index, surface);
}

Result NullDevice::SetDepthStencilSurface(Surface* surface)
{
    this->RecordCall("SetDepthStencilSurface", surface ? 1 : 0);
    return Device::SetDepthStencilSurface(surface);
}

Result NullDevice::SetViewport(const Viewport& v)
{
    this->RecordCall("SetViewport", v.x, v.y, v.width, v.height, v.minZ, v.maxZ);
    return Device::SetViewport(v);
}

Result NullDevice::SetScissorRect(const Rect& r)
{
    this->RecordCall("SetScissorRect", r.left, r.top, r.right, r.bottom);
    return Device::SetScissorRect(r);
}

Result NullDevice::SetClipPlane(uint32_t index, const float plane[4])
{
    // A null plane goes unrecorded but still reaches Device, which gives its own answer.
    if (plane)
    {
        this->RecordCall("SetClipPlane", index, plane[0], plane[1], plane[2], plane[3]);
    }
    return Device::SetClipPlane(index, plane);
}

Result NullDevice::SetRenderState(RenderState s, uint32_t value)
{
    this->RecordCall("SetRenderState", RenderStateName(s), value);
    return Device::SetRenderState(s, value);
}

Result NullDevice::SetSamplerState(uint32_t unit, SamplerState s, uint32_t value)
{
    this->RecordCall("SetSamplerState", unit, SamplerStateName(s), value);
    return Device::SetSamplerState(unit, s, value);
}

Result NullDevice::SetTexture(uint32_t unit, BaseTexture* texture)
{
    this->RecordCall("SetTexture", unit, texture ? 1 : 0);
    return Device::SetTexture(unit, texture);
}

Result NullDevice::SetLight(uint32_t index, const Light& l)
{
    this->RecordCall("SetLight", index, uint32_t(l.type));
    return Device::SetLight(index, l);
}

Result NullDevice::LightEnable(uint32_t index, bool enable)
{
    this->RecordCall("LightEnable", index, enable ? 1 : 0);
    return Device::LightEnable(index, enable);
}

Result NullDevice::SetVertexDeclaration(VertexDeclaration* declaration)
{
    this->RecordCall("SetVertexDeclaration", declaration ? 1 : 0);
    return Device::SetVertexDeclaration(declaration);
}

Result NullDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    this->RecordCall("SetStreamSource", stream, buffer ? 1 : 0, offset, stride);
    return Device::SetStreamSource(stream, buffer, offset, stride);
}

Result NullDevice::SetStreamSourceFreq(uint32_t stream, StreamFrequency frequency, uint32_t divider)
{
    this->RecordCall("SetStreamSourceFreq", stream, uint32_t(frequency), divider);
    return Device::SetStreamSourceFreq(stream, frequency, divider);
}

Result NullDevice::SetIndices(IndexBuffer* indices)
{
    this->RecordCall("SetIndices", indices ? 1 : 0);
    return Device::SetIndices(indices);
}

Result NullDevice::SetProgram(Program* program)
{
    this->RecordCall("SetProgram", program ? 1 : 0);
    return Device::SetProgram(program);
}

// Counts a draw and adds its primitives to the running total.
void NullDevice::CountDraw(uint32_t primitiveCount)
{
    ++this->numDrawCalls;
    this->numPrimitives += primitiveCount;
}

Result NullDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    this->RecordCall("DrawPrimitive", PrimitiveName(type), startVertex, primitiveCount);
    return Device::DrawPrimitive(type, startVertex, primitiveCount);
}

Result NullDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                        uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount)
{
    this->RecordCall("DrawIndexedPrimitive", PrimitiveName(type), baseVertexIndex, minIndex, numVertices,
                          startIndex, primitiveCount);
    return Device::DrawIndexedPrimitive(type, baseVertexIndex, minIndex, numVertices, startIndex, primitiveCount);
}

Result NullDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                   uint32_t stride)
{
    this->RecordCall("DrawPrimitiveUP", PrimitiveName(type), primitiveCount, stride);
    return Device::DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

Result NullDevice::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                          uint32_t primitiveCount, const void* indices, Format indexFormat,
                                          const void* vertices, uint32_t stride)
{
    this->RecordCall("DrawIndexedPrimitiveUP", PrimitiveName(type), minIndex, numVertices, primitiveCount,
                          FormatName(indexFormat), stride);
    return Device::DrawIndexedPrimitiveUP(type, minIndex, numVertices, primitiveCount, indices, indexFormat,
                                          vertices, stride);
}

void NullDevice::RunDrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    this->CountDraw(primitiveCount);
    size_t available = 0;
    const uint8_t* base = this->StreamZero(&available);
    // The vertex count comes from the primitive type through VertexCountOf, and the vertices are
    // read from stream zero at its stride.
    this->KeepVertices(this->state.streams[0].buffer, base, available, startVertex, VertexCountOf(type, primitiveCount),
                       this->state.streams[0].stride);
}

void NullDevice::RunDrawIndexedPrimitive(PrimitiveType, int32_t baseVertexIndex, uint32_t minIndex,
                                         uint32_t numVertices, uint32_t, uint32_t primitiveCount)
{
    this->CountDraw(primitiveCount);
    // A negative base vertex still counts the draw but keeps no vertices. Otherwise the kept range
    // starts at baseVertexIndex plus minIndex and covers numVertices.
    if (baseVertexIndex >= 0)
    {
        size_t available = 0;
        const uint8_t* base = this->StreamZero(&available);
        this->KeepVertices(this->state.streams[0].buffer, base, available, uint32_t(baseVertexIndex) + minIndex,
                           numVertices, this->state.streams[0].stride);
    }
}

void NullDevice::RunDrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    this->CountDraw(primitiveCount);
    const uint32_t count = VertexCountOf(type, primitiveCount);
    // The available size is exactly count times stride, so nothing is clipped; a null buffer marks
    // vertices that came from a user pointer.
    this->KeepVertices(nullptr, static_cast<const uint8_t*>(vertices), size_t(count) * stride, 0, count, stride);
}

void NullDevice::RunDrawIndexedPrimitiveUP(PrimitiveType, uint32_t minIndex, uint32_t numVertices,
                                           uint32_t primitiveCount, const void*, Format, const void* vertices,
                                           uint32_t stride)
{
    this->CountDraw(primitiveCount);
    // The available size ends at minIndex plus numVertices, so the kept range runs from minIndex
    // to the last vertex the draw can reach.
    this->KeepVertices(nullptr, static_cast<const uint8_t*>(vertices), (size_t(minIndex) + numVertices) * stride,
                       minIndex, numVertices, stride);
}
}
}
