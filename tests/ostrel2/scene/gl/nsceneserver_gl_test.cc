//------------------------------------------------------------------------------
//  The scene server on the GL device (llvmpipe, one thread): what a frame
//  leaves in the back buffer, read back and compared with the clear colour
//  or with a reference picture made by our own run and checked by eye.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "gfx2/ncamera2.h"
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "resource/nresourceserver.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nshapenode.h"
#include "support/capturelog.h"
#include "support/glpicture.h"
#include "support/ostrel2/enginetest.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>



namespace
{
// Renders whole scene-server frames on a 64 by 64 GL back buffer and checks the pixels read back.
// The fixture's SetUp starts the script and scene servers, opens the lit-shapes render path and
// sets a camera. Each test then calls Frame with its render contexts and an eye position and reads
// the result with ReadBack. One test requires every pixel to keep the cleared value. The other
// loads a cube shape from an object file, lights it with a directional node and compares the
// picture with a reference.
const int Size = 64;

/// a transform turned about y with a shape of the whole cube below it
const char* const CubeScene = "# ---\n"
                              "# $parser:ntclserver$ $class:ntransformnode$\n"
                              "# ---\n"
                              ".seteuler 0.000000 17.000000 0.000000\n"
                              "new nshapenode shape\n"
                              "\tsel shape\n"
                              "\t.setvector \"MatDiffuse\" 1.000000 0.500000 0.250000 1.000000\n"
                              "\t.setshader \"static\"\n"
                              "\t.setmesh \"meshes:cube.o3d2\"\n"
                              "\t.setgroupindex 0\n"
                              "sel ..\n"
                              "# ---\n"
                              "# Eof\n";

class SceneGLTest : public EngineGLTest
{
protected:
    void SetUp() override
    {
        // Set before the world starts, so the back buffer has Size by Size pixels; the size check
        // and the coverage count below rely on that.
        this->world.SetDisplaySize(Size, Size);
        this->world.Start({nServerTable::Script, nServerTable::Scene});
        this->ks = this->world.Kernel();
        this->gfx = this->world.Gfx();
        this->scene = this->world.Scene();
        this->dir = testenv::MakeTempDir("scenegl");
        // If the render path fails to open, the assertion message shows what the engine logged.
        ASSERT_TRUE(this->world.OpenScene(engineworld::LitShapesRenderPath())) << this->log.text;
        nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
    }

    /// one whole frame seen from eye, looking at the origin
    void Frame(const std::vector<nRenderContext*>& contexts, const vector3& eye)
    {
        ASSERT_TRUE(this->world.SceneFrame(contexts, engineworld::World::LookFrom(eye)));
    }

    std::vector<uint32_t> ReadBack() { return this->Pixels(); }

    // Bound to the world's log when the fixture is built, so failures during SetUp and during the
    // tests can print everything the engine wrote.
    testenv::CaptureLog& log = this->world.Log();
    nKernelServer* ks = nullptr;
    nD3D9Server* gfx = nullptr;
    nSceneServer* scene = nullptr;
    std::string dir;
};
}

TEST_F(SceneGLTest, AnEmptySceneStillClears)
{
    this->Frame({}, vector3(0.0f, 0.0f, 5.0f));
    const std::vector<uint32_t> pixels = this->ReadBack();
    // 64 * 64 = 4096 pixels, one 32-bit value each.
    ASSERT_EQ(size_t(Size * Size), pixels.size());
    // ASSERT stops at the first pixel that differs and reports its index, instead of flooding the
    // output with 4096 failures.
    for (size_t i = 0; i < pixels.size(); i++)
    {
        // 0.25 * 255 = 63.75, truncated
        ASSERT_EQ(0x0000003Fu, pixels[i]) << "pixel " << i;
    }
}

TEST_F(SceneGLTest, AShapeNodeFromAnObjectFileMatchesItsReference)
{
    // The mesh is written into the temp folder and the "meshes" assign is pointed there, so
    // "meshes:cube.o3d2" in CubeScene resolves to this file.
    ASSERT_TRUE(testenv::WriteFile(this->dir + "/cube.o3d2", meshfiles::O3d2(meshfiles::WholeCube())));
    nFileServer2::Instance()->SetAssign("meshes", (this->dir + "/").c_str());
    const std::string objectFile = this->dir + "/cubescene.o2";
    ASSERT_TRUE(testenv::WriteFile(objectFile, CubeScene));
    // Load runs the script, which builds a transform node with a shape child; null means the
    // script failed, and the log says why.
    nSceneNode* root = static_cast<nSceneNode*>(this->ks->Load(objectFile.c_str()));
    ASSERT_NE(nullptr, root) << this->log.text;

    nLightNode* sun = static_cast<nLightNode*>(this->ks->New("nlightnode", "/usr/sun"));
    sun->SetType(nLight::Directional);
    sun->SetEuler(vector3(-0.9f, 0.5f, 0.0f));
    sun->SetVector(nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    sun->SetVector(nShaderState::LightAmbient, vector4(0.2f, 0.2f, 0.2f, 1.0f));
    sun->SetVector(nShaderState::LightSpecular, vector4(0.0f, 0.0f, 0.0f, 1.0f));
    // Specular is black, so only diffuse and ambient light shade the cube.
    sun->SetFloat(nShaderState::LightRange, 100.0f);

    nRenderContext cubeCtx;
    nRenderContext sunCtx;
    cubeCtx.SetRootNode(root);
    sunCtx.SetRootNode(sun);
    // Both contexts go into one frame, so the scene server handles the shape and the light
    // together.
    this->Frame({&cubeCtx, &sunCtx}, vector3(2.5f, 2.0f, 3.5f));
    const std::vector<uint32_t> pixels = this->ReadBack();

    // the mesh is the shared resource of the file and the shape's usage
    nShapeNode* shape = static_cast<nShapeNode*>(root->Find("shape"));
    ASSERT_NE(nullptr, shape);
    // Equality with the shape's mesh object shows that the shape uses this very resource rather
    // than a second copy.
    nResource* mesh = nResourceServer::Instance()->FindResource("meshes:cube.o3d2_1", nResource::Mesh);
    ASSERT_NE(nullptr, mesh) << this->log.text;
    EXPECT_EQ(mesh, shape->GetMeshObject());

    const std::string reference = testenv::SourceDir() + "/tests/ostrel2/scene/fixtures/shapenode.png";
    EXPECT_TRUE(testenv::MatchesReference(this->gfx, pixels, Size, reference));
    // 90 percent of 4096 is 3686, so fewer background pixels than that means the cube covers at
    // least about a tenth of the picture.
    const long background = std::count(pixels.begin(), pixels.end(), 0x0000003Fu);
    EXPECT_LT(background, Size * Size * 9 / 10) << "the cube covers part of the picture";
}
