// A sky on the GL device (llvmpipe, one thread) through the scene server,
// its render path and "shaders:sky.fx": a dome and a sun sharing one state,
// seen from a fixed camera, against a reference image of our own.
#include "file/nfileserver2.h"
#include "gfx2/direct3d9package.h"
#include "gfx2/ncamera2.h"
#include "gfx2/nd3d9server.h"
#include "input/directinput8package.h"
#include "input/ninputserver.h"
#include "kernel/nkernelserver.h"
#include "kernel/ostrel2package.h"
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
#include "support/testenv.h"
#include "variable/nvariableserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>


namespace
{
const int Size = 64;

void SkyGLPackage(nKernelServer* ks)
{
    Ostrel2Package(ks);
    Direct3D9Package(ks);
    DirectInput8Package(ks);
}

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

class SkyGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("OSTREL_GFX_DEVICE", "gl", 1);
        // llvmpipe renders the same pixels for a fixed thread count
        setenv("LP_NUM_THREADS", "1", 1);
        this->ks = new nKernelServer;
        this->ks->AddPackage(SkyGLPackage);
        this->ks->SetLogHandler(&this->log);
        this->dir = testenv::MakeTempDir("skygl");
        this->ks->New("nresourceserver", "/sys/servers/resource");
        this->ks->New("ninputserver", "/sys/servers/input");
        this->ks->New("nvariableserver", "/sys/servers/variable");
        this->gfx = static_cast<nD3D9Server*>(this->ks->New("nd3d9server", "/sys/servers/gfx"));
        this->gfx->SetDisplayMode(
            nDisplayMode2("Ostrel2 test", nDisplayMode2::Windowed, 0, 0, Size, Size, false, true, "Icon"));
        this->ks->New("nshadowserver2", "/sys/servers/shadow");
        this->sceneServer = static_cast<nSceneServer*>(this->ks->New("nsceneserver", "/sys/servers/scene"));
        const std::string rpPath = this->dir + "/renderpath.xml";
        ASSERT_TRUE(testenv::WriteFile(rpPath, RenderPath()));
        this->sceneServer->SetRenderPathFilename(rpPath.c_str());
        ASSERT_TRUE(this->sceneServer->Open()) << this->log.text;
        nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
    }

    void TearDown() override
    {
        if (this->sceneServer->IsOpen())
        {
            this->sceneServer->Close();
        }
        this->ks->SetLogHandler(nullptr);
        delete this->ks;
    }

    std::vector<uint32_t> ReadBack() { return testenv::ReadBackBuffer(this->gfx->GetD3DDevice()); }

    nKernelServer* ks = nullptr;
    testenv::CaptureLog log;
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
    matrix44 viewer;
    viewer.SetTranslation(vector3(3.0f, 1.0f, -2.0f));
    viewer.LookAt(vector3(3.6f, 1.2f, -2.5f), vector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(sceneServer->BeginScene(viewer));
    sceneServer->Attach(&ctx);
    sceneServer->EndScene();
    sceneServer->RenderScene();
    sceneServer->PresentScene();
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
