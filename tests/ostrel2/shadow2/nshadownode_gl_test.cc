//------------------------------------------------------------------------------
//  Stencil shadows on the GL device (llvmpipe, one thread): a cube above a
//  plane, lit by a point light, casts its z-fail volume; the render path
//  halves the colour where the stencil is not zero.
//------------------------------------------------------------------------------
#include "shadowtest.h"

#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"
#include "support/glpicture.h"

#include <algorithm>

namespace
{
// PixelsAt treats the read-back buffer as Size by Size pixels, row after row.
const int Size = 64;

/// a plane at y 0 and a cube (with its shadow node) floating at y 1.5
const char* const Scene = "# ---\n"
                          "# $parser:ntclserver$ $class:ntransformnode$\n"
                          "# ---\n"
                          "new nshapenode ground\n"
                          "\tsel ground\n"
                          "\t.setvector \"MatDiffuse\" 1.000000 1.000000 1.000000 1.000000\n"
                          "\t.setshader \"static\"\n"
                          "\t.setmesh \"meshes:plane.o3d2\"\n"
                          "sel ..\n"
                          "new ntransformnode box\n"
                          "\tsel box\n"
                          "\t.setposition 0.000000 1.500000 0.000000\n"
                          "\tnew nshapenode shape\n"
                          "\t\tsel shape\n"
                          "\t\t.setvector \"MatDiffuse\" 1.000000 0.500000 0.250000 1.000000\n"
                          "\t\t.setshader \"static\"\n"
                          "\t\t.setmesh \"meshes:cube.o3d2\"\n"
                          "\tsel ..\n"
                          "\tnew nshadownode shadow\n"
                          "\t\tsel shadow\n"
                          "\t\t.setlocalbox 0.000000 0.000000 0.000000 1.000000 1.000000 1.000000\n"
                          "\t\t.setmesh \"meshes:cube.o3d2\"\n"
                          "\tsel ..\n"
                          "sel ..\n"
                          "# ---\n"
                          "# Eof\n";
}

class ShadowSceneGLTest : public ShadowGLTest
{
protected:
    void SetUp() override
    {
        ShadowGLTest::SetUp();
        // The meshes are written before the scene loads, since the scene names meshes:plane.o3d2
        // and meshes:cube.o3d2.
        WriteMesh("plane.o3d2", shadowmesh::Plane(8, 10.0f));
        WriteMesh("cube.o3d2", shadowmesh::Cube(false));
        const std::string objectFile = dir + "scene.o2";
        ASSERT_TRUE(testenv::WriteFile(objectFile, Scene));
        // Load runs the scene text; on failure, the log text is shown.
        this->root = static_cast<nSceneNode*>(ks->Load(objectFile.c_str()));
        ASSERT_NE(nullptr, this->root) << log.text;

        // A point light 6 above the origin, so the cube at y 1.5 lies between it and the ground
        // below. Its range of 100 and its 100-unit box reach all of the scene.
        this->lamp = static_cast<nLightNode*>(ks->New("nlightnode", "/usr/lamp"));
        this->lamp->SetType(nLight::Point);
        this->lamp->SetPosition(vector3(0.0f, 6.0f, 0.0f));
        this->lamp->SetVector(nShaderState::LightDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
        this->lamp->SetVector(nShaderState::LightAmbient, vector4(0.1f, 0.1f, 0.1f, 1.0f));
        this->lamp->SetVector(nShaderState::LightSpecular, vector4(0.0f, 0.0f, 0.0f, 1.0f));
        this->lamp->SetFloat(nShaderState::LightRange, 100.0f);
        this->lamp->SetCastShadows(true);
        this->lamp->SetLocalBox(bbox3(vector3(0.0f, 0.0f, 0.0f), vector3(100.0f, 100.0f, 100.0f)));
        // Each frame draws two contexts: the scene and the lamp.
        this->sceneCtx.SetRootNode(this->root);
        this->lampCtx.SetRootNode(this->lamp);
    }
    void TearDown() override
    {
        // The null checks cover a SetUp that stopped at a failed ASSERT before these were set.
        if (this->lamp)
        {
            this->lamp->Release();
        }
        if (this->root)
        {
            this->root->Release();
        }
        ShadowGLTest::TearDown();
    }
    /// a frame from the eye; the pixel where each point lands
    std::vector<uint32_t> PixelsAt(const std::vector<vector3>& points)
    {
        // A new frame is drawn on each call, so a setting changed between calls shows in the next
        // read-back.
        Frame({&this->sceneCtx, &this->lampCtx}, Eye);
        const std::vector<uint32_t> pixels = testenv::ReadBackBuffer(gfx->GetD3DDevice());
        const matrix44 viewProjection = gfx->GetTransform(nGfxServer2::ViewProjection);
        std::vector<uint32_t> out;
        for (const vector3& p : points)
        {
            const vector4 clip = viewProjection.TransformVector4(vector4(p.x, p.y, p.z, 1.0f));
            // Clip x and y over w lie in -1..1. x maps left to right onto 0..Size, and y is
            // flipped because row 0 is the top. A point projecting to 0,0 lands on pixel 32,32.
            const int x = int((clip.x / clip.w * 0.5f + 0.5f) * Size);
            const int y = int((0.5f - clip.y / clip.w * 0.5f) * Size);
            EXPECT_TRUE((x >= 0) && (x < Size) && (y >= 0) && (y < Size)) << x << " " << y;
            // Clamped so an off-screen point reads an edge pixel rather than outside the buffer;
            // the expectation above still reports it.
            out.push_back(pixels[size_t(std::min(std::max(y, 0), Size - 1) * Size + std::min(std::max(x, 0), Size - 1))]);
        }
        return out;
    }
    // Sum of the three low 8-bit channels, 0 to 765; the top byte is ignored.
    static int Brightness(uint32_t p) { return int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff); }

