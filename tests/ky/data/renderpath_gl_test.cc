//------------------------------------------------------------------------------
//  The game's render path on GL (llvmpipe): the test level's cube and ship
//  from their object files, lit by a directional light, drawn into the
//  off-screen scene picture and through the post effect onto the screen;
//  a glowing effect adds light; the post-effect variables grade the whole
//  picture; a rock whose faces share their corners draws the picture of
//  the rock with corners of its own.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/ncamera2.h"
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"
#include "kydata/meshdata.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "script/nscriptserver.h"
#include "support/glpicture.h"
#include "support/ostrel2/engineworld.h"
#include "support/testenv.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Renders scenes through the engine's GL device on a square display of Size by Size pixels and
// checks the read-back pictures. SetUp starts the script, scene and variable servers, runs the
// project's startup scripts, opens the scene server and builds a directional light node held by
// its own render context. Each test builds render contexts, with Place for exported object files
// or with Poses for a shape made by Shape, and passes them to Frame. Frame attaches the light and
// every context to one scene, renders and presents it, and reads back the pixels. The fixture
// holds every node and context it creates until TearDown, which releases them before the scene
// closes and the world stops.
const int Size = 64;

class RenderPathGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the world starts its device, so the renderer created there sees it.
        setenv("LP_NUM_THREADS", "1", 1);
        this->world.SetDevice(engineworld::DeviceKind::GL);
        this->world.SetDisplaySize(Size, Size);
        this->world.Start({nServerTable::Script, nServerTable::Scene, nServerTable::Variable});
        nFileServer2* fs = nFileServer2::Instance();
        // Both assigns point at the source tree, so "home:data/scripts/startup.tcl" is read from
        // that tree's data/scripts directory.
        fs->SetAssign("home", (testenv::SourceDir() + "/").c_str());
        fs->SetAssign("proj", (testenv::SourceDir() + "/").c_str());
        nScriptServer* script = this->world.Get<nScriptServer>(nServerTable::Script);
        nString result;
        // A fatal failure here ends SetUp early; gtest then skips the test body but still runs
        // TearDown, which is why TearDown checks sun and scene before using them.
        ASSERT_TRUE(script->RunScript("home:data/scripts/startup.tcl", result)) << result.Get();
        ASSERT_TRUE(script->Run("OnStartup", result)) << result.Get();
        ASSERT_TRUE(script->Run("OnGraphicsStartup", result)) << result.Get();
        this->scene = this->world.Scene();
        this->scene->SetGuiEnabled(false);
        ASSERT_TRUE(this->scene->Open()) << this->world.Log().text;
        nCamera2 camera(60.0f, 1.0f, 0.1f, 1000.0f);
        this->world.Gfx()->SetCamera(camera);

        nKernelServer* ks = nKernelServer::Instance();
        // The light is created under /usr through the kernel server, and TearDown releases it.
        this->sun = static_cast<nLightNode*>(ks->New("nlightnode", "/usr/sun"));
        this->sun->SetType(nLight::Directional);
        this->sun->SetEuler(vector3(-0.9f, 0.5f, 0.0f));
        this->sun->SetVector(nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->sun->SetVector(nShaderState::LightAmbient, vector4(0.2f, 0.2f, 0.2f, 1.0f));
        this->sun->SetVector(nShaderState::LightSpecular, vector4(0.0f, 0.0f, 0.0f, 1.0f));
        this->sun->SetFloat(nShaderState::LightRange, 1000.0f);
        // The light is the root of its own context, which Frame attaches ahead of the objects in
        // every scene.
        this->sunCtx.SetRootNode(this->sun);
    }

    void TearDown() override
    {
        // Nodes go first, then the light, then the scene closes and the world stops; the contexts
        // are unique_ptrs, destroyed with the fixture after this runs.
        for (nRoot* node : this->nodes)
        {
            node->Release();
        }
        if (this->sun)
        {
            this->sun->Release();
        }
        // The scene is null if SetUp stopped before it was fetched, and not open if Open failed.
        if (this->scene && this->scene->IsOpen())
        {
            this->scene->Close();
        }
        this->world.Stop();
    }

    /// an object of the export tree in a render context at a position
    nRenderContext* Place(const char* object, const vector3& position)
    {
        nKernelServer* ks = nKernelServer::Instance();
        // With /usr as the current node, the loaded object is created under it; PopCwd restores
        // the previous one.
        ks->PushCwd(ks->Lookup("/usr"));
        // "examples/cube" becomes "gfxlib:examples/cube.o2".
        nSceneNode* node = static_cast<nSceneNode*>(ks->Load((std::string("gfxlib:") + object + ".o2").c_str()));
        ks->PopCwd();
        // EXPECT rather than ASSERT, because this function returns a value; the caller asserts on
        // the nullptr instead.
        EXPECT_NE(nullptr, node) << object << "\n" << this->world.Log().text;
        if (!node)
        {
            return nullptr;
        }
        this->nodes.push_back(node);
        this->contexts.emplace_back(new nRenderContext);
        nRenderContext* ctx = this->contexts.back().get();
        matrix44 m;
        m.SetTranslation(position);
        ctx->SetTransform(m);
        // the entity's time since it appeared, which its animators run on
        ctx->AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandle("time"), this->entityTime));
        ctx->SetRootNode(node);
        node->RenderContextCreated(ctx);
        return ctx;
    }

    /// a lit, shining, rim-lit stone shape of a mesh file and shader alias
    nShapeNode* Shape(const char* name, const std::string& mesh, const char* shader)
    {
        nShapeNode* shape = static_cast<nShapeNode*>(nKernelServer::Instance()->New("nshapenode", name));
        shape->SetMesh(mesh.c_str());
        shape->SetShader(shader);
        shape->SetTexture(nShaderState::DiffMap0, "textures:rocks/stone.png");
        shape->SetVector(nShaderState::MatDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        shape->SetVector(nShaderState::MatSpecular, vector4(0.6f, 0.6f, 0.6f, 1.0f));
        shape->SetFloat(nShaderState::MatSpecularPower, 12.0f);
        shape->SetVector(nShaderState::MatEmissive, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        shape->SetVector(nShaderState::Color0, vector4(1.0f, 0.4f, 0.2f, 0.6f));
        shape->SetInt(nShaderState::CullMode, 2);
        this->nodes.push_back(shape);
        return shape;
    }

    /// render contexts of a node at a few places and turns
    std::vector<nRenderContext*> Poses(nSceneNode* node)
    {
        // Each row holds x, y and z of the translation, then the turn about Y, then the turn about
        // X; the first row puts a context at (-8, 5, -6), turned by 0.3 and 0.2.
        const float poses[][5] = {{-8.0f, 5.0f, -6.0f, 0.3f, 0.2f},
                                  {7.0f, 2.0f, -4.0f, 2.1f, -0.7f},
                                  {-1.0f, -4.0f, 2.0f, 4.0f, 1.3f}};
        std::vector<nRenderContext*> placed;
        for (const auto& pose : poses)
        {
            this->contexts.emplace_back(new nRenderContext);
            nRenderContext* ctx = this->contexts.back().get();
            matrix44 m;
            // RotateX comes before RotateY, and the translation is set last.
            m.RotateX(pose[4]);
            m.RotateY(pose[3]);
            m.SetTranslation(vector3(pose[0], pose[1], pose[2]));
            ctx->SetTransform(m);
            ctx->SetRootNode(node);
            node->RenderContextCreated(ctx);
            placed.push_back(ctx);
        }
        return placed;
    }

    /// the pixels whose channels differ by more than `tolerance`
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
    {
        int n = 0;
        // Stops at the shorter vector, so pixels beyond it are never counted.
        for (size_t i = 0; i < a.size() && i < b.size(); i++)
        {
            n += testenv::ChannelsDiffer(a[i], b[i], tolerance) ? 1 : 0;
        }
        return n;
    }

    std::vector<uint32_t> Frame(const std::vector<nRenderContext*>& contexts)
    {
        matrix44 viewer;
        // The viewer sits at (0, 8, 25) and looks towards (0, 0, -30), where the tests put the
        // cube, with +y up.
        viewer.SetTranslation(vector3(0.0f, 8.0f, 25.0f));
        viewer.LookAt(vector3(0.0f, 0.0f, -30.0f), vector3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(this->scene->BeginScene(viewer));
        this->scene->Attach(&this->sunCtx);
        for (nRenderContext* ctx : contexts)
        {
            this->scene->Attach(ctx);
        }
        this->scene->EndScene();
        this->scene->RenderScene();
        this->scene->PresentScene();
        // Read back after PresentScene, so the picture is the one that was presented.
        return testenv::ReadBackBuffer(this->world.Device());
    }

    // Sums the three low bytes and ignores the top one, giving 0 to 765; 0x00ff8000 gives 255 +
    // 128 + 0 = 383.
    static int Brightness(uint32_t p) { return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff); }

    engineworld::World world;
    /// how long the placed objects have been shown: an explosion a fifth
    /// of a second after it went off
    float entityTime = 0.2f;
    nSceneServer* scene = nullptr;
    nLightNode* sun = nullptr;
    nRenderContext sunCtx;
    std::vector<nSceneNode*> nodes;
    // Held by unique_ptr so each context keeps its address as the vector grows, since the scene
    // and the nodes get raw pointers to them.
    std::vector<std::unique_ptr<nRenderContext>> contexts;
};
}

