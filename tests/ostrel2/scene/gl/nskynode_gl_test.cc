// A sky on the GL device (llvmpipe, one thread) through the scene server,
// its render path and "shaders:sky.fx": a dome and a sun sharing one state,
// seen from a fixed camera, against a reference image of our own.
#include "file/nfileserver2.h"
#include "gfx2/ncamera2.h"
#include "gfx2/nd3d9server.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "resource/nresourceserver.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "scene/nskynode.h"
#include "scene/nskystate.h"
#include "shadow2/nshadowserver2.h"
#include "support/capturelog.h"
#include "support/glpicture.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>

#include <memory>


namespace
{
const int Size = 64;

/// the render path: one pass clearing to magenta, so a gap in the sky shows
std::string RenderPath()
{
    return "<?xml version=\"1.0\"?>\n"
           "<RenderPath name=\"skytest\" shaderPath=\"" + testenv::SourceDir() + "/data/shaders/\">\n"
           "  <Shaders>\n"
           "    <Shader name=\"phase\" file=\"" + testenv::SourceDir() + "/tests/ostrel2/scene/fixtures/phase.fx\"/>\n"
           "    <Shader name=\"sky\" file=\"shaders:sky.fx\"/>\n"
           "  </Shaders>\n"
           "  <Section name=\"default\">\n"
           "    <Pass name=\"sky\" clearColor=\"1 0 1 1\" clearDepth=\"1\">\n"
           "      <Phase name=\"sky\" shader=\"phase\" sort=\"None\" lightMode=\"Off\">\n"
           "        <Sequence shader=\"sky\"/>\n"
           "      </Phase>\n"
           "    </Pass>\n"
           "  </Section>\n"
           "</RenderPath>\n";
}

class SkyGLTest : public EngineGLTest
{
protected:
    void SetUp() override
    {
        this->world.SetDisplaySize(Size, Size);
        this->world.Start({nServerTable::Scene});
        this->ks = this->world.Kernel();
        this->gfx = this->world.Gfx();
        this->sceneServer = this->world.Scene();
        this->dir = testenv::MakeTempDir("skygl");
        ASSERT_TRUE(this->world.OpenScene(RenderPath())) << this->log.text;
        nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
    }

    std::vector<uint32_t> ReadBack() { return this->Pixels(); }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog& log = this->world.Log();
    nD3D9Server* gfx = nullptr;
    nSceneServer* sceneServer = nullptr;
    std::string dir;
};
}

TEST_F(SkyGLTest, ASkyWithOneStateMatchesItsReference)
{
    // a box around the centre in one group: the dome's mesh
    meshfiles::Mesh box = meshfiles::Cube();
    box.groups = {0, box.NumVertices(), 0, int(box.indices.size()) / 3, 0, int(box.edges.size()) / 4};
    const std::string meshPath = this->dir + "/dome.ovx2";
    ASSERT_TRUE(testenv::WriteFile(meshPath, meshfiles::Ovx2(box)));

    nSkyNode* sky = static_cast<nSkyNode*>(ks->New("nskynode", "/usr/sky"));
    nSkyState* noon = static_cast<nSkyState*>(ks->New("nskystate", "/usr/sky/noon"));
    noon->SetVector(nShaderState::TopColor, vector4(0.05f, 0.2f, 0.7f, 1.0f));
    noon->SetVector(nShaderState::BottomColor, vector4(0.75f, 0.8f, 0.9f, 1.0f));
    noon->SetVector(nShaderState::Position, vector4(20.0f, 45.0f, 0.0f, 0.0f));
    noon->SetFloat(nShaderState::SunRange, 2.0f);
    nShapeNode* dome = static_cast<nShapeNode*>(ks->New("nshapenode", "/usr/sky/dome"));
    dome->SetMesh(meshPath.c_str());
    // the sun first, so the dome reads where it is now
    sky->NewElement(nSkyNode::Sun, "sun");
    sky->AddElement(nSkyNode::Sky, "dome");
    sky->LinkTo("dome", "sun");
    sky->AddState("sun", "noon", 0.0f);
    sky->AddState("dome", "noon", 0.0f);

    nRenderContext ctx;
    ctx.SetRootNode(sky);
    ctx.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandle("time"), 0.0f));
    sky->RenderContextCreated(&ctx);
    // from off the centre, towards the sun and down to the horizon
    ASSERT_TRUE(this->world.SceneFrame(
        {&ctx}, engineworld::World::LookFrom(vector3(3.0f, 1.0f, -2.0f), vector3(3.6f, 1.2f, -2.5f))));
    EXPECT_EQ(std::string::npos, log.text.find("Error")) << log.text;
    const std::vector<uint32_t> pixels = this->ReadBack();
    for (uint32_t p : pixels)
    {
        ASSERT_NE(0x00FF00FFu, p) << "the sky covers the whole picture";
    }

    const std::string reference = testenv::SourceDir() + "/tests/ostrel2/scene/fixtures/sky.png";
    EXPECT_TRUE(testenv::MatchesReference(this->gfx, pixels, Size, reference));
    sky->RenderContextDestroyed(&ctx);
}