    const vector3 Eye = vector3(0.0f, 9.0f, 6.0f);
    nSceneNode* root = nullptr;
    nLightNode* lamp = nullptr;
    nRenderContext sceneCtx;
    nRenderContext lampCtx;
};

TEST_F(ShadowSceneGLTest, TheGroundUnderTheCubeIsDarkerThanTheLitGround)
{
    // (0, 0, 1.3) lies in the cube's umbra and in view in front of it;
    // (0, 0, 4) is lit, farther from the light and at a flatter angle
    const vector3 umbra(0.0f, 0.0f, 1.3f);
    const vector3 lit(0.0f, 0.0f, 4.0f);
    // The test relies on z-fail being on from the start.
    ASSERT_TRUE(shadowServer->GetUseZFail());
    const std::vector<uint32_t> shadowed = PixelsAt({umbra, lit});
    // The umbra must be darker by more than 60 of the 765.
    EXPECT_LT(Brightness(shadowed[0]) + 60, Brightness(shadowed[1]))
        << std::hex << shadowed[0] << " in the umbra, " << shadowed[1] << " lit";

    // without shadows the same ground point is the brighter one: the
    // darkening is the volume's
    shadowServer->SetEnableShadows(false);
    const std::vector<uint32_t> plain = PixelsAt({umbra, lit});
    // Without shadows, the umbra point is nearer the light and faces it more directly, so it is
    // brighter; the darkening measured above therefore comes from the volume.
    EXPECT_GT(Brightness(plain[0]), Brightness(plain[1]))
        << std::hex << plain[0] << " under the cube, " << plain[1] << " farther out";
    EXPECT_EQ(plain[1], shadowed[1]) << "the lit ground is untouched by the volume";
}

TEST_F(ShadowSceneGLTest, ZPassDarkensTheSameGroundWhileTheEyeIsOutsideTheVolume)
{
    shadowServer->SetUseZFail(false);
    const std::vector<uint32_t> zPass = PixelsAt({vector3(0.0f, 0.0f, 1.3f), vector3(0.0f, 0.0f, 4.0f)});
    shadowServer->SetUseZFail(true);
    const std::vector<uint32_t> zFail = PixelsAt({vector3(0.0f, 0.0f, 1.3f), vector3(0.0f, 0.0f, 4.0f)});
    // The eye at 0, 9, 6 lies outside the cube's volume, so both methods give the same colour at
    // both sampled pixels.
    EXPECT_EQ(zFail, zPass);
}
