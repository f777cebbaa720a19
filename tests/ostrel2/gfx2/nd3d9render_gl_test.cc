// Pictures on the GL device (llvmpipe, one thread): a mesh and the teapot
// shape through the "shape" effect against reference images of our own, and
// what draws, text, lines and occlusion queries put into the back buffer;
// a sphere on the engine world's own 64 x 48 display, round through a
// camera of that aspect.
#include "d3d9test.h"
#include "file/nfileserver2.h"
#include "gfx2/ninstancestream.h"
#include "gfx2/nfont2.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nocclusionquery.h"
#include "gfx2/nshader2.h"
#include "meshfiles.h"
#include "support/glpicture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>


namespace
{
// The side of the square display in pixels. It is also the row stride when indexing read-back
// pixels as y × Size + x.
const int Size = 64;

// Each test gets a windowed Size × Size display on the GL device and its own temporary directory.
class RenderGLTest : public D3D9GLTest
{
protected:
    void SetUp() override
    {
        D3D9GLTest::SetUp();
        this->dir = testenv::MakeTempDir("render");
        this->gfx->SetDisplayMode(Mode(nDisplayMode2::Windowed, Size, Size));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // The tests read the back buffer through this device, so they stop here if it is missing.
        ASSERT_NE(nullptr, this->gfx->GetD3DDevice());
    }
    void TearDown() override
    {
        this->gfx->CloseDisplay();
        D3D9GLTest::TearDown();
    }

    // Returns the back buffer as row-major 32-bit pixels. The checks below compare them as
    // 0x00RRGGBB, so an opaque green reads as 0x0000FF00.
    std::vector<uint32_t> ReadBack() { return testenv::ReadBackBuffer(this->gfx->GetD3DDevice()); }

