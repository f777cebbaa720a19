//------------------------------------------------------------------------------
//  Scene test fixture and test classes.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "file/nfileserver2.h"
#include "platform/gfx/null/nulldevice.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"


// Each test class is declared with the class name of its C++ base from scenetest.h;
// SceneTestPackage below adds them under their own "ntest..." names.
N_IMPLEMENT_CLASS(nTestAnimator, "nanimator")
N_IMPLEMENT_CLASS(nTestSceneNode, "nscenenode")
N_IMPLEMENT_CLASS(nTestShapeNode, "nmaterialnode")
N_IMPLEMENT_CLASS(nTestShadowCaster, "nstaticshadowcaster2")
N_IMPLEMENT_CLASS(nTestShadowNode, "ntransformnode")

namespace
{
// Handed to world.AddClasses in SetUp, so the kernel can create the five test classes by the names
// that ks->New and object files use; NewShape, for example, creates "ntestshapenode".
void SceneTestPackage(nKernelServer* ks)
{
    N_ADD_MODULE(ks, "ntestanimator", nTestAnimator);
    N_ADD_MODULE(ks, "ntestscenenode", nTestSceneNode);
    N_ADD_MODULE(ks, "ntestshapenode", nTestShapeNode);
    N_ADD_MODULE(ks, "ntestshadowcaster", nTestShadowCaster);
    N_ADD_MODULE(ks, "ntestshadownode", nTestShadowNode);
}

void Note(const std::string& text)
{
    // The test classes log through the gfx double rather than SceneLog(), so their calls appear in
    // the double's stream. Once SetUp sets echo to EchoToDevice, they appear in RenderLog()
    // between the device's own calls.
    nTestGfxServer::Note(text);
}

/// the gfx double's notes join the device's record, in call order
void EchoToDevice(const std::string& line)
{
    // Any missing link drops the line without recording it: no gfx server, a server that is not
    // the D3D9 one, or a device that is not the null device.
    nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    nD3D9Server* d3d9 = dynamic_cast<nD3D9Server*>(gfx);
    platform::gfx::NullDevice* device =
        dynamic_cast<platform::gfx::NullDevice*>(d3d9 ? d3d9->GetD3DDevice() : nullptr);
    if (device)
    {
        device->Record(line);
    }
}

// A single pass that only clears. SetUp opens the scene with it, so the scene server has a working
// render path before any test reopens with its own.
const char* const MinimalPath = R"(<Pass name="clear" clearColor="0.25 0.5 0.75 1" clearDepth="1"/>)";

/// the render states of a phase, no program of its own
const char* const PhaseEffect = "technique tPhase\n"
                                "{\n"
                                "    pass p0\n"
                                "    {\n"
                                "        ZEnable = True;\n"
                                "        ZFunc = LessEqual;\n"
                                "    }\n"
                                "}\n";

// Builds the declarations followed by technique "t" with `passes` passes p0, p1, and so on, each
// with a trivial vertex and fragment program. With passes 2 the technique holds p0 and p1; with 0
// it holds no pass.
std::string EffectText(const std::string& declarations, int passes)
{
    std::string text = declarations + "\ntechnique t\n{\n";
    for (int i = 0; i < passes; i++)
    {
        text += "    pass p" + std::to_string(i) +
                "\n    {\n"
                "        vertex { in vec4 POSITION; void main() { gl_Position = POSITION; } }\n"
                "        fragment { void main() { gfx_Color0 = vec4(1.0); } }\n"
                "    }\n";
    }
    return text + "}\n";
}
}

// Written by SetUp as the "shadow" effect, so the stencil and light parameters the shadow server
// sets exist in its effect.
const char* const ShadowDeclarations = "shared float4x4 ModelViewProjection; shared int LightType; "
                                       "shared float LightRange; int StencilFrontZFailOp; int StencilFrontPassOp; "
                                       "int StencilBackZFailOp; int StencilBackPassOp; float4 ModelLightPos;";

