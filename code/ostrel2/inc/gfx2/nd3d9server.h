#ifndef N_D3D9SERVER_H
#define N_D3D9SERVER_H
//------------------------------------------------------------------------------
//  nD3D9Server: the rendering device server at /sys/servers/gfx, on the
//  platform's graphics device (platform/gfx/device.h).
//
//  Which device: a back end of the program's device table by name
//  (platform/gfx/adaptertable.h). The GL device renders (into the window on
//  a display, else offscreen) and is there only in programs that link it;
//  the null device draws nothing, records its calls and is always there.
//  The server starts on the table's default (the environment variable
//  OSTREL_GFX_DEVICE, else GL where linked, else null); SelectDevice
//  changes it while the display is closed.
//
//  Life: created (adapter, capabilities, feature set; no window, no
//  device) -> OpenDisplay (window, device, surfaces, resources) -> frames
//  -> CloseDisplay (device gone, resources unloaded, window minimised).
//  A lost device makes BeginFrame() false until TestResetDevice() resets
//  it; the resources of the device pools are told and restored. The
//  embedded window handler owns the window and its messages; Alt+Enter
//  closes and reopens the display in the other mode.
//------------------------------------------------------------------------------
#include "gfx2/nd3d9windowhandler.h"
#include "gfx2/ngfxserver2.h"
#include "kernel/nsingleton.h"
#include "platform/gfx/device.h"
#include "util/nwatched.h"

#include <memory>
#include <string>

namespace platform
{
namespace d3dx
{
class FontLibrary;
class LineBatch;
class SpriteBatch;
}
namespace gfx
{
class EffectPool;
class IndexBuffer;
class ScreenDraw;
class VertexBuffer;
class VertexDeclaration;
}
}

class nFont2;

class nD3D9Server : public nGfxServer2
{
    N_DECLARE_SINGLETON(nD3D9Server)
public:
    nD3D9Server();

