//------------------------------------------------------------------------------
//  The game's render path on GL (llvmpipe): the test level's cube and ship
//  from their object files, lit by a directional light, drawn into the
//  off-screen scene picture and through the post effect onto the screen;
//  a glowing effect adds light; the post-effect variables grade the whole
//  picture.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/ncamera2.h"
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "script/nscriptserver.h"
#include "support/glpicture.h"
#include "support/ostrel2/engineworld.h"
#include "support/testenv.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
const int Size = 64;

class RenderPathGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("LP_NUM_THREADS", "1", 1);
        this->world.SetDevice(engineworld::DeviceKind::GL);
        this->world.SetDisplaySize(Size, Size);
        this->world.Start({nServerTable::Script, nServerTable::Scene, nServerTable::Variable});
        nFileServer2* fs = nFileServer2::Instance();
        fs->SetAssign("home", (testenv::SourceDir() + "/").c_str());
        fs->SetAssign("proj", (testenv::SourceDir() + "/").c_str());
        nScriptServer* script = this->world.Get<nScriptServer>(nServerTable::Script);
        nString result;
        ASSERT_TRUE(script->RunScript("home:data/scripts/startup.tcl", result)) << result.Get();
        ASSERT_TRUE(script->Run("OnStartup", result)) << result.Get();
        ASSERT_TRUE(script->Run("OnGraphicsStartup", result)) << result.Get();
        this->scene = this->world.Scene();
        this->scene->SetGuiEnabled(false);
        ASSERT_TRUE(this->scene->Open()) << this->world.Log().text;
        nCamera2 camera(60.0f, 1.0f, 0.1f, 1000.0f);
        this->world.Gfx()->SetCamera(camera);

        nKernelServer* ks = nKernelServer::Instance();
        this->sun = static_cast<nLightNode*>(ks->New("nlightnode", "/usr/sun"));
        this->sun->SetType(nLight::Directional);
        this->sun->SetEuler(vector3(-0.9f, 0.5f, 0.0f));
        this->sun->SetVector(nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->sun->SetVector(nShaderState::LightAmbient, vector4(0.2f, 0.2f, 0.2f, 1.0f));
        this->sun->SetVector(nShaderState::LightSpecular, vector4(0.0f, 0.0f, 0.0f, 1.0f));
        this->sun->SetFloat(nShaderState::LightRange, 1000.0f);
        this->sunCtx.SetRootNode(this->sun);
    }

    void TearDown() override
    {
        for (nRoot* node : this->nodes)
        {
            node->Release();
        }
        if (this->sun)
        {
            this->sun->Release();
        }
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
        ks->PushCwd(ks->Lookup("/usr"));
        nSceneNode* node = static_cast<nSceneNode*>(ks->Load((std::string("gfxlib:") + object + ".o2").c_str()));
        ks->PopCwd();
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

    std::vector<uint32_t> Frame(const std::vector<nRenderContext*>& contexts)
    {
        matrix44 viewer;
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
        return testenv::ReadBackBuffer(this->world.Device());
    }

    static int Brightness(uint32_t p) { return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff); }

    engineworld::World world;
    /// how long the placed objects have been shown: an explosion a fifth
    /// of a second after it went off
    float entityTime = 0.2f;
    nSceneServer* scene = nullptr;
    nLightNode* sun = nullptr;
    nRenderContext sunCtx;
    std::vector<nSceneNode*> nodes;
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
    EXPECT_GT(Brightness(pixels[size_t(Size / 2) * Size + Size / 2]), 60) << "the cube is lit";
    EXPECT_EQ(0u, pixels[0]) << "the sky is the clear colour, black";

    // the stage's grading: no saturation leaves only greys
    nVariableServer* vars = nVariableServer::Instance();
    vars->SetFloatVariable("Saturation", 0.0f);
    vars->SetVectorVariable("Balance", vector4(1.0f, 1.0f, 1.0f, 1.0f));
    for (uint32_t p : this->Frame({cube, ship}))
    {
        const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        ASSERT_LE(abs(r - g) + abs(g - b), 2) << std::hex << p;
    }
}

TEST_F(RenderPathGLTest, AGlowingEffectAddsLight)
{
    nRenderContext* cube = this->Place("examples/cube", vector3(0.0f, 0.0f, -30.0f));
    nRenderContext* blast = this->Place("effects/shipexpl", vector3(0.0f, 0.0f, -20.0f));
    ASSERT_TRUE(cube && blast);
    const size_t centre = size_t(Size / 2) * Size + Size / 2;
    const int without = Brightness(this->Frame({cube})[centre]);
    const int with = Brightness(this->Frame({cube, blast})[centre]);
    EXPECT_GT(with, without + 60) << "the explosion lights the middle of the picture";
}