// Used through RenderPathXml, whose shader aliases "phase" and "solid" resolve to the effects
// SetUp writes.
const char* const SolidPass = R"(
    <Pass name="draw" clearColor="0 0 0 1">
      <Phase name="opaque" shader="phase" sort="FrontToBack" lightMode="Off">
        <Sequence shader="solid"/>
      </Phase>
    </Pass>)";

const char* const SolidAndAlphaPass = R"(
    <Pass name="draw" clearColor="0 0 0 1">
      <Phase name="opaque" shader="phase" sort="FrontToBack" lightMode="Off">
        <Sequence shader="solid"/>
        <Sequence shader="alpha"/>
      </Phase>
    </Pass>)";

// A function-local static, so it exists before any test class first logs and outlives each test.
// SetUp and TearDown both clear it, so every test starts with an empty log.
std::vector<std::string>& SceneLog()
{
    static std::vector<std::string> log;
    return log;
}

//------------------------------------------------------------------------------
void nTestAnimator::Animate(nSceneNode* sceneNode, nRenderContext* renderContext)
{
    // Logs the animator, the node and the kernel's working object at the moment of animation, so
    // tests can check which object is current while animators run.
    SceneLog().push_back(std::string(this->GetName()) + "@" + sceneNode->GetName() + " cwd " +
                         kernelServer->GetCwd()->GetName());
    // The type and the node kind must both match; otherwise the call is only logged and the node
    // is left as it is.
    nTransformNode* transformNode = dynamic_cast<nTransformNode*>(sceneNode);
    if ((Transform == this->type) && transformNode)
    {
        transformNode->SetPosition(this->position);
    }
    nAbstractShaderNode* shaderNode = dynamic_cast<nAbstractShaderNode*>(sceneNode);
    if ((Shader == this->type) && shaderNode)
    {
        // The colour comes from the context's transform, so each context leaves its own mark: a
        // context translated to x = 3 gives MatDiffuse (3, 0, 0, 1).
        const float x = renderContext->GetTransform().Translation().x;
        shaderNode->SetVector(nShaderState::MatDiffuse, vector4(x, 0.0f, 0.0f, 1.0f));
    }
}

bool nTestSceneNode::LoadResources()
{
    // Logs before delegating, so the load is recorded even when the base load fails; the base
    // result is returned unchanged.
    SceneLog().push_back(std::string("load ") + this->GetName());
    return nSceneNode::LoadResources();
}

void nTestSceneNode::UnloadResources()
{
    SceneLog().push_back(std::string("unload ") + this->GetName());
    nSceneNode::UnloadResources();
}

void nTestSceneNode::RenderContextCreated(nRenderContext* renderContext)
{
    SceneLog().push_back(std::string("created ") + this->GetName());
    nSceneNode::RenderContextCreated(renderContext);
}

void nTestSceneNode::RenderContextDestroyed(nRenderContext* renderContext)
{
    SceneLog().push_back(std::string("destroyed ") + this->GetName());
    nSceneNode::RenderContextDestroyed(renderContext);
}

//------------------------------------------------------------------------------
bool nTestShapeNode::ApplyGeometry(nSceneServer* /*sceneServer*/)
{
    // Only notes the call and reports success, so the scene server goes on as if geometry were set
    // while no device draw happens.
    Note(std::string("geometry ") + this->GetName());
    return true;
}

bool nTestShapeNode::RenderGeometry(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/)
{
    // The count is the gfx server's light array at draw time, which shows how many lights the
    // scene server set for this shape, e.g. "draw s lights 2".
    Note(std::string("draw ") + this->GetName() + " lights " +
         std::to_string(nGfxServer2::Instance()->GetLights().Size()));
    return true;
}

void nTestShapeNode::RenderDebug(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                 const matrix44& /*model*/)
{
    Note(std::string("debug ") + this->GetName());
}

