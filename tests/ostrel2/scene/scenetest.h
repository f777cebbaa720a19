#ifndef TESTS_OSTREL2_SCENE_SCENETEST_H
#define TESTS_OSTREL2_SCENE_SCENETEST_H
//------------------------------------------------------------------------------
//  The engine world with a Tcl server for object files and the scene server
//  (and what it needs: resource, variable, input and shadow servers), a
//  recording gfx server in the gfx slot, the scene opened with a render
//  path of one clearing pass; plus recording test classes:
//
//  "ntestanimator" (an nanimator): its type is settable; Animate() notes
//  "<animator>@<node>" and the working object's name in SceneLog(); as a
//  transform animator it moves the node to its position, as a shader
//  animator it sets the node's MatDiffuse to (x, 0, 0, 1), x the x of the
//  context's translation.
//
//  "ntestscenenode" (an nscenenode): notes its resource loads and unloads
//  and the render contexts it is told about in SceneLog().
//
//  Rendering lands in RenderLog(), one line per call:
//    gfx:     "BeginFrame", "BeginScene", "EndScene", "PresentScene",
//             "EndFrame", "Clear <flags> <r> <g> <b> <a>",
//             "SetRenderTarget <slot> <name|back buffer|none>",
//             "SetShader <file>", "Scissor <l> <t> <r> <b>",
//             "ClipPlanes <n>", "ClearLights", "AddLight <type>",
//             "Lines2d <n> <r> <g> <b> <a>", "DrawTextBuffer",
//             "ShapePrimitives <type> <n> <r> <g> <b> <a>: <first two vertices>",
//             "DrawIndexedNS", "DrawNS <primitive type> <first> <num>",
//             "SetFont <name>", "Text <text> <flags> <l> <t> <r> <b>
//             <r> <g> <b> <a> <now|queued>", "AddShape <x> <y> <z>"
//             (occlusion query)
//    shaders: "<file>: Begin", "<file>: BeginPass <n>", "<file>: EndPass",
//             "<file>: End", "<file>: SetBool <Param> <v>",
//             "<file>: SetInt <Param> <v>", "<file>: SetVector4 <Param> (x y z w)"
//    nodes:   "geometry <node>", "draw <node> lights <n>", "debug <node>",
//             "shadow <node>", "volume <node> setup", "volume <node> draw"
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nocclusionquery.h"
#include "gfx2/nshader2.h"
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"
#include "kernel/nref.h"
#include "scene/nanimator.h"
#include "scene/nlightnode.h"
#include "scene/nmaterialnode.h"
#include "scene/nscenenode.h"
#include "scene/ntransformnode.h"
#include "shadow2/nshadowcaster2.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class nRenderContext;
class nSceneServer;
class nShadowServer2;

/// the calls the test classes saw, in order
std::vector<std::string>& SceneLog();
/// the rendering calls, in order
std::vector<std::string>& RenderLog();
/// the lines of RenderLog() that start with one of the prefixes
std::vector<std::string> RenderLines(const std::vector<std::string>& prefixes);

class nTestAnimator : public nAnimator
{
public:
    Type GetAnimatorType() const override { return this->type; }
    void Animate(nSceneNode* sceneNode, nRenderContext* renderContext) override;

    Type type = Transform;
    /// where a transform animator puts its node
    vector3 position;
};

class nTestSceneNode : public nSceneNode
{
public:
    bool LoadResources() override;
    void UnloadResources() override;
    void RenderContextCreated(nRenderContext* renderContext) override;
    void RenderContextDestroyed(nRenderContext* renderContext) override;
};

/// "ntestshapenode": a material node with geometry that draws nothing
class nTestShapeNode : public nMaterialNode
{
public:
    bool HasGeometry() const override { return true; }
    bool ApplyGeometry(nSceneServer* sceneServer) override;
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* renderContext) override;
    void RenderDebug(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& model) override;
};

/// "ntestshadowcaster": a caster without a mesh that notes its calls
class nTestShadowCaster : public nShadowCaster2
{
public:
    void SetupShadowVolume(const nLight& light, const matrix44& lightMatrix) override;
    void RenderShadowVolume() override;

    /// the light matrix of the last setup
    matrix44 lastLightMatrix;

protected:
    ~nTestShadowCaster() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// "ntestshadownode": a transform node casting the shadow of its caster
class nTestShadowNode : public nTransformNode
{
public:
    bool HasShadow() const override { return true; }
    bool RenderShadow(nSceneServer* sceneServer, nRenderContext* renderContext, const matrix44& model) override;

