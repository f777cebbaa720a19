#ifndef TESTS_OSTREL2_SCENE_SCENETEST_H
#define TESTS_OSTREL2_SCENE_SCENETEST_H
//------------------------------------------------------------------------------
//  The engine world with a Tcl server for object files, the scene server
//  (and what it needs: resource, variable, input and shadow servers) and
//  the video server, the gfx double (support/ostrel2/ntestgfxserver.h) over
//  the null device at 160 x 120, the scene opened with a render path of one
//  clearing pass.
//
//  The test's folder is the assigns:
//    "shaders:"  small stand-ins of the engine's effects the servers load
//                (shared, shape, shadow with ShadowDeclarations, occlusion
//                query; one pass each), the test effects solid.fx and
//                alpha.fx (float4 ModelLightPos, one pass) and phase.fx
//                (render states); DefineEffect writes others;
//    "meshes:"   cube.o3d2 and skinned.ovx2 (TwoGroups), caster.ovx2 (a
//                cube a shadow caster takes); WriteMesh writes others (a
//                mesh that does not open is fatal, Broken does not load);
//    "textures:" what WriteTexture writes (a missing picture is fatal, a
//                missing film, "textures:<name>.ogg", does not load).
//
//  RenderLog() is the null device's record of calls ("Clear(3, ...)",
//  "SetScissorRect(0, 0, 160, 120)", "Present()") with the notes of the
//  gfx double and of the test classes in between, in call order:
//    the double: see ntestgfxserver.h ("BeginScene", "Clear <flags> ...",
//      "SetShader <file>", "<file>: BeginPass <n>", "<file>: <Param> ..."),
//    nodes: "geometry <node>", "draw <node> lights <n>", "debug <node>",
//      "shadow <node>", "volume <node> setup", "volume <node> draw".
//  It starts empty after SetUp and Reopen and holds the calls of the open
//  display only.
//
//  Recording test classes:
//
//  "ntestanimator" (an nanimator): its type is settable; Animate() notes
//  "<animator>@<node>" and the working object's name in SceneLog(); as a
//  transform animator it moves the node to its position, as a shader
//  animator it sets the node's MatDiffuse to (x, 0, 0, 1), x the x of the
//  context's translation.
//
//  "ntestscenenode" (an nscenenode): notes its resource loads and unloads
//  and the render contexts it is told about in SceneLog().
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "kernel/nref.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "platform/gfx/null/nulldevice.h"
#include "scene/nanimator.h"
#include "scene/nlightnode.h"
#include "scene/nmaterialnode.h"
#include "scene/nscenenode.h"
#include "scene/ntransformnode.h"
#include "shadow2/nstaticshadowcaster2.h"
#include "support/ostrel2/enginetest.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/ostrel2/ntestshader.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class nRenderContext;
class nSceneServer;
class nShadowServer2;

/// the calls the test classes saw, in order
std::vector<std::string>& SceneLog();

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

/// "ntestshadowcaster": the static caster of its file, noting its setups
/// and draws
class nTestShadowCaster : public nStaticShadowCaster2
{
public:
    void SetupShadowVolume(const nLight& light, const matrix44& lightMatrix) override;
    void RenderShadowVolume() override;

    /// the light matrix of the last setup
    matrix44 lastLightMatrix;

protected:
    ~nTestShadowCaster() override {}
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

/// what the stand-in of the shadow server's effect declares: its stencil
/// operations, the light in model space and the shared light parameters
extern const char* const ShadowDeclarations;
/// a pass drawing the bucket of "solid" without lights
extern const char* const SolidPass;
/// a pass drawing the buckets of "solid" and "alpha" without lights
extern const char* const SolidAndAlphaPass;

class SceneTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// the world's servers (a fixture that needs others names them); the
    /// video server plays the films of video textures
    virtual void StartWorld() { this->world.Start({nServerTable::Script, nServerTable::Scene, nServerTable::Video}); }

    /// a render path with the shader aliases "solid", "alpha", "phase" (the
    /// effects of the same names) and one section "default" holding the
    /// passes
    std::string RenderPathXml(const std::string& passes, const std::string& moreSections = "") const;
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
    /// runs the drawing inside a frame and a scene of the gfx server, as the
    /// device draws only there
    void InScene(const std::function<void()>& draw);
    /// a shader of the render path by alias
    nTestShader* Shader(const char* alias);
    /// a shape node drawn in the bucket of the render path shader alias
    nTestShapeNode* NewShape(const char* path, const char* alias, const vector3& position = vector3());
    /// a light node at the position whose box reaches range in every
    /// direction, with that LightRange, casting shadows
    nLightNode* NewLight(const char* path, nLight::Type type, const vector3& position, float range = 10.0f);
    /// the viewer's world matrix at the position (looking along -z)
    static matrix44 ViewerAt(const vector3& position);

    // --- files ----------------------------------------------------------------
    /// writes "shaders:<name>.fx": the declarations (the parameters the
    /// effect reads, "float4x4 Swing; float4 Wind;") and `passes` passes
    /// with a program; a loaded shader of the file loads it again
    void DefineEffect(const char* name, const std::string& declarations, int passes = 1);
    /// 12 vertices (coord and normal, or the skinned layout with weights
    /// and joint indices) in two groups: group 0 the first 4 vertices and 6
    /// indices, box (-1,-1,-1)-(1,1,1); group 1 the other 8 vertices and 12
    /// indices, box (0,0,0)-(2,4,6), its first vertex at (1,2,3) with the
    /// normal (4,0,0)
    static meshfiles::Mesh TwoGroups(bool skinned = false);
    /// two groups whose last index lies past the vertices: the file opens
    /// (a file that does not open is fatal) and is refused at its indices
    static meshfiles::Mesh Broken();
    /// writes "meshes:<name>" (".o3d2" text, ".ovx2" binary); its name
    std::string WriteMesh(const std::string& name, const meshfiles::Mesh& mesh);
    /// writes a 4 x 4 texture "textures:<name>" (".dds")
    void WriteTexture(const std::string& name);

    // --- what was drawn -------------------------------------------------------
    const std::vector<std::string>& RenderLog() const;
    void ClearRenderLog();
    /// the lines of RenderLog() that start with one of the prefixes
    std::vector<std::string> RenderLines(const std::vector<std::string>& prefixes) const;
    /// the value the shader's effect holds for the parameter (it must have it)
    vector4 EffectVector(nShader2* shader, nShaderState::Param p) const;
    matrix44 EffectMatrix(nShader2* shader, nShaderState::Param p) const;
    int EffectInt(nShader2* shader, nShaderState::Param p) const;
    float EffectFloat(nShader2* shader, nShaderState::Param p) const;
    platform::gfx::NullDevice* Device() const { return this->world.NullDevice(); }

    nKernelServer* ks = nullptr;
    nTestGfxServer* gfx = nullptr;
    nShadowServer2* shadowServer = nullptr;
    nSceneServer* sceneServer = nullptr;
    std::string dir;
};

#endif