//------------------------------------------------------------------------------
void nTestShadowCaster::SetupShadowVolume(const nLight& light, const matrix44& lightMatrix)
{
    // Stored before delegating, so tests can read the matrix the shadow server passed in.
    this->lastLightMatrix = lightMatrix;
    Note(std::string("volume ") + this->GetName() + " setup");
    nStaticShadowCaster2::SetupShadowVolume(light, lightMatrix);
}

void nTestShadowCaster::RenderShadowVolume()
{
    Note(std::string("volume ") + this->GetName() + " draw");
    nStaticShadowCaster2::RenderShadowVolume();
}

nTestShadowNode::~nTestShadowNode()
{
    // Released only while the reference is still valid; after the resource server has gone at
    // shutdown, the caster is not touched.
    if (this->caster.isvalid())
    {
        this->caster->Release();
    }
}

bool nTestShadowNode::RenderShadow(nSceneServer* /*sceneServer*/, nRenderContext* /*renderContext*/,
                                   const matrix44& model)
{
    Note(std::string("shadow ") + this->GetName());
    // Without a valid caster the node still notes its call and reports success, but draws no
    // volume.
    if (this->caster.isvalid())
    {
        nShadowServer2::Instance()->RenderShadowCaster(this->caster.get(), model);
    }
    return true;
}

//------------------------------------------------------------------------------
void SceneTest::SetUp()
{
    // The world is configured before StartWorld, which starts the servers with these settings. The
    // server pointers below are read only after it.
    SceneLog().clear();
    this->world.AddClasses(SceneTestPackage);
    this->world.UseGfxDouble();
    // no window feeds it: the plain input server costs nothing to make
    this->world.SetServerClass(nServerTable::Input, "ninputserver");
    // small: every open display clears its back buffer
    this->world.SetDisplaySize(160, 120);
    // the render log is the null device's record
    this->world.KeepOnNullDevice(true, false);
    // Virtual, so a derived fixture can start other servers; every world setting must come before
    // this call.
    this->StartWorld();
    this->ks = this->world.Kernel();
    this->gfx = this->world.Get<nTestGfxServer>(nServerTable::Gfx);
    this->shadowServer = this->world.Get<nShadowServer2>(nServerTable::Shadow);
    this->sceneServer = this->world.Scene();
    // The trailing "/" lets file names be appended directly.
    this->dir = testenv::MakeTempDir("scene") + "/";

    // the effects the servers load, as small stand-ins of the engine's (the
    // engine's own are the effect and GL tests' business), the test's own,
    // meshes and textures: one folder (each folder made costs)
    this->DefineEffect("shared", "shared float4x4 ModelViewProjection; shared int LightType; shared float LightRange;");
    // The effects are written before the scene server opens, so the servers find them when they
    // load. The render path names this same folder as its shaderPath.
    this->DefineEffect("shape", "float4 MatDiffuse;");
    this->DefineEffect("occlusionquery", "");
    this->DefineEffect("shadow", ShadowDeclarations);
    ASSERT_TRUE(testenv::WriteFile(this->dir + "phase.fx", PhaseEffect));
    this->DefineEffect("solid", "float4 ModelLightPos;");
    this->DefineEffect("alpha", "float4 ModelLightPos;");
    nFileServer2* fs = nFileServer2::Instance();
    // "meshes:" and "textures:" point at the same folder as the effects, so one folder holds every
    // file a test writes.
    fs->SetAssign("meshes", this->dir.c_str());
    fs->SetAssign("textures", this->dir.c_str());
    this->WriteMesh("cube.o3d2", TwoGroups());
    this->WriteMesh("skinned.ovx2", TwoGroups(true));
    this->WriteMesh("caster.ovx2", meshfiles::WholeCube());

    // The echo is set before Open so the opening is recorded, then ClearRenderLog empties the log:
    // every test starts from an empty RenderLog().
    nTestGfxServer::echo = EchoToDevice;
    this->sceneServer->SetRenderPathFilename(this->WriteFile(this->RenderPathXml(MinimalPath)).c_str());
    ASSERT_TRUE(this->sceneServer->Open()) << this->world.Log().text;
    this->ClearRenderLog();
}

