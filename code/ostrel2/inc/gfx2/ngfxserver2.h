#ifndef N_GFXSERVER2_H
#define N_GFXSERVER2_H
//------------------------------------------------------------------------------
//  nGfxServer2: the abstract rendering device. The device servers derive
//  from it (the program creates the Direct3D 9 one at /sys/servers/gfx);
//  everyone reaches it through Instance().
//
//  The base keeps every device-independent piece of rendering state and
//  the rules for using it:
//
//  - display: closed -> OpenDisplay() -> open -> CloseDisplay();
//  - per frame: BeginFrame() { BeginScene() ... EndScene() } PresentScene()
//    EndFrame(); a scene empties the light array, so lights are added per
//    scene; render targets change only outside a scene;
//  - seventeen transforms: five settable ones (Model, View, Projection,
//    Light, and the stored-only Texture0..3 and Shadow) and the matrices
//    derived from them, recomputed eagerly only for the types that depend
//    on the changed one. Every type has a stack of four saved matrices;
//    push and pop go through the virtual SetTransform(), so derived
//    matrices and the device's shader parameters follow.
//
//  Matrices are row-vector matrices (translation in row 3): A x B applies
//  A first. Broken brackets and protocol rules are assertions.
//------------------------------------------------------------------------------
#include "gfx2/ncamera2.h"
#include "gfx2/ndisplaymode2.h"
#include "gfx2/nlight.h"
#include "gfx2/nmousecursor.h"
#include "gfx2/nviewport.h"
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/line.h"
#include "mathlib/matrix.h"
#include "mathlib/rectangle.h"
#include "mathlib/vector.h"
#include "util/narray.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

class nFont2;
class nFontDesc;
class nInstanceStream;
class nMesh2;
class nMeshArray;
class nOcclusionQuery;
class nResourceServer;
class nShader2;
class nTexture2;

class nGfxServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nGfxServer2)