    /// invalid once the resource server has gone at shutdown
    nRef<nShadowCaster2> caster;

protected:
    ~nTestShadowNode() override;
};

/// "nscenetestshader": notes Begin/End, passes and the values the scene
/// and shadow servers set
class nSceneTestShader : public nShader2
{
public:
    nSceneTestShader();
    bool IsParameterUsed(nShaderState::Param p) override;
    void SetBool(nShaderState::Param p, bool val) override;
    void SetInt(nShaderState::Param p, int val) override;
    void SetVector4(nShaderState::Param p, const vector4& val) override;
    void SetVector3(nShaderState::Param p, const vector3& val) override;
    /// kept in lastFloat, not noted
    void SetFloat(nShaderState::Param p, float val) override;
    /// kept in lastVector, not noted
    void SetFloat4(nShaderState::Param p, const nFloat4& val) override;
    void SetMatrix(nShaderState::Param p, const matrix44& val) override;
    /// notes "SetMatrixArray <Param> <count>" and keeps the matrices
    void SetMatrixArray(nShaderState::Param p, const matrix44* array, int count) override;
    /// notes "SetParams <Param>=<value> ..." in the set's order
    void SetParams(const nShaderParams& params) override;
    int Begin(bool saveState) override;
    void BeginPass(int pass) override;
    void EndPass() override;
    void End() override;

    /// what Begin() answers
    int numPasses = 1;
    /// the parameters IsParameterUsed() admits (ModelLightPos at first)
    bool used[nShaderState::NumParameters] = {};
    /// the last value per parameter set through SetVector3/SetVector4/SetFloat4
    vector4 lastVector[nShaderState::NumParameters];
    int lastInt[nShaderState::NumParameters] = {};
    float lastFloat[nShaderState::NumParameters] = {};
    matrix44 lastMatrix[nShaderState::NumParameters];
    /// every matrix array set, in order
    std::vector<std::vector<matrix44>> matrixArrays;

protected:
    ~nSceneTestShader() override;
    bool LoadResource() override;
    void UnloadResource() override;
    void Note(const std::string& text);
};

/// a texture whose file loads unless its name contains "missing"
class nSceneTestTexture : public nTexture2
{
protected:
    ~nSceneTestTexture() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// a mesh in memory: the buffers exist while it is loaded. A mesh read
/// from a file (which need not exist) has 2 groups: group 0 of 4 vertices
/// and 6 indices with the box (-1,-1,-1)-(1,1,1), group 1 from vertex 4
/// and index 6 with 8 and 12 and the box (0,0,0)-(2,4,6); a file name
/// containing "missing" does not load; one containing "skinned" has joint
/// weights and indices besides coordinates and normals; a file name in
/// Files() loads those contents instead
class nSceneTestMesh : public nMesh2
{
public:
    /// what a file holds: its groups cover the counts they name
    struct File
    {
        int components = Coord;
        std::vector<float> vertices;
        std::vector<ushort> indices;
        std::vector<Group> groups;
    };
    /// contents by file name; emptied by the fixture's TearDown
    static std::map<std::string, File>& Files();

    float* LockVertices() override { return this->vertices.data(); }
    ushort* LockIndices() override { return this->indices.data(); }

    std::vector<float> vertices;
    std::vector<ushort> indices;

protected:
    ~nSceneTestMesh() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// a font that loads unless its type face contains "missing"
class nSceneTestFont : public nFont2
{
protected:
    ~nSceneTestFont() override;
    bool LoadResource() override;
    void UnloadResource() override;
};

/// answers each box query by the test's occluder
class nSceneTestOcclusionQuery : public nOcclusionQuery
{
public:
    void Begin() override;
    void AddShape(int shapeType, const matrix44& modelMatrix, void* userData) override;
    void End() override;
    int GetNumQueries() const override { return int(this->queries.size()); }
    void* GetUserData(int index) override { return this->queries[index].userData; }
    bool GetOcclusionStatus(int index) override;
    void Clear() override { this->queries.clear(); }

    /// true when the box (its matrix: scale by the size, translate to the
    /// centre) is hidden; null: nothing is
    static std::function<bool(const matrix44&)>& Occluder();

private:
    struct Query
    {
        matrix44 box;
        void* userData;
    };
    std::vector<Query> queries;
};

class nSceneTestGfxServer : public nGfxServer2
{
public:
    nSceneTestGfxServer();