void SceneTest::TearDown()
{
    // The echo is removed first, so nothing noted during shutdown reaches EchoToDevice.
    nTestGfxServer::echo = nullptr;
    EngineTest::TearDown();
    SceneLog().clear();
}

std::string SceneTest::RenderPathXml(const std::string& passes, const std::string& moreSections) const
{
    // Holds a fixed 64 x 64 render target "shadowRT" and three shader aliases. The passes go into
    // section "default", and moreSections follows it as further sections of the render path.
    return "<?xml version=\"1.0\"?>\n"
           "<RenderPath name=\"test\" shaderPath=\"" +
           this->dir +
           "\">\n"
           "  <RenderTarget name=\"shadowRT\" format=\"A8R8G8B8\" width=\"64\" height=\"64\"/>\n"
           "  <Shaders>\n"
           "    <Shader name=\"solid\" file=\"shaders:solid.fx\"/>\n"
           "    <Shader name=\"alpha\" file=\"shaders:alpha.fx\"/>\n"
           "    <Shader name=\"phase\" file=\"shaders:phase.fx\"/>\n"
           "  </Shaders>\n"
           "  <Section name=\"default\">\n" +
           passes + "\n  </Section>\n" + moreSections + "</RenderPath>\n";
}

std::string SceneTest::SaveText(nRoot* obj, const char* fileName)
{
    const std::string path = this->dir + fileName;
    // EXPECT rather than ASSERT, so a failed save is reported while the test goes on and reads
    // whatever the path holds.
    EXPECT_TRUE(obj->SaveAs(path.c_str()));
    return testenv::ReadFile(path);
}

nRoot* SceneTest::Load(const std::string& path)
{
    return static_cast<nRoot*>(this->ks->Load(path.c_str()));
}

std::string SceneTest::WriteFile(const std::string& text)
{
    // The counter is shared by every call in the process, so each call writes a new name (rp1.xml,
    // rp2.xml, ...) and never overwrites a render path already in use.
    static int counter = 0;
    const std::string path = this->dir + "rp" + std::to_string(++counter) + ".xml";
    EXPECT_TRUE(testenv::WriteFile(path, text));
    return path;
}

void SceneTest::Reopen(const std::string& renderPathXml)
{
    // The server is closed before the new file name is set, and the log is cleared after Open, so
    // the opening's own calls never show in the test's log.
    this->sceneServer->Close();
    this->sceneServer->SetRenderPathFilename(this->WriteFile(renderPathXml).c_str());
    ASSERT_TRUE(this->sceneServer->Open()) << this->world.Log().text;
    this->ClearRenderLog();
}

void SceneTest::Frame(const std::vector<nRenderContext*>& contexts, const matrix44& viewer)
{
    // An ASSERT in a helper returns only from the helper; the calling test keeps running after a
    // failed frame unless it checks for fatal failures.
    ASSERT_TRUE(this->world.SceneFrame(contexts, viewer));
}

void SceneTest::InScene(const std::function<void()>& draw)
{
    // If a begin fails, the helper returns before the drawing, so no End call runs without its
    // Begin.
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    draw();
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
}

nTestShader* SceneTest::Shader(const char* alias)
{
    nRenderPath2* rp = this->sceneServer->GetRenderPath();
    // The dynamic_cast gives null when the alias's shader is not an nTestShader.
    const int index = rp->FindShaderIndex(alias);
    EXPECT_NE(-1, index) << alias;
    return dynamic_cast<nTestShader*>(rp->GetShader(index).GetShader());
}

nTestShapeNode* SceneTest::NewShape(const char* path, const char* alias, const vector3& position)
{
    nTestShapeNode* node = static_cast<nTestShapeNode*>(this->ks->New("ntestshapenode", path));
    node->SetShader(alias);
    node->SetPosition(position);
    // The box reaches 0.5 in every direction from the node, a unit cube around the shape's
    // position.
    node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(0.5f, 0.5f, 0.5f)));
    return node;
}