TEST_F(RenderPathGLTest, TheTestLevelsShapesAreLitThroughThePostEffect)
{
    nRenderContext* cube = this->Place("examples/cube", vector3(0.0f, 0.0f, -30.0f));
    nRenderContext* ship = this->Place("ships/player", vector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(cube && ship);
    const std::vector<uint32_t> pixels = this->Frame({cube, ship});
    const std::string reference = testenv::SourceDir() + "/tests/ky/data/fixtures/testlevel.png";
    EXPECT_TRUE(testenv::MatchesReference(this->world.Gfx(), pixels, Size, reference));
    // The centre pixel is at index 32 * 64 + 32 = 2080.
    EXPECT_GT(Brightness(pixels[size_t(Size / 2) * Size + Size / 2]), 60) << "the cube is lit";
    // Pixel 0 is the top-left corner.
    EXPECT_EQ(0u, pixels[0]) << "the sky is the clear colour, black";

    // the stage's grading: no saturation leaves only greys
    nVariableServer* vars = nVariableServer::Instance();
    // These variables stay set for the rest of this test, so the second frame is drawn with them.
    vars->SetFloatVariable("Saturation", 0.0f);
    vars->SetVectorVariable("Balance", vector4(1.0f, 1.0f, 1.0f, 1.0f));
    for (uint32_t p : this->Frame({cube, ship}))
    {
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        // A grey pixel such as 0x00404041 gives |0x40 - 0x40| + |0x40 - 0x41| = 1, within the 2
        // allowed.
        ASSERT_LE(abs(r - g) + abs(g - b), 2) << std::hex << p;
    }
}

TEST_F(RenderPathGLTest, AGlowingEffectAddsLight)
{
    nRenderContext* cube = this->Place("examples/cube", vector3(0.0f, 0.0f, -30.0f));
    nRenderContext* blast = this->Place("effects/shipexpl", vector3(0.0f, 0.0f, -20.0f));
    ASSERT_TRUE(cube && blast);
    // 32 * 64 + 32 = 2080, the middle pixel.
    const size_t centre = size_t(Size / 2) * Size + Size / 2;
    const int without = Brightness(this->Frame({cube})[centre]);
    // The explosion sits at z = -20, between the viewer at z = 25 and the cube at z = -30.
    const int with = Brightness(this->Frame({cube, blast})[centre]);
    EXPECT_GT(with, without + 60) << "the explosion lights the middle of the picture";
}

TEST_F(RenderPathGLTest, ARockWhoseFacesShareTheirCornersDrawsThePictureOfItsOwnCorners)
{
    // A white specular light makes the highlights part of the pictures being compared.
    this->sun->SetVector(nShaderState::LightSpecular, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    kydata::MeshData own;
    own.AddRock(7.0f, 5.0f, 6.0f, 11, 0.4f, 2, kydata::MeshData::Placement());
    // Copied before sharing, so own keeps a corner of its own for each face.
    kydata::MeshData shared = own;
    ASSERT_TRUE(shared.ShareFacetCorners());
    const std::string dir = testenv::MakeTempDir("rocks");
    ASSERT_TRUE(testenv::WriteFile(dir + "/own.ovx2", own.Ovx2()));
    ASSERT_TRUE(testenv::WriteFile(dir + "/shared.ovx2", shared.Ovx2()));

    // a vertex and a normal for every corner: the picture as the rocks
    // were drawn before they shared their corners
    const std::vector<uint32_t> before = this->Frame(this->Poses(this->Shape("/usr/own", dir + "/own.ovx2", "hull")));
    // The shared mesh is drawn with "facets", the own one with "hull"; their pictures must agree.
    const std::vector<uint32_t> after =
        this->Frame(this->Poses(this->Shape("/usr/shared", dir + "/shared.ovx2", "facets")));
    int lit = 0;
    for (uint32_t p : before)
    {
        lit += Brightness(p) > 30 ? 1 : 0;
    }
    // More than 1024 of the 4096 pixels must be brighter than 30.
    EXPECT_GT(lit, Size * Size / 4) << "the rocks fill the picture";
    // No pixel may differ by more than 2 in any channel.
    EXPECT_EQ(0, Differing(before, after, 2)) << "the rocks' faces show their own normals";

    // the shader that reads normals finds none in the shared corners
    const std::vector<uint32_t> smooth =
        this->Frame(this->Poses(this->Shape("/usr/smooth", dir + "/shared.ovx2", "hull")));
    // More than 204 pixels, 4096 / 20 in integer division, must differ by more than 8.
    EXPECT_GT(Differing(before, smooth, 8), Size * Size / 20);
}
