#ifndef PLATFORM_GFX_NULL_NULLDEVICE_H
#define PLATFORM_GFX_NULL_NULLDEVICE_H
//------------------------------------------------------------------------------
//  The null device: records the calls it gets, keeps buffers and textures
//  in memory and draws nothing.
//
//  Recorded calls read like "SetRenderState(CullMode, 1)" or
//  "DrawIndexedPrimitive(TriangleList, 0, 0, 4, 0, 2)"; CountOf counts them
//  by name. Recording is off until a test switches it on (here or in the
//  adapter's configuration): a program drawing frames on the null device
//  would grow its record without end. The draw counters always run.
//
//  Scripting: the cooperative level (SetCooperativeLevel; a successful
//  Reset of a not-reset device brings it back to Ok), the Reset result,
//  occlusion answers (QueueOcclusionResults, NotReady polls before each
//  answer) and whether queries can be made at all.
//
//  Programs are not compiled: the uniform declarations of both sources
//  ("uniform mat4 Model;", "uniform vec4 Rows[4];") become the program's
//  uniforms, a source containing "#error text" fails with that text, and
//  every upload keeps its values for UniformValue.
//
//  Vertex capture (off at first, it costs memory): every successful draw
//  keeps the floats of the vertex range it read from stream 0 or from its
//  user pointer, so a test reads what was drawn.
//
//  The back buffer keeps memory. While a test asks to keep pixels, Clear
//  fills it in 32-bit formats, so readbacks see the clear colour; otherwise
//  a frame costs nothing per pixel.
//------------------------------------------------------------------------------
#include "platform/gfx/device.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace platform
{
namespace gfx
{
class NullDevice : public Device
{
public:
    NullDevice(const Caps& caps, const PresentParams& params, uint32_t behaviourFlags);
    ~NullDevice() override;

    // --- recording ----------------------------------------------------------
    void SetRecording(bool on) { this->recording = on; }
    const std::vector<std::string>& Calls() const { return this->calls; }
    /// Calls of that name ("Clear") since the last ClearCalls.
    uint32_t CountOf(const std::string& name) const;
    void ClearCalls();
    uint32_t NumDrawCalls() const { return this->numDrawCalls; }
    uint32_t NumPrimitives() const { return this->numPrimitives; }
    uint32_t NumPresents() const { return this->numPresents; }

    // --- pixels -------------------------------------------------------------
    void SetKeepPixels(bool keep) { this->keepPixels = keep; }
    bool IsKeepingPixels() const { return this->keepPixels; }

    // --- vertex capture -----------------------------------------------------
    struct DrawnVertices
    {
        /// the buffer read (null for user pointers), to tell whose vertices
        /// they were; not to be dereferenced
        const VertexBuffer* buffer = nullptr;
        /// bytes per vertex
        uint32_t stride = 0;
        /// the vertex range of the draw, stride / 4 floats a vertex
        std::vector<float> floats;
    };
    void SetKeepVertices(bool keep) { this->keepVertices = keep; }
    /// the draws since vertex capture was switched on or ClearCalls
    const std::vector<DrawnVertices>& Drawn() const { return this->drawn; }

    // --- scripting ----------------------------------------------------------
    void SetCooperativeLevel(Result level) { this->cooperativeLevel = level; }
    void SetResetResult(Result r) { this->resetResult = r; }
    void SetQueriesAvailable(bool available) { this->queriesAvailable = available; }
    /// Visible-pixel counts handed to the next queries' ends, in order
    /// (queries beyond the list count 1 pixel).
    void QueueOcclusionResults(const std::vector<uint32_t>& results);
    /// GetData answers NotReady this many times before each answer.
    void SetQueryNotReadyPolls(uint32_t polls) { this->notReadyPolls = polls; }
    bool IsDialogBoxMode() const { return this->dialogBoxMode; }
    bool IsCursorShown() const { return this->cursorShown; }
    int CursorX() const { return this->cursorX; }
    int CursorY() const { return this->cursorY; }

    // --- Device -------------------------------------------------------------
    Result TestCooperativeLevel() override;
    Result Reset(const PresentParams& params) override;
    Result Present() override;
    Result SetDialogBoxMode(bool enable) override;
    Result SetSoftwareVertexProcessing(bool software) override;
    Result SetGammaRamp(const GammaRamp& ramp, bool calibrate) override;
    Result SetCursorProperties(uint32_t hotSpotX, uint32_t hotSpotY, Surface* image) override;
    void SetCursorPosition(int x, int y) override;
    bool ShowCursor(bool show) override;

    Result CreateVertexBuffer(uint32_t byteSize, uint32_t usage, Pool pool,
                              std::unique_ptr<VertexBuffer>* out) override;
    Result CreateIndexBuffer(uint32_t byteSize, uint32_t usage, Format format, Pool pool,
                             std::unique_ptr<IndexBuffer>* out) override;
    Result CreateVertexDeclaration(const std::vector<VertexElement>& elements,
                                   std::unique_ptr<VertexDeclaration>* out) override;
    Result CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format, Pool pool,
                         std::unique_ptr<Texture>* out) override;
    Result CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, Format format, Pool pool,
                             std::unique_ptr<CubeTexture>* out) override;
    Result CreateDepthStencilSurface(uint32_t width, uint32_t height, Format format, uint32_t multiSampleType,
                                     bool discard, std::unique_ptr<Surface>* out) override;
    Result CreateOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                      std::unique_ptr<Surface>* out) override;
    Result CreateQuery(QueryType type, std::unique_ptr<Query>* out) override;
    Result CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         std::unique_ptr<Program>* out, std::string* log) override;

    Surface* GetBackBuffer() override { return this->backBuffer.get(); }
    Result GetRenderTargetData(Surface* renderTarget, Surface* destination) override;
    Result StretchRect(Surface* source, const Rect* sourceRect, Surface* dest, const Rect* destRect,
                       TextureFilter filter) override;

    Result BeginScene() override;
    Result EndScene() override;
    Result Clear(uint32_t clearFlags, Color color, float z, uint32_t stencil) override;
    Result SetRenderTarget(uint32_t index, Surface* surface) override;
    Result SetDepthStencilSurface(Surface* surface) override;
    Result SetViewport(const Viewport& viewport) override;
    Result SetScissorRect(const Rect& rect) override;
    Result SetClipPlane(uint32_t index, const float plane[4]) override;
    Result SetRenderState(RenderState s, uint32_t value) override;
    Result SetSamplerState(uint32_t unit, SamplerState s, uint32_t value) override;
    Result SetTexture(uint32_t unit, BaseTexture* texture) override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result SetVertexDeclaration(VertexDeclaration* declaration) override;
    Result SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t offset, uint32_t stride) override;
    Result SetStreamSourceFreq(uint32_t stream, StreamFrequency frequency, uint32_t divider) override;
    Result SetIndices(IndexBuffer* indices) override;
    Result SetProgram(Program* program) override;

    Result DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
    Result DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertexIndex, uint32_t minIndex,
                                uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount) override;
    Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                           uint32_t stride) override;
    Result DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                  uint32_t primitiveCount, const void* indices, Format indexFormat,
                                  const void* vertices, uint32_t stride) override;

    /// Records a call (used by the null objects too).
    void Record(const std::string& call);
    bool IsRecording() const { return this->recording; }
    /// Next scripted occlusion answer.
    uint32_t NextOcclusionResult();
    uint32_t QueryNotReadyPolls() const { return this->notReadyPolls; }
    bool IsLost() const { return this->cooperativeLevel != Result::Ok; }