nLightNode* SceneTest::NewLight(const char* path, nLight::Type type, const vector3& position, float range)
{
    nLightNode* node = static_cast<nLightNode*>(this->ks->New("nlightnode", path));
    node->SetType(type);
    node->SetPosition(position);
    // The same range feeds the shader parameter and the box, so for range 10 the box spans from
    // -10 to +10 on each axis around the light.
    node->SetFloat(nShaderState::LightRange, range);
    node->SetCastShadows(true);
    node->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(range, range, range)));
    return node;
}

matrix44 SceneTest::ViewerAt(const vector3& position)
{
    matrix44 m;
    // Only a translation, so the viewer keeps the default orientation looking along -z.
    m.Translate(position);
    return m;
}

//------------------------------------------------------------------------------
void SceneTest::DefineEffect(const char* name, const std::string& declarations, int passes)
{
    // The shader pool is matched against the unresolved "shaders:<name>.fx" string, while the file
    // is written into dir directly; only shaders whose stored file name is exactly that string are
    // reloaded.
    const std::string file = std::string("shaders:") + name + ".fx";
    ASSERT_TRUE(testenv::WriteFile(this->dir + name + ".fx", EffectText(declarations, passes)));
    nRoot* pool = nResourceServer::Instance()->GetResourcePool(nResource::Shader);
    // A missing pool skips the loop. Shaders of the file that are not loaded yet read the new text
    // on their first load.
    for (nRoot* r = pool ? pool->GetHead() : nullptr; r; r = r->GetSucc())
    {
        nShader2* shader = static_cast<nShader2*>(r);
        if ((file == shader->GetFilename().Get()) && shader->IsLoaded())
        {
            shader->Unload();
            ASSERT_TRUE(shader->Load()) << file;
        }
    }
}