    /// a camera 60 degrees wide looking from eye at the origin
    void LookFrom(const vector3& eye)
    {
        // Field of view 60, aspect 1 to match the square display, near plane 0.1 and far plane
        // 100.
        nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
        // This builds the eye's own transform, placed at eye and facing the origin with y up.
        // Inverting it turns it into the view matrix.
        matrix44 world;
        world.SetTranslation(eye);
        world.LookAt(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
        world.Invert();
        this->gfx->SetTransform(nGfxServer2::View, world);
    }

    void BeginFrame(float r, float g, float b)
    {
        ASSERT_TRUE(this->gfx->BeginFrame());
        ASSERT_TRUE(this->gfx->BeginScene());
        // Clears colour to the given values, depth to 1 and stencil to 0.
        this->gfx->Clear(nGfxServer2::AllBuffers, r, g, b, 1.0f, 1.0f, 0);
    }
    // Undoes BeginFrame in reverse order; the pixels are read back only after the frame is
    // presented.
    void EndFrame()
    {
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
    }

    std::string dir;
};

}

// The cube is lit by one sun in Shader light mode, turned 0.3 about y, and drawn whole through the
// shape effect. The result is compared with a stored image.
TEST_F(RenderGLTest, AMeshThroughTheShapeEffectMatchesItsReference)
{
    const std::string meshPath = this->dir + "/cube.ovx2";
    ASSERT_TRUE(testenv::WriteFile(meshPath, meshfiles::Ovx2(meshfiles::Cube())));
    nMesh2* mesh = this->gfx->NewMesh("cube");
    mesh->SetFilename(meshPath.c_str());
    ASSERT_TRUE(mesh->Load());
    nShader2* shape = this->gfx->GetShapeShader();

    this->BeginFrame(0.0f, 0.0f, 0.25f);
    this->LookFrom(vector3(2.5f, 2.0f, 3.5f));
    this->gfx->SetLightMode(nGfxServer2::Shader);
    this->gfx->AddLight(engineworld::Sun(vector3(0.3f, 0.8f, 0.5f)));
    matrix44 model;
    model.RotateY(0.3f);
    this->gfx->SetTransform(nGfxServer2::Model, model);
    shape->SetVector4(nShaderState::MatDiffuse, vector4(1.0f, 0.5f, 0.25f, 1.0f));
    this->gfx->SetMesh(mesh, mesh);
    this->gfx->SetShader(shape);
    // The vertex and index ranges cover the whole mesh, so all 36 indices are drawn.
    this->gfx->SetVertexRange(0, mesh->GetNumVertices());
    this->gfx->SetIndexRange(0, mesh->GetNumIndices());
    this->gfx->DrawIndexed(nGfxServer2::TriangleList);
    this->EndFrame();
    const std::vector<uint32_t> pixels = this->ReadBack();

    const std::string reference = testenv::SourceDir() + "/tests/ostrel2/gfx2/fixtures/shapecube.png";
    EXPECT_TRUE(testenv::MatchesReference(this->gfx, pixels, Size, reference));
    mesh->Release();
}

// A Model transform is set before the shapes bracket. DrawShape takes its own matrix, and
// afterwards the server's Model transform must still be the earlier one.
TEST_F(RenderGLTest, TheTeapotShapeMatchesItsReference)
{
    this->BeginFrame(0.0f, 0.0f, 0.25f);
    this->LookFrom(vector3(1.2f, 1.5f, 3.2f));
    this->gfx->SetLightMode(nGfxServer2::Shader);
    this->gfx->AddLight(engineworld::Sun(vector3(0.3f, 0.8f, 0.5f)));
    matrix44 kept;
    // The kept transform moves 5 along x, so it can be told apart from the shape's own matrix in
    // the check after EndShapes.
    kept.SetTranslation(vector3(5.0f, 0.0f, 0.0f));
    this->gfx->SetTransform(nGfxServer2::Model, kept);
    matrix44 model;
    model.RotateY(-0.4f);
    this->gfx->BeginShapes();
    this->gfx->DrawShape(nGfxServer2::Teapot, model, vector4(1.0f, 0.5f, 0.25f, 1.0f));
    this->gfx->EndShapes();
    EXPECT_EQ(kept, this->gfx->GetTransform(nGfxServer2::Model));
    this->EndFrame();
    const std::vector<uint32_t> pixels = this->ReadBack();

    const std::string reference = testenv::SourceDir() + "/tests/ostrel2/gfx2/fixtures/shapeteapot.png";
    EXPECT_TRUE(testenv::MatchesReference(this->gfx, pixels, Size, reference));
}

// The effect passes positions straight through, with no culling and no depth test, so the
// triangle's winding does not matter. Only coverage decides each pixel.
TEST_F(RenderGLTest, AConstantColourTriangleCoversExactlyThePixelsWhoseCentresItHolds)
{
    // corners in Direct3D pixels (pixel centres on whole numbers): the edges
    // x - 2y = -8.5, 2x + y = 120.5 and x + 3y = 30.5 pass every centre at
    // 0.15 pixels or more, far above the rasteriser's snapping; one corner
    // lies off the screen
    const float corners[3][2] = {{46.5f, 27.5f}, {66.2f, -11.9f}, {7.1f, 7.8f}};
    const std::string effectPath = this->dir + "/flat.fx";
    ASSERT_TRUE(testenv::WriteFile(effectPath, R"(
technique t
{
    pass p0
    {
        CullMode = None;
        ZEnable = False;
        vertex { in vec4 POSITION; void main() { gl_Position = POSITION; } }
        fragment { void main() { gfx_Color0 = vec4(0.0, 1.0, 0.0, 1.0); } }
    }
}
)"));
    nShader2* flat = this->gfx->NewShader("flat");
    flat->SetFilename(effectPath.c_str());
    ASSERT_TRUE(flat->Load());
    nMesh2* mesh = this->gfx->NewMesh("triangle");
    // Four floats per vertex and no indices. The z of 0.5 and w of 1 keep every vertex between the
    // near and far planes.
    mesh->SetVertexComponents(nMesh2::Coord4);
    mesh->SetNumVertices(3);
    ASSERT_TRUE(mesh->Load());
    float* v = mesh->LockVertices();
    for (int i = 0; i < 3; i++)
    {
        // clip space of the pixel position
        v[4 * i + 0] = corners[i][0] / float(Size) * 2.0f - 1.0f;
        v[4 * i + 1] = 1.0f - corners[i][1] / float(Size) * 2.0f;
        v[4 * i + 2] = 0.5f;
        v[4 * i + 3] = 1.0f;
    }
    mesh->UnlockVertices();

    this->BeginFrame(0.0f, 0.0f, 0.0f);
    this->gfx->SetMesh(mesh, mesh);
    this->gfx->SetShader(flat);
    this->gfx->SetVertexRange(0, 3);
    this->gfx->Draw(nGfxServer2::TriangleList);
    this->EndFrame();
    const std::vector<uint32_t> pixels = this->ReadBack();

    // signed distance of a point from the edge a-b, in pixels
    auto edge = [&](int a, int b, float x, float y) {
        const float dx = corners[b][0] - corners[a][0];
        const float dy = corners[b][1] - corners[a][1];
        return (dx * (y - corners[a][1]) - dy * (x - corners[a][0])) / sqrtf(dx * dx + dy * dy);
    };
    int covered = 0;
    for (int y = 0; y < Size; y++)
    {
        for (int x = 0; x < Size; x++)
        {
            const float e0 = edge(0, 1, float(x), float(y));
            const float e1 = edge(1, 2, float(x), float(y));
            const float e2 = edge(2, 0, float(x), float(y));
            // No pixel centre is within 0.1 pixels of any edge, so the rasteriser's rule for
            // centres exactly on an edge never decides a pixel.
            ASSERT_TRUE(fabsf(e0) > 0.1f && fabsf(e1) > 0.1f && fabsf(e2) > 0.1f) << "a centre near an edge";
            // A centre is inside when all three signs agree. Accepting both signs makes the test
            // independent of the corners' winding.
            const bool inside = (e0 > 0 && e1 > 0 && e2 > 0) || (e0 < 0 && e1 < 0 && e2 < 0);
            covered += inside ? 1 : 0;
            // ASSERT stops at the first wrong pixel instead of reporting all 4096.
            ASSERT_EQ(inside ? 0x0000FF00u : 0u, pixels[size_t(y) * Size + size_t(x)]) << x << ", " << y;
        }
    }
    // More than 500 covered pixels shows the clipped triangle still fills a good part of the
    // screen.
    EXPECT_GT(covered, 500);
    mesh->Release();
    flat->Release();
}

// The text is right- and bottom-aligned in a rectangle covering the whole screen. Every lit pixel
// must therefore lie in the lower-right quadrant, from 32 on in both x and y.
TEST_F(RenderGLTest, RightBottomTextLandsInTheLowerRightOnly)
{
    this->BeginFrame(0.0f, 0.0f, 0.0f);
    // components above 1 are held at 1, not wrapped
    this->gfx->Text("Hi", vector4(2.0f, 1.0f, 1.0f, 1.0f), rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)),
                    nFont2::Right | nFont2::Bottom, true);
    this->EndFrame();
    const std::vector<uint32_t> pixels = this->ReadBack();
    int lit = 0;
    uint32_t brightest = 0;
    for (int y = 0; y < Size; y++)
    {
        for (int x = 0; x < Size; x++)
        {
            const uint32_t p = pixels[size_t(y) * Size + size_t(x)];
            if (p != 0)
            {
                lit++;
                EXPECT_GE(x, Size / 2) << "at " << x << ", " << y;
                EXPECT_GE(y, Size / 2) << "at " << x << ", " << y;
                brightest = std::max(brightest, p);
            }
        }
    }
    EXPECT_GT(lit, 10);
    // The red of 2.0 is held at 1, so the solid glyph pixels read back as pure white.
    EXPECT_EQ(0x00FFFFFFu, brightest) << "white where the glyphs are solid";
}