public:
    enum TransformType
    {
        Model = 0,
        View,
        Projection,
        InvModel,
        InvView,
        ModelView,
        InvModelView,
        ModelViewProjection,
        ViewProjection,
        Texture0,
        Texture1,
        Texture2,
        Texture3,
        Light,
        ModelLight,
        InvModelLight,
        Shadow,

        NumTransformTypes,
    };

    enum
    {
        MaxTransformStackDepth = 4,
        MaxTextureStages = 4,
        MaxRenderTargets = 4,
    };

    enum FeatureSet
    {
        DX7 = 0,
        DX8 = 1,
        /// DX8, and the device accepts D24S8 depth textures
        DX8SB = 2,
        DX9 = 3,
        /// DX9, and the device accepts A16B16G16R16F render targets
        DX9FLT = 4,
        InvalidFeatureSet = 6,
    };

    /// bits for Clear()
    enum BufferType
    {
        ColorBuffer = (1 << 0),
        DepthBuffer = (1 << 1),
        StencilBuffer = (1 << 2),
        AllBuffers = (ColorBuffer | DepthBuffer | StencilBuffer),
    };

    enum PrimitiveType
    {
        PointList = 0,
        LineList,
        LineStrip,
        TriangleList,
        TriangleStrip,
        TriangleFan,
    };

    /// debug shapes
    enum ShapeType
    {
        Box = 0,
        Cylinder,
        Sphere,
        Torus,
        Teapot,
    };

    /// text render flags, combinable (the fonts use the same values)
    enum
    {
        Bottom = (1 << 0),
        Top = (1 << 1),
        Center = (1 << 2),
        Left = (1 << 3),
        Right = (1 << 4),
        VCenter = (1 << 5),
        NoClip = (1 << 6),
        ExpandTabs = (1 << 7),
        WordBreak = (1 << 8),
    };

    /// index width of user primitives
    enum IndexType
    {
        Index16 = 0,
        Index32 = 1,
    };

    typedef nCamera2::ClipStatus ClipStatus;

    /// rendering hints, combinable
    enum Hint
    {
        /// per-draw transform updates feed only the model-view-projection
        /// matrix and the eye values to the shared shader
        MvpOnly = (1 << 0),
        /// draw calls and primitives are counted
        CountStats = (1 << 1),
    };

    enum LightingType
    {
        Off = 0,
        FFP = 1,
        Shader = 2,
    };

    enum CursorVisibility
    {
        None = 0,
        System = 1,
        Custom = 2,
    };

    nGfxServer2();

    // resource factories
    virtual nMesh2* NewMesh(const nString& rsrcName);
    virtual nMeshArray* NewMeshArray(const nString& rsrcName);
    virtual nTexture2* NewTexture(const nString& rsrcName);
    virtual nShader2* NewShader(const nString& rsrcName);
    virtual nFont2* NewFont(const nString& rsrcName, const nFontDesc& fontDesc);
    virtual nTexture2* NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags);
    /// made through the resource server in the Other pool
    virtual nInstanceStream* NewInstanceStream(const nString& rsrcName);
    virtual nOcclusionQuery* NewOcclusionQuery();

    // display
    virtual void SetDisplayMode(const nDisplayMode2& mode);
    virtual const nDisplayMode2& GetDisplayMode() const;
    virtual void SetWindowTitle(const char* title);
    /// copies the camera and sets the Projection and Shadow transforms from
    /// it; the passed camera's projection is brought up to date on the way
    virtual void SetCamera(nCamera2& cam);
    virtual FeatureSet GetFeatureSet();
    virtual bool AreVertexShadersEmulated();
    virtual void SetViewport(nViewport& vp);
    virtual nViewport& GetViewport();
    virtual bool OpenDisplay();
    virtual void CloseDisplay();
    /// false when the window wants to close
    virtual bool Trigger();
    virtual int GetNumStencilBits() const;
    virtual int GetNumDepthBits() const;
    /// relative screen coordinates
    virtual void SetScissorRect(const rectangle& r);
    /// plane equations as vector4
    virtual void SetClipPlanes(const nArray<vector4>& planes);
    /// null in slot 0 means the back buffer; only outside a scene
    virtual void SetRenderTarget(int index, nTexture2* t);

    // frame
    virtual bool BeginFrame();
    /// false while the display is closed; empties the light array
    virtual bool BeginScene();
    virtual void EndScene();
    virtual void PresentScene();
    virtual void EndFrame();
    /// presents show their frame at once instead of waiting for the
    /// display's refresh: for frames drawn while the main loop is blocked
    void SetPresentImmediate(bool b) { this->presentImmediate = b; }
    bool GetPresentImmediate() const { return this->presentImmediate; }
    virtual void Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil);

    // lights
    virtual void ClearLights();
    /// removes every Point light through RemoveLight()
    virtual void RemovePointLights();
    virtual void RemoveLight(int index);
    /// appends a copy; answers the number of lights
    virtual int AddLight(const nLight& light);

    // binding and drawing
    /// both null unbinds; a vertex mesh needs an index mesh
    virtual void SetMesh(nMesh2* vertexMesh, nMesh2* indexMesh);
    virtual void SetMeshArray(nMeshArray* meshArray);
    virtual void SetShader(nShader2* shader);
    virtual void SetFont(nFont2* font);
    /// settable types only; the derived matrices follow
    virtual void SetTransform(TransformType type, const matrix44& matrix);
    virtual void DrawIndexed(PrimitiveType primType);
    virtual void Draw(PrimitiveType primType);
    virtual void DrawIndexedNS(PrimitiveType primType);
    virtual void DrawNS(PrimitiveType primType);

    // text
    /// draws the text in the rectangle (relative screen coordinates) now,
    /// or queues it until DrawTextBuffer()
    virtual void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags, bool immediate);
    /// width and height relative to the display
    virtual vector2 GetTextExtent(const nString& text);
    virtual void DrawTextBuffer();

    // cursor, dialogs, screenshots, gamma
    virtual void SetMouseCursor(const nMouseCursor& cursor);
    virtual const nMouseCursor& GetMouseCursor() const;
    virtual void SetCursorVisibility(CursorVisibility type);
    virtual CursorVisibility GetCursorVisibility() const;
    virtual void EnterDialogBoxMode();
    virtual void LeaveDialogBoxMode();
    virtual bool SaveScreenShot(const char* fileName, int fileFormat);
    virtual void AdjustGamma();
    virtual void RestoreGamma();
    virtual void SetSkipMsgLoop(bool skip);

    // debug shapes and lines
    virtual void BeginShapes();
    virtual void DrawShape(ShapeType type, const matrix44& model, const vector4& color);
    virtual void DrawShapeNS(ShapeType type, const matrix44& model);
    virtual void DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                     int vertexWidth, const matrix44& model, const vector4& color);
    virtual void DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList,
                                            int numVertices, int vertexWidth, void* indices, IndexType indexType,
                                            const matrix44& model, const vector4& color);
    virtual void EndShapes();
    virtual void BeginLines();
    virtual void DrawLines3d(const vector3* vertexList, int numVertices, const vector4& color);
    virtual void DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color);
    virtual void EndLines();

    // transforms
    /// saves the current matrix of the type, then sets the new one
    void PushTransform(TransformType type, const matrix44& matrix);
    /// sets the matrix saved last and answers it
    const matrix44& PopTransform(TransformType type);
    const matrix44& GetTransform(TransformType type) const;

    // draw ranges and bindings
    void SetVertexRange(int firstVertex, int numVertices);
    void SetIndexRange(int firstIndex, int numIndices);
    int GetVertexRangeFirst() const { return this->vertexRangeFirst; }
    int GetVertexRangeNum() const { return this->vertexRangeNum; }
    int GetIndexRangeFirst() const { return this->indexRangeFirst; }
    int GetIndexRangeNum() const { return this->indexRangeNum; }
    /// while set, the no-shader draws draw once per instance
    void SetInstanceStream(nInstanceStream* stream);
    nInstanceStream* GetInstanceStream() const;
    nMesh2* GetMesh() const;
    nMesh2* GetIndexMesh() const;
    nMeshArray* GetMeshArray() const;
    nShader2* GetShader() const;
    nFont2* GetFont() const;
    nTexture2* GetRenderTarget(int index) const;

    // state
    void SetHint(int hint) { this->hints |= hint; }
    void ClearHint(int hint) { this->hints &= ~hint; }
    int GetHints() const { return this->hints; }
    void SetLightMode(LightingType mode) { this->lightMode = mode; }
    LightingType GetLightMode() const { return this->lightMode; }
    const nArray<nLight>& GetLights() const { return this->lights; }
    nCamera2& GetCamera() { return this->camera; }
    const rectangle& GetScissorRect() const { return this->scissorRect; }
    const nArray<vector4>& GetClipPlanes() const { return this->clipPlanes; }
    void SetGamma(float g) { this->gamma = g; }
    float GetGamma() const { return this->gamma; }
    void SetBrightness(float b) { this->brightness = b; }
    float GetBrightness() const { return this->brightness; }
    void SetContrast(float c) { this->contrast = c; }
    float GetContrast() const { return this->contrast; }
    void SetFontScale(float s) { this->fontScale = s; }
    float GetFontScale() const { return this->fontScale; }
    void SetFontMinHeight(int h) { this->fontMinHeight = h; }
    int GetFontMinHeight() const { return this->fontMinHeight; }
    /// 0 none; set by the device for adapters that need care
    int GetAdapterQuirk() const { return this->adapterQuirk; }
    bool IsDisplayOpen() const { return this->displayOpen; }
    bool InBeginFrame() const { return this->inBeginFrame; }
    bool InBeginScene() const { return this->inBeginScene; }
    bool InDialogBoxMode() const { return this->inDialogBoxMode; }

    // feature sets
    /// stores it and prints its name
    void SetFeatureSetOverride(FeatureSet f);
    FeatureSet GetFeatureSetOverride() const { return this->featureSetOverride; }
    /// exact names "dx7", "dx8", "dx8sb", "dx9", "dx9flt"; anything else is
    /// InvalidFeatureSet
    static FeatureSet StringToFeatureSet(const char* str);
    /// "invalid" for any value without a name
    static const char* FeatureSetToString(FeatureSet f);

    /// the world-space ray of that length from just in front of the eye
    /// through the screen position (0..1, y downward)
    line3 ComputeWorldMouseRay(const vector2& mousePos, float length);
    /// the text with spaces turned into line breaks so that each line fits
    /// the rectangle's width in the current font
    void BreakLines(const nString& inText, const rectangle& rect, nString& outText);