protected:
    PLATFORM_GFX_DEVICE_HOOKS

private:
    /// Records the call's text, put together only while recording.
    template <class... Args> void RecordCall(const char* name, const Args&... args);
    void MakeSurfaces();
    void CountDraw(uint32_t primitiveCount);
    /// keeps `count` vertices from `first` at `base`, when capturing
    void KeepVertices(const VertexBuffer* buffer, const uint8_t* base, size_t available, uint32_t first,
                      uint32_t count, uint32_t stride);
    /// the bytes of stream 0 from its offset, and how many there are
    const uint8_t* StreamZero(size_t* available) const;

    std::unique_ptr<Surface> backBuffer;
    std::unique_ptr<Surface> autoDepthStencil;
    bool recording = false;
    bool keepPixels = false;
    std::vector<std::string> calls;
    bool keepVertices = false;
    std::vector<DrawnVertices> drawn;
    std::map<std::string, uint32_t> counts;
    uint32_t numDrawCalls = 0;
    uint32_t numPrimitives = 0;
    uint32_t numPresents = 0;
    Result cooperativeLevel = Result::Ok;
    Result resetResult = Result::Ok;
    bool queriesAvailable = true;
    std::deque<uint32_t> occlusionResults;
    uint32_t notReadyPolls = 0;
};
}
}
#endif