// The line runs from one corner of the screen to the other in 0-to-1 coordinates. Yellow must
// appear on x == y, and every pixel more than one off the diagonal must stay black.
TEST_F(RenderGLTest, A2DLineLightsTheDiagonal)
{
    this->BeginFrame(0.0f, 0.0f, 0.0f);
    const vector2 points[] = {vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)};
    this->gfx->BeginLines();
    this->gfx->DrawLines2d(points, 2, vector4(1.0f, 1.0f, 0.0f, 1.0f));
    this->gfx->EndLines();
    this->EndFrame();
    const std::vector<uint32_t> pixels = this->ReadBack();
    int onDiagonal = 0;
    for (int y = 0; y < Size; y++)
    {
        for (int x = 0; x < Size; x++)
        {
            const uint32_t p = pixels[size_t(y) * Size + size_t(x)];
            if (x == y)
            {
                // Neighbours exactly one off the diagonal are not checked, which leaves room for
                // how the rasteriser steps the line.
                onDiagonal += (0x00FFFF00u == p) ? 1 : 0;
            }
            else if (abs(x - y) > 1)
            {
                ASSERT_EQ(0u, p) << "off the diagonal at " << x << ", " << y;
            }
        }
    }
    // At least 62 of the 64 diagonal pixels must be yellow.
    EXPECT_GE(onDiagonal, Size - 2);
}

