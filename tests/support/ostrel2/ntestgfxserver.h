#ifndef TESTS_SUPPORT_OSTREL2_NTESTGFXSERVER_H
#define TESTS_SUPPORT_OSTREL2_NTESTGFXSERVER_H
//------------------------------------------------------------------------------
//  nTestGfxServer ("ntestgfxserver"): the one gfx double. It is the real
//  Direct3D 9 server on its device in all but two things:
//  - text is measured by an invented rule (charWidth per character of the
//    widest line, lineHeight per line), so layout tests need no font file
//    and their numbers stay exact;
//  - the calls the layers above make are noted in Log(), in order, before
//    the server does them:
//      "NewShader <name>", "NewRenderTarget <name> <w>x<h> format <f>
//      usage <u>", "SetRenderTarget <slot> <name|back buffer|none>",
//      "BeginScene", "EndScene", "Clear <flags> <r> <g> <b> <a> <z> <s>",
//      "SetShader <file>", "Draw <num vertices>" (DrawNS, the model
//      transform kept in drawModels), "DrawIndexedNS <type> v <first>
//      <num> i <first> <num>",
//      "Text <text>|<r> <g> <b> <a>|<x0> <y0> <x1> <y1>|<flags>|<font>",
//      "BeginShapes", "Shape <type>", "ShapeMesh <type> <num primitives>",
//      "ShapePrimitives <type> <num primitives>", "EndShapes" (kept in
//      shapes, shapeMeshes and shapePrimitives; the device keeps their
//      vertices), "ShapeNS <type>" (an occlusion query's box, kept in
//      shapes without colour),
//      "BeginLines", "Lines2d <num vertices>", "EndLines" (2D strips kept
//      in lines2d),
//    its shaders (nTestShader) note "Begin", "Begin save",
//    "BeginPass <n>", "EndPass", "End", "SetTechnique <t>",
//    "SetParams <Param>=<value> ...", "<Param> <texture file>" and
//    "<Param> <x> <y> <z> <w>", "<Param> true|false", "<Param> <int>",
//    "<Param> matrix", "<Param> <n> matrices", each after "<shader file>: " unless
//    nameShaders is off; its textures (nTestTexture) note
//    "Load <file>" and "Unload <file>".
//  Answers can be scripted that the null device cannot be brought to give:
//  a refused scene, the stencil bits of the depth buffer and the adapter
//  quirk (read from the adapter when the server is made).
//  The engine world makes it on UseGfxDouble().
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"

#include <string>
#include <vector>

class nTestGfxServer : public nD3D9Server
{
public:
    /// a DrawShape
    struct ShapeCall
    {
        ShapeType type;
        matrix44 model;
        vector4 color;
    };
    /// a DrawShapePrimitives
    struct ShapePrimitivesCall
    {
        PrimitiveType type;
        int numPrimitives;
        int vertexWidth;
        matrix44 model;
        vector4 color;
    };
    /// a DrawShapeIndexedPrimitives
    struct ShapeMeshCall
    {
        PrimitiveType type;
        int numPrimitives;
        int numVertices;
        int vertexWidth;
        IndexType indexType;
        matrix44 model;
        vector4 color;
    };
    /// a DrawLines2d: the vertices as given (0..1 of the target)
    struct LinesCall
    {
        std::vector<vector2> vertices;
        vector4 color;
    };
    struct TextCall
    {
        std::string text;
        vector4 color;
        rectangle rect;
        uint flags;
        bool immediate;
    };

    /// every note since the log was last cleared
    static std::vector<std::string>& Log();
    /// the notes that start with the prefix
    static std::vector<std::string> LogLines(const std::string& prefix);
    static void Note(const std::string& line);
    /// also handed every note when set (a log of another layer that wants
    /// the double's calls in its own order)
    static void (*echo)(const std::string& line);
    /// "%g"
    static std::string Num(double f);

    nShader2* NewShader(const nString& rsrcName) override;
    nTexture2* NewTexture(const nString& rsrcName) override;
    nTexture2* NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags) override;
    void SetRenderTarget(int index, nTexture2* t) override;
    bool BeginScene() override;
    void EndScene() override;
    void PresentScene() override;
    void Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil) override;
    int GetNumStencilBits() const override;
    void SetShader(nShader2* shader) override;
    void DrawNS(PrimitiveType primType) override;
    void DrawIndexedNS(PrimitiveType primType) override;
    void BeginShapes() override;
    void DrawShape(ShapeType type, const matrix44& model, const vector4& color) override;
    void DrawShapeNS(ShapeType type, const matrix44& model) override;
    void DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int vertexWidth,
                             const matrix44& model, const vector4& color) override;
    void DrawShapeIndexedPrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int numVertices,
                                    int vertexWidth, void* indices, IndexType indexType, const matrix44& model,
                                    const vector4& color) override;
    void EndShapes() override;
    void BeginLines() override;
    void DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color) override;
    void EndLines() override;
    vector2 GetTextExtent(const nString& text) override;
    void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags,
              bool immediate) override;

    /// the adapter quirk the layers above read (GetAdapterQuirk)
    void SetAdapterQuirk(int quirk) { this->adapterQuirk = quirk; }

    float charWidth = 0.1f;
    float lineHeight = 0.05f;
    /// the shaders' notes start with their file name
    bool nameShaders = true;
    /// BeginScene answers false, as after a failed device scene
    bool refuseScenes = false;
    /// the depth buffer's stencil bits, when not negative
    int stencilBits = -1;
    /// the model transform at each DrawNS
    std::vector<matrix44> drawModels;
    /// every Text call
    std::vector<TextCall> texts;
    /// at every PresentScene: whether it was to skip the wait for the refresh
    std::vector<bool> presents;
    std::vector<ShapeCall> shapes;
    std::vector<ShapeMeshCall> shapeMeshes;
    std::vector<ShapePrimitivesCall> shapePrimitives;
    std::vector<LinesCall> lines2d;

protected:
    ~nTestGfxServer() override {}
};
#endif