    nMesh2* NewMesh(const nString& rsrcName) override;
    /// a plain nMeshArray over the test meshes
    nMeshArray* NewMeshArray(const nString& rsrcName) override;
    nFont2* NewFont(const nString& rsrcName, const nFontDesc& fontDesc) override;
    FeatureSet GetFeatureSet() override { return this->featureSet; }
    void SetFont(nFont2* font) override;
    void Text(const nString& text, const vector4& color, const rectangle& rect, uint flags, bool immediate) override;
    /// notes the draw and keeps the drawn vertices in drawnVertices
    void DrawNS(PrimitiveType primType) override;
    nTexture2* NewTexture(const nString& rsrcName) override;
    nShader2* NewShader(const nString& rsrcName) override;
    nTexture2* NewRenderTarget(const nString& rsrcName, int width, int height, int format, int usageFlags) override;
    nOcclusionQuery* NewOcclusionQuery() override;
    void SetDisplayMode(const nDisplayMode2& mode) override { this->displayMode = mode; }
    const nDisplayMode2& GetDisplayMode() const override { return this->displayMode; }
    int GetNumStencilBits() const override { return this->stencilBits; }
    void SetRenderTarget(int index, nTexture2* t) override;
    bool BeginFrame() override;
    bool BeginScene() override;
    void EndScene() override;
    void PresentScene() override;
    void EndFrame() override;
    void Clear(int bufferTypes, float red, float green, float blue, float alpha, float z, int stencil) override;
    void SetShader(nShader2* shader) override;
    void SetScissorRect(const rectangle& r) override;
    void SetClipPlanes(const nArray<vector4>& planes) override;
    void ClearLights() override;
    int AddLight(const nLight& light) override;
    void DrawIndexedNS(PrimitiveType primType) override;
    /// notes the call and keeps it in shapeCalls
    void DrawShapePrimitives(PrimitiveType type, int numPrimitives, const float* vertexList, int vertexWidth,
                             const matrix44& model, const vector4& color) override;
    void DrawTextBuffer() override;
    void BeginLines() override;
    void DrawLines2d(const vector2* vertexList, int numVertices, const vector4& color) override;
    void EndLines() override;

    void SetAdapterQuirk(int q) { this->adapterQuirk = q; }

    nDisplayMode2 displayMode;
    int stencilBits = 8;
    bool beginFrameResult = true;
    bool beginSceneResult = true;

    /// the vertex and index ranges of every DrawIndexedNS()
    struct DrawRange
    {
        int firstVertex, numVertices, firstIndex, numIndices;
    };
    std::vector<DrawRange> drawRanges;
    /// every DrawShapePrimitives()
    struct ShapeCall
    {
        PrimitiveType type;
        int numPrimitives;
        std::vector<float> vertices;
        matrix44 model;
        vector4 color;
    };
    std::vector<ShapeCall> shapeCalls;
    FeatureSet featureSet = DX9;
    /// the vertices of every DrawNS, in order
    std::vector<float> drawnVertices;
    /// the rectangle of the last Text
    rectangle lastTextRect;
};

class SceneTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// the world's servers (a fixture that needs more names them)
    virtual void StartWorld() { this->world.Start({nServerTable::Script, nServerTable::Scene}); }

    /// saves the object to a fresh file and answers its text
    std::string SaveText(nRoot* obj, const char* fileName);
    /// loads an object file below the working object
    nRoot* Load(const std::string& path);
    /// writes the text to a fresh file and answers its path
    std::string WriteFile(const std::string& text);
    /// closes the scene server and opens it again with the render path
    void Reopen(const std::string& renderPathXml);
    /// one whole frame seen from the viewer (a world matrix)
    void Frame(const std::vector<nRenderContext*>& contexts, const matrix44& viewer = matrix44());
    /// a shader of the render path by alias
    nSceneTestShader* Shader(const char* alias);
    /// a shape node drawn in the bucket of the render path shader alias
    nTestShapeNode* NewShape(const char* path, const char* alias, const vector3& position = vector3());
    /// a light node at the position whose box reaches range in every
    /// direction, with that LightRange, casting shadows
    nLightNode* NewLight(const char* path, nLight::Type type, const vector3& position, float range = 10.0f);
    /// the viewer's world matrix at the position (looking along -z)
    static matrix44 ViewerAt(const vector3& position);

    nKernelServer* ks = nullptr;
    nSceneTestGfxServer* gfx = nullptr;
    nShadowServer2* shadowServer = nullptr;
    nSceneServer* sceneServer = nullptr;
    std::string dir;
};

/// a render path with the shader aliases "solid", "alpha", "phase" and one
/// section "default" holding the passes
std::string RenderPathXml(const std::string& passes, const std::string& moreSections = "");

#endif
