//------------------------------------------------------------------------------
//  The graphics layer on the GL device (llvmpipe, one thread): a level seen
//  through its camera, lit by a directional light entity, drawn by the
//  server's frame and compared with a reference picture made by our own
//  run and checked by eye.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"
#include "gfx2/nd3d9server.h"
#include "ostrel2/gfx2/meshfiles.h"
#include "support/glpicture.h"
#include "support/veldorin/datatree.h"

#include <algorithm>

namespace
{
/// a transform holding a shape of the whole cube, drawn by the render
/// path's lit mesh shader
const char* const CubeBody = "new nshapenode shape\n"
                             "sel shape\n"
                             ".setvector \"MatDiffuse\" 1.000000 0.500000 0.250000 1.000000\n"
                             ".setshader \"static\"\n"
                             ".setmesh \"meshes:cube.o3d2\"\n"
                             ".setgroupindex 0\n"
                             "sel ..\n";

/// the channel sum of a pixel
int Brightness(uint32_t p)
{
    return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
}
}

class GraphicsGLTest : public GraphicsTest
{
protected:
    const char* Device() const override { return "gl"; }
};

TEST_F(GraphicsGLTest, ALitCubeSeenThroughTheLevelsCameraMatchesItsReference)
{
    ASSERT_TRUE(testenv::WriteFile(this->gfxlibDir + "/cube.o3d2", meshfiles::O3d2(meshfiles::WholeCube())));
    this->WriteResource("examples/cube", Box(vector3(-1, -1, -1), vector3(1, 1, 1)), CubeBody);

    this->MakeLevel(3, Box(vector3(-50, -10, -50), vector3(50, 10, 50)));
    this->level->GetCamera()->SetCamera(nCamera2(60.0f, 1.0f, 0.1f, 100.0f));
    this->PlaceCamera(vector3(2.5f, 2.0f, 3.5f), vector3(0, 0, 0));
    Ptr<Graphics::Entity> box = this->AddShape("examples/cube", vector3(0, 0, 0));
    Ptr<Graphics::LightEntity> sun = Graphics::LightEntity::Create();
    nLight desc;
    desc.SetType(nLight::Directional);
    desc.SetDiffuse(vector4(1.0f, 1.0f, 1.0f, 1.0f));
    desc.SetSpecular(vector4(0.0f, 0.0f, 0.0f, 1.0f));
    desc.SetAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
    sun->SetLight(desc);
    matrix44 towards;
    towards.RotateX(-0.9f);
    towards.RotateY(0.5f);
    sun->SetTransform(towards);
    this->level->AttachEntity(sun);

    ASSERT_TRUE(this->Frame());
    EXPECT_EQ(1, Watched("veldoShapesVisible"));
    EXPECT_EQ(1, Watched("veldoShapesLit"));
    nD3D9Server* gfx = nD3D9Server::Instance();
    const std::vector<uint32_t> pixels = testenv::ReadBackBuffer(gfx->GetD3DDevice());
    ASSERT_EQ(size_t(this->displaySize * this->displaySize), pixels.size());

    // the cube covers the centre, lit brighter than its ambient share
    const int centre = (this->displaySize / 2) * this->displaySize + this->displaySize / 2;
    EXPECT_NE(0x0000003Fu, pixels[centre]) << "the background is dark blue";
    EXPECT_GT(Brightness(pixels[centre]), 3 * 0.2 * 255 * 0.5);
    const long background = std::count(pixels.begin(), pixels.end(), 0x0000003Fu);
    EXPECT_GT(background, this->displaySize * this->displaySize / 4) << "the cube does not fill the picture";
    const std::string reference = testenv::SourceDir() + "/tests/veldorin/graphics/gl/fixtures/litcube.png";
    EXPECT_TRUE(testenv::MatchesReference(gfx, pixels, this->displaySize, reference));

    // unlit, the same cube is darker at the centre
    this->level->RemoveEntity(sun);
    ASSERT_TRUE(this->Frame());
    const std::vector<uint32_t> unlit = testenv::ReadBackBuffer(gfx->GetD3DDevice());
    EXPECT_LT(Brightness(unlit[centre]), Brightness(pixels[centre]));
}