TEST_F(RenderGLTest, ABoxBehindAnOpaqueQuadIsOccludedAndInFrontIsNot)
{
    this->BeginFrame(0.0f, 0.0f, 0.0f);
    this->LookFrom(vector3(0.0f, 0.0f, 10.0f));
    // a wall across the view at z = 0, written into the depth buffer
    matrix44 wall;
    // Scaled 40 × 40 × 0.1, the box fills the whole view as seen from z = 10.
    wall.Scale(vector3(40.0f, 40.0f, 0.1f));
    this->gfx->BeginShapes();
    this->gfx->DrawShape(nGfxServer2::Box, wall, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    this->gfx->EndShapes();

    // The box at z = −3 is behind the wall and the box at z = +3 is in front of it. The ints are
    // only user data attached to each query.
    nOcclusionQuery* query = this->gfx->NewOcclusionQuery();
    int behind = 0;
    int before = 1;
    matrix44 back;
    back.SetTranslation(vector3(0.0f, 0.0f, -3.0f));
    matrix44 front;
    front.SetTranslation(vector3(0.0f, 0.0f, 3.0f));
    query->Begin();
    query->AddShape(nGfxServer2::Box, back, &behind);
    query->AddShape(nGfxServer2::Box, front, &before);
    query->End();
    this->EndFrame();
    // The results are read after EndFrame. A status of true means occluded.
    ASSERT_EQ(2, query->GetNumQueries());
    EXPECT_TRUE(query->GetOcclusionStatus(0));
    EXPECT_FALSE(query->GetOcclusionStatus(1));
    query->Release();
}

namespace
{
/// the engine world on its own display, 64 x 48
class WideDisplayGLTest : public EngineGLTest
{
};
}

// The engine world starts with only the Gfx server and a 64 × 48 display. The camera's aspect of
// 64 / 48 matches it, so the sphere must look round.
TEST_F(WideDisplayGLTest, ASphereStaysRoundOnAWideDisplay)
{
    this->world.Start({nServerTable::Gfx});
    nD3D9Server* gfx = this->world.Gfx();
    ASSERT_TRUE(this->world.OpenDisplay());
    nCamera2 camera(60.0f, 64.0f / 48.0f, 0.1f, 100.0f);
    gfx->SetCamera(camera);
    // As in LookFrom above, the returned transform is inverted to make the view matrix.
    matrix44 view = engineworld::World::LookFrom(vector3(0.0f, 0.0f, 5.0f));
    view.Invert();
    ASSERT_TRUE(gfx->BeginFrame());
    ASSERT_TRUE(gfx->BeginScene());
    gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.25f, 1.0f, 1.0f, 0);
    gfx->SetTransform(nGfxServer2::View, view);
    gfx->BeginShapes();
    gfx->DrawShape(nGfxServer2::Sphere, matrix44(), vector4(1.0f, 0.5f, 0.25f, 1.0f));
    gfx->EndShapes();
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();

    EXPECT_TRUE(this->Matches(testenv::SourceDir() + "/tests/ostrel2/gfx2/fixtures/widesphere.png"));
    // the sphere's extent in pixels: as wide as high, in the middle
    const std::vector<uint32_t> pixels = this->Pixels();
    // The start values are past the far edges, so if no pixel is found left stays above right. The
    // ASSERT below catches that.
    int left = 64;
    int right = -1;
    int top = 48;
    int bottom = -1;
    // Every pixel that is not the clear colour counts as sphere. Clearing blue to 0.25 gives 63.75
    // of 255, which reads back as 0x3F.
    for (int y = 0; y < 48; y++)
    {
        for (int x = 0; x < 64; x++)
        {
            if (0x0000003Fu != pixels[size_t(y) * 64 + x])
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_LE(left, right) << "the sphere shows";
    // The width and the height of the sphere's extent must agree within one pixel.
    EXPECT_NEAR(right - left, bottom - top, 1);
    // The middle of columns 0 to 63 is 31.5, and the middle of rows 0 to 47 is 23.5.
    EXPECT_NEAR(31.5, (left + right) / 2.0, 1.0);
    EXPECT_NEAR(23.5, (top + bottom) / 2.0, 1.0);
}