protected:
    ~nGfxServer2() override;

    /// a transform's bit in staleTransforms
    static uint Bit(TransformType type) { return 1u << uint(type); }
    /// works out a derived transform from the ones it is made of
    void RefreshTransform(TransformType type) const;

    bool displayOpen;
    bool inBeginFrame;
    bool inBeginScene;
    bool inBeginLines;
    bool inBeginShapes;
    bool inDialogBoxMode;
    bool presentImmediate;
    nAutoRef<nResourceServer> refResource;
    nCamera2 camera;
    nViewport viewport;
    nFixedArray<nRef<nTexture2>> refRenderTargets;
    nRef<nMesh2> refMesh;
    nRef<nMesh2> refIndexMesh;
    nRef<nMeshArray> refMeshArray;
    nRef<nShader2> refShader;
    nRef<nFont2> refFont;
    nRef<nInstanceStream> refInstanceStream;
    nMouseCursor mouseCursor;
    bool cursorDirty;
    CursorVisibility cursorVisibility;
    int vertexRangeFirst;
    int vertexRangeNum;
    int indexRangeFirst;
    int indexRangeNum;
    FeatureSet featureSetOverride;
    /// the derived ones (inverses, products) are brought up to date when
    /// read: through GetTransform only
    mutable matrix44 transforms[NumTransformTypes];
    /// one bit per derived transform that waits to be worked out
    mutable uint staleTransforms = 0;
    int transformTopOfStack[NumTransformTypes];
    matrix44 transformStacks[NumTransformTypes][MaxTransformStackDepth];
    nArray<nLight> lights;
    float gamma;
    float brightness;
    float contrast;
    float fontScale;
    int fontMinHeight;
    int adapterQuirk;
    LightingType lightMode;
    rectangle scissorRect;
    int hints;
    nArray<vector4> clipPlanes;
};

#endif