    // resources of the device's classes
    nMesh2* NewMesh(const nString& rsrcName) override;
    nMeshArray* NewMeshArray(const nString& rsrcName) override;
    nTexture2* NewTexture(const nString& rsrcName) override;
    nShader2* NewShader(const nString& rsrcName) override;
    /// an existing loaded target as it is; null when it cannot be made
    nTexture2* NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags) override;
    nOcclusionQuery* NewOcclusionQuery() override;
    /// the font with the description, made or found by name
    nFont2* NewFont(const nString& rsrcName, const nFontDesc& fontDesc) override;

    // display
    void SetDisplayMode(const nDisplayMode2& mode) override;
    const nDisplayMode2& GetDisplayMode() const override;
    void SetWindowTitle(const char* title) override;
    void SetSkipMsgLoop(bool skip) override;
    /// the window handle a host program gave, 0 without one
    virtual uint32_t GetParentWindow() const;
    FeatureSet GetFeatureSet() override;
    bool AreVertexShadersEmulated() override;
    bool OpenDisplay() override;
    void CloseDisplay() override;
    /// the window's message pump; false once the window asked to close
    bool Trigger() override;
    int GetNumStencilBits() const override;
    int GetNumDepthBits() const override;
    void SetScissorRect(const rectangle& r) override;
    void SetClipPlanes(const nArray<vector4>& planes) override;

    // frame
    /// false while the device is lost: the caller skips the frame
    bool BeginFrame() override;
    bool BeginScene() override;
    void EndScene() override;
    void PresentScene() override;
    void EndFrame() override;
    /// colours are packed as 8 bits each, truncated
    void Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil) override;
    void SetViewport(nViewport& vp) override;
    void SetRenderTarget(int index, nTexture2* t) override;

    // lights, transforms and bindings
    void ClearLights() override;
    void RemoveLight(int index) override;
    int AddLight(const nLight& light) override;
    /// feeds the shared shader the matrices and eye values it needs
    void SetTransform(TransformType type, const matrix44& matrix) override;
    void SetMesh(nMesh2* vertexMesh, nMesh2* indexMesh) override;
    void SetMeshArray(nMeshArray* meshArray) override;
    void SetShader(nShader2* shader) override;

    // draws; without a shader a draw is refused with a message
    /// every pass of the current shader
    void DrawIndexed(PrimitiveType primType) override;
    void Draw(PrimitiveType primType) override;
    /// inside a pass the caller began; once per instance while an
    /// instance stream is set
    void DrawIndexedNS(PrimitiveType primType) override;
    void DrawNS(PrimitiveType primType) override;
    /// primitives of a draw of n vertices or indices
    static int GetPrimitiveCount(PrimitiveType primType, int n);

    // text, lines and shapes
    /// nothing without a current font; immediate draws now, else queued
    /// until DrawTextBuffer()
    void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags, bool immediate) override;
    /// width and height relative to the display
    vector2 GetTextExtent(const nString& text) override;
    void DrawTextBuffer() override;
    void BeginLines() override;
    /// a strip through the current model-view-projection matrix
    void DrawLines3d(const vector3* vertexList, int numVertices, const vector4& color) override;
    /// a strip in relative screen coordinates (0..1)
    void DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color) override;
    void EndLines() override;
    void BeginShapes() override;
    /// with the "shape" shader in the colour
    void DrawShape(ShapeType type, const matrix44& model, const vector4& color) override;
    /// with the current shader, inside a pass its user began
    void DrawShapeNS(ShapeType type, const matrix44& model) override;
    void DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int vertexWidth,
                             const matrix44& model, const vector4& color) override;
    void DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int numVertices,
                                    int vertexWidth, void* indices, IndexType indexType, const matrix44& model,
                                    const vector4& color) override;
    void EndShapes() override;
    /// the default font and the text sprite (a restored device)
    void CreateTextResources();
    /// queued text and the sprite go (a lost device)
    void ReleaseTextResources();
    /// a font went: the device forgets its glyph pages
    void ForgetGlyphPages();
    platform::d3dx::FontLibrary* GetFontLibrary() const { return this->fontLibrary.get(); }
    /// the queued texts
    int GetNumQueuedTexts() const { return this->textElements.Size(); }
    nFont2* GetDefaultFont() const { return this->refDefaultFont.get_unsafe(); }

    // dialogs, screenshots, gamma
    void EnterDialogBoxMode() override;
    void LeaveDialogBoxMode() override;
    /// the back buffer as an image file (file formats of nTexture2); false
    /// with a message when it cannot be written
    bool SaveScreenShot(const char* fileName, int fileFormat) override;
    void AdjustGamma() override;
    void RestoreGamma() override;

    // device
    bool DeviceOpen();
    void DeviceClose();
    /// true when the device can render; resets a device that may be reset
    bool TestResetDevice();
    void OnDeviceLost(bool unload);
    void OnDeviceRestored(bool reload);
    void UpdateDeviceState();
    void UpdateFeatureSet();
    void InitDeviceState();
    void UpdateCursor();
    void UpdateScissorRect();
    void UpdateStatistics();
    bool GetSoftwareProcessing();
    void SetSoftwareProcessing(bool b);
    void FindDisplayFormats(platform::gfx::Format& adapterFormat, platform::gfx::Format& backBufferFormat,
                            platform::gfx::Format& depthFormat);
    bool CheckDepthFormat(platform::gfx::Format adapterFormat, platform::gfx::Format backBufferFormat,
                          platform::gfx::Format depthFormat);
    uint32_t CheckMultiSampleType(platform::gfx::Format backBufferFormat, platform::gfx::Format depthFormat,
                                  bool windowed);
    /// width and height of the current render target in pixels
    void GetCurrentTargetSize(int& width, int& height) const;
    /// a shader handed one value to its effect
    void CountRenderStateChange() { this->statsNumRenderStateChanges++; }
    /// a shader handed a texture to its effect
    void CountTextureChange() { this->statsNumTextureChanges++; }
    /// the running frame's counters (the watchers show the last frame's)
    int GetFrameRenderStateChanges() const { return this->statsNumRenderStateChanges; }
    int GetFrameTextureChanges() const { return this->statsNumTextureChanges; }
    /// the shaders the device loads itself
    nShader2* GetSharedShader() const { return this->refSharedShader.get_unsafe(); }
    nShader2* GetShapeShader() const { return this->refShapeShader.get_unsafe(); }

    /// bits per pixel of an adapter or back buffer format (0 for others)
    static int GetFormatBits(platform::gfx::Format format);
    /// the ramp of gamma, brightness and contrast
    static void ComputeGammaRamp(float gamma, float brightness, float contrast, platform::gfx::GammaRamp& ramp);

    // access
    /// the adapter ("Direct3D object")
    platform::gfx::Adapter* GetD3D() const { return this->d3d9.get(); }
    /// the device, null while the display is closed
    platform::gfx::Device* GetD3DDevice() const { return this->d3d9Device.get(); }
    /// Another back end of the device table ("null", "gl"), only while the
    /// display is closed; false when the program has no such back end.
    bool SelectDevice(const std::string& name);
    const std::string& GetDeviceName() const { return this->deviceName; }
    platform::gfx::EffectPool* GetEffectPool() const { return this->effectPool.get(); }
    /// An effect was made or dropped: which shared values some program
    /// reads may have changed with it.
    void EffectsChanged() { ++this->effectGeneration; }
    nD3D9WindowHandler& GetWindowHandler() { return this->windowHandler; }
    uint32_t GetDeviceBehaviourFlags() const { return this->deviceBehaviourFlags; }
    const platform::gfx::Caps& GetDevCaps() const { return this->devCaps; }
    const platform::gfx::PresentParams& GetPresentParams() const { return this->presentParams; }
    const platform::gfx::DisplayMode& GetD3DDisplayMode() const { return this->d3dDisplayMode; }