meshfiles::Mesh SceneTest::TwoGroups(bool skinned)
{
    meshfiles::Mesh m;
    // The width from the mask must match the floats pushed per vertex below: 3 + 3, plus 8 when
    // skinned.
    m.components = nMesh2::Coord | nMesh2::Normal | (skinned ? (nMesh2::Weights | nMesh2::JIndices) : 0);
    m.width = nMesh2::GetVertexWidthFromMask(m.components);
    const float corners[12][3] = {{-1, -1, -1}, {1, 1, 1}, {1, -1, -1}, {-1, 1, 1}, {1, 2, 3}, {0, 0, 0},
                                  {2, 4, 6},    {2, 0, 0}, {0, 4, 0},   {0, 0, 6},  {2, 4, 0}, {0, 4, 6}};
    for (int v = 0; v < 12; v++)
    {
        m.vertices.insert(m.vertices.end(), corners[v], corners[v] + 3);
        // Only vertex 4, the first of group 1, gets the normal (4, 0, 0); every other vertex gets
        // (0, 0, 1).
        const bool first = (4 == v);
        m.vertices.insert(m.vertices.end(), {first ? 4.0f : 0.0f, 0.0f, first ? 0.0f : 1.0f});
        if (skinned)
        {
            // Each skinned vertex gets the same eight floats: 1 for the first entry and 0 for
            // every other.
            m.vertices.insert(m.vertices.end(), {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        }
    }
    // 18 indices: the first 6 for group 0 and the next 12 for group 1.
    m.indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 4, 5, 7, 9};
    m.groups = {0, 4, 0, 2, 0, 0, 4, 8, 2, 4, 0, 0};
    return m;
}

meshfiles::Mesh SceneTest::Broken()
{
    meshfiles::Mesh m = TwoGroups();
    // Index 99 lies past the 12 vertices, yet the file stays well formed, so it opens and is
    // refused only when its indices are checked.
    m.indices.back() = 99;
    return m;
}

std::string SceneTest::WriteMesh(const std::string& name, const meshfiles::Mesh& mesh)
{
    // Only the ".ovx2" suffix picks the binary form; any other name gets the text form. The size
    // check keeps a name that is just ".ovx2" from counting.
    const bool binary = (name.size() > 5) && (0 == name.compare(name.size() - 5, 5, ".ovx2"));
    EXPECT_TRUE(
        testenv::WriteFile(this->dir + name, binary ? meshfiles::Ovx2(mesh) : meshfiles::O3d2(mesh)));
    return "meshes:" + name;
}

void SceneTest::WriteTexture(const std::string& name)
{
    ASSERT_TRUE(testenv::WriteFile(this->dir + name, engineworld::TextureFile(4, 4)));
}

//------------------------------------------------------------------------------
const std::vector<std::string>& SceneTest::RenderLog() const
{
    // A static empty list keeps the returned reference valid when there is no null device.
    // Otherwise the reference is the device's live record, so a holder sees later calls and
    // clears.
    static const std::vector<std::string> none;
    const platform::gfx::NullDevice* device = this->world.NullDevice();
    return device ? device->Calls() : none;
}

void SceneTest::ClearRenderLog()
{
    if (platform::gfx::NullDevice* device = this->world.NullDevice())
    {
        device->ClearCalls();
    }
}

std::vector<std::string> SceneTest::RenderLines(const std::vector<std::string>& prefixes) const
{
    std::vector<std::string> lines;
    for (const std::string& line : this->RenderLog())
    {
        for (const std::string& prefix : prefixes)
        {
            // Log order is kept. The break adds a line matching several prefixes only once, and an
            // empty prefix matches every line.
            if (0 == line.compare(0, prefix.size(), prefix))
            {
                lines.push_back(line);
                break;
            }
        }
    }
    return lines;
}

namespace
{
/// reads the parameter of the shader's effect into the value through
/// read(effect, handle, &value); a failure when the effect lacks it
template <class T, class Read> T EffectValue(nShader2* shader, nShaderState::Param p, T value, Read read)
{
    // The value passed in comes back unchanged when the shader is not a D3D9 shader, has no
    // effect, or the effect lacks the parameter named by ParamToString; the EXPECT still fails the
    // test in those cases.
    nD3D9Shader* d3d9 = dynamic_cast<nD3D9Shader*>(shader);
    platform::gfx::Effect* effect = d3d9 ? d3d9->GetEffect() : nullptr;
    platform::gfx::Effect::ParamHandle h =
        effect ? effect->GetParameterByName(nShaderState::ParamToString(p)) : nullptr;
    EXPECT_NE(nullptr, h) << "the effect has " << nShaderState::ParamToString(p);
    if (h)
    {
        read(effect, h, &value);
    }
    return value;
}
}

vector4 SceneTest::EffectVector(nShader2* shader, nShaderState::Param p) const
{
    // A four-float buffer, zero by default, because GetVector writes through a plain float
    // pointer.
    const std::vector<float> v = EffectValue(shader, p, std::vector<float>(4, 0.0f),
                                             [](platform::gfx::Effect* e, platform::gfx::Effect::ParamHandle h,
                                                std::vector<float>* out) { e->GetVector(h, out->data()); });
    return vector4(v[0], v[1], v[2], v[3]);
}

matrix44 SceneTest::EffectMatrix(nShader2* shader, nShaderState::Param p) const
{
    return EffectValue(shader, p, matrix44(),
                       [](platform::gfx::Effect* e, platform::gfx::Effect::ParamHandle h, matrix44* out) {
                           // Written through the first element, which relies on matrix44's 16
                           // floats lying contiguously.
                           e->GetMatrix(h, &out->m[0][0]);
                       });
}

int SceneTest::EffectInt(nShader2* shader, nShaderState::Param p) const
{
    return EffectValue(shader, p, 0, [](platform::gfx::Effect* e, platform::gfx::Effect::ParamHandle h, int* out) {
        e->GetInt(h, out);
    });
}

float SceneTest::EffectFloat(nShader2* shader, nShaderState::Param p) const
{
    return EffectValue(shader, p, 0.0f,
                       [](platform::gfx::Effect* e, platform::gfx::Effect::ParamHandle h, float* out) {
                           e->GetFloat(h, out);
                       });
}