protected:
    ~nD3D9Server() override;
    /// the shared shader while it exists
    nShader2* SharedShader() const { return this->refSharedShader.get_unsafe(); }
    /// the model transform's values the shared shader's programs read, a
    /// bit per entry of the server's list, asked again only after an
    /// effect was made or dropped
    uint32_t ModelReads(nShader2* shared);
    /// one draw of the bound buffers; the primitives it drew
    int DrawPrimitives(PrimitiveType primType, bool indexed);
    /// the draw once per instance of the instance stream
    void DrawInstanced(PrimitiveType primType, bool indexed);
    /// counts a draw while the hint asks for it
    void CountDraw(int numDrawCalls, int numPrimitives);
    /// one text now, with its font
    void DrawTextImmediate(nFont2* font, const nString& text, const vector4& color, const rectangle& rect,
                           uint flags);
    /// the debug shape meshes and the line on the device
    void CreateShapesAndLine();
    void ReleaseShapesAndLine();
    /// subset 0 of a debug shape
    void DrawShapeMesh(ShapeType type);
    /// a user primitive with a position declaration of the vertex width
    void DrawUserPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int numVertices,
                            int vertexWidth, const void* indices, IndexType indexType, const matrix44& model,
                            const vector4& color);

    /// a text waiting for DrawTextBuffer()
    class TextElement
    {
    public:
        TextElement() : flags(0) {}
        TextElement(nFont2* font, const nString& text, const vector4& color, const rectangle& rect, uint flags);

        nRef<nFont2> refFont;
        nString text;
        vector4 color;
        rectangle rect;
        uint flags;
    };

    /// a debug shape: one subset of position and normal vertices
    struct ShapeMesh
    {
        std::unique_ptr<platform::gfx::VertexBuffer> vertexBuffer;
        std::unique_ptr<platform::gfx::IndexBuffer> indexBuffer;
        int numVertices = 0;
        int numFaces = 0;
    };

    friend class nD3D9WindowHandler;

    nD3D9WindowHandler windowHandler;
    std::string deviceName;
    std::unique_ptr<platform::gfx::Adapter> d3d9;
    std::unique_ptr<platform::gfx::Device> d3d9Device;
    uint32_t deviceBehaviourFlags;
    platform::gfx::Caps devCaps;
    FeatureSet featureSet;
    /// the resources were told of a loss that no reset has ended yet
    bool resourcesLost;
    platform::gfx::PresentParams presentParams;
    platform::gfx::DisplayMode d3dDisplayMode;
    std::unique_ptr<platform::gfx::EffectPool> effectPool;
    /// bumped by EffectsChanged()
    uint32_t effectGeneration;
    /// which of the values a model transform feeds the shared shader's
    /// programs read, as of that generation and shader
    uint32_t modelReads;
    uint32_t modelReadsGeneration;
    const nShader2* modelReadsShader;
    nRef<nShader2> refShapeShader;
    nRef<nShader2> refSharedShader;

    std::unique_ptr<platform::d3dx::FontLibrary> fontLibrary;
    std::unique_ptr<platform::gfx::ScreenDraw> screenDraw;
    std::unique_ptr<platform::d3dx::SpriteBatch> d3dSprite;
    std::unique_ptr<platform::d3dx::LineBatch> d3dxLine;
    ShapeMesh shapeMeshes[5];
    std::unique_ptr<platform::gfx::VertexDeclaration> shapeDeclaration;
    /// a position declaration for user primitives, of the last stride
    std::unique_ptr<platform::gfx::VertexDeclaration> userDeclaration;
    nRef<nFont2> refDefaultFont;
    nArray<TextElement> textElements;

    /// owned by the device
    platform::gfx::Surface* backBufferSurface;
    platform::gfx::Surface* depthStencilSurface;
    std::unique_ptr<platform::gfx::Surface> captureSurface;

    nWatched watchNumPrimitives;
    nWatched watchFPS;
    nWatched watchNumDrawCalls;
    nWatched watchNumRenderStateChanges;
    int statsNumPrimitives;
    int statsNumDrawCalls;
    int statsNumRenderStateChanges;
    int statsNumTextureChanges;
    double statsFrameTime;
};

#endif
