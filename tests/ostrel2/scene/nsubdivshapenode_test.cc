//------------------------------------------------------------------------------
//  Subdivision shape node: the points it samples from the triangles near
//  the eye, what it refuses to draw, its commands and persisted form.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "scene/nsubdivshapenode.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

#include <cmath>
#include <set>
#include <utility>

using cmdcall::Call;

namespace
{
// Each sampled point is written as this many floats, so every point count in the tests is
// multiplied by it; the 17-float case below expects the node to name 13 as the only width it
// accepts.
const int Width = nSubdivShapeNode::VertexWidth;

/// a 13-float vertex: the position, normal (0,0,1), uv0 = uv, uv1 = 2 uv,
/// tangent (1,0,0)
std::vector<float> Vertex(const vector3& p, float u, float v)
{
    // The floats follow the order of the components set in Triangle, so the expected points can be
    // built with this same helper.
    return {p.x, p.y, p.z, 0.0f, 0.0f, 1.0f, u, v, 2.0f * u, 2.0f * v, 1.0f, 0.0f, 0.0f};
}

/// one triangle in group 0, uv (0,0), (1,0), (0,1) at its corners
meshfiles::Mesh Triangle(const vector3& p0, const vector3& p1, const vector3& p2)
{
    meshfiles::Mesh m;
    // This exact component set is the one layout the node samples; adding any other component (as
    // the wide mesh does) makes it refuse the mesh.
    m.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Uv1 | nMesh2::Tangent;
    m.width = Width;
    for (const std::vector<float>& v : {Vertex(p0, 0.0f, 0.0f), Vertex(p1, 1.0f, 0.0f), Vertex(p2, 0.0f, 1.0f)})
    {
        m.vertices.insert(m.vertices.end(), v.begin(), v.end());
    }
    m.indices = {0, 1, 2};
    m.groups = {0, 3, 0, 1, 0, 0};
    return m;
}

class SubdivShapeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The render path must contain the "solid" pass, because the node's shader and the pass
        // that Draw opens both use that name.
        Reopen(RenderPathXml(SolidPass));
        this->node = static_cast<nSubdivShapeNode*>(ks->New("nsubdivshapenode", "/usr/grass"));
        Call(this->node, "setshader", {"solid"});
    }

    /// loads the mesh and draws the node once with the eye at the origin,
    /// in a pass of "solid"; the drawn points
    std::vector<float> Draw(const std::string& mesh)
    {
        Call(this->node, "setmesh", {mesh});
        this->node->LoadResources();
        // With identity model and view transforms the eye sits at the origin, so mesh coordinates
        // are also distances from the eye for setmaxdistance.
        gfx->SetTransform(nGfxServer2::Model, matrix44());
        gfx->SetTransform(nGfxServer2::View, matrix44());
        // Without kept vertices, Drawn() would not return the float data of each point batch.
        Device()->SetKeepVertices(true);
        // Clearing first makes RenderLines report only the DrawPrimitive calls from this one draw.
        ClearRenderLog();
        nRenderContext ctx;
        nShader2* solid = Shader("solid");
        InScene([&] {
            gfx->SetShader(solid);
            solid->Begin(true);
            solid->BeginPass(0);
            // The return value is kept apart from the points, because an empty mesh can still
            // count as drawn.
            this->drawn = this->node->RenderGeometry(sceneServer, &ctx);
            solid->EndPass();
            solid->End();
        });
        std::vector<float> points;
        // Batches are joined in draw order, so a refilled buffer's second batch follows the first
        // without a gap.
        for (const platform::gfx::NullDevice::DrawnVertices& d : Device()->Drawn())
        {
            points.insert(points.end(), d.floats.begin(), d.floats.end());
        }
        return points;
    }

    nSubdivShapeNode* node = nullptr;
    bool drawn = false;
};
}

// Legs of length 2 with segment size 1 give a row of 2 points along p0 to p2 and a row of 1 next
// to it; the far ends on the hypotenuse are not sampled, so there are 3 points.
TEST_F(SubdivShapeTest, LegsOfTwoAtSegmentSizeOneGiveThreeInterpolatedPoints)
{
    const std::vector<float> points =
        Draw(WriteMesh("tri.ovx2", Triangle(vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0))));
    EXPECT_TRUE(drawn);
    EXPECT_EQ((std::vector<std::string>{"DrawPrimitive(PointList, 0, 3)"}), RenderLines({"DrawPrimitive("}))
        << "one point list";
    // row 0 along the second edge, then row 1; every value interpolated
    std::vector<float> expected;
    // Position (0,1,0) is halfway up the second edge, so its uv0 is (0,0.5) and its uv1 is twice
    // that, which shows that every attribute is interpolated and not only the position.
    for (const std::vector<float>& v : {Vertex(vector3(0, 0, 0), 0.0f, 0.0f), Vertex(vector3(0, 1, 0), 0.0f, 0.5f),
                                        Vertex(vector3(1, 0, 0), 0.5f, 0.0f)})
    {
        expected.insert(expected.end(), v.begin(), v.end());
    }
    EXPECT_EQ(expected, points);
    EXPECT_EQ(nullptr, gfx->GetMesh()) << "the point mesh is unbound after drawing";
}

TEST_F(SubdivShapeTest, OnlyTrianglesWithACornerWithinTheDistanceAndTwoEdgesGivePoints)
{
    struct Case
    {
        const char* what;
        vector3 p0, p1, p2;
        const char* maxDistance;
        size_t points;
    };
    const Case cases[] = {
        {"a corner exactly at the distance", vector3(10, 0, 0), vector3(12, 0, 0), vector3(10, 2, 0), "10", 3},
        {"every corner just beyond it", vector3(10, 0, 0), vector3(12, 0, 0), vector3(10, 2, 0), "9.99", 0},
        {"no first edge", vector3(0, 0, 0), vector3(0, 0, 0), vector3(0, 2, 0), "10", 0},
        {"no second edge", vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 0, 0), "10", 0},
        {"a corner at infinity", vector3(0, 0, 0), vector3(INFINITY, 0, 0), vector3(0, 2, 0), "10", 0},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string mesh = WriteMesh("case" + std::to_string(n++) + ".ovx2", Triangle(c.p0, c.p1, c.p2));
        Call(node, "setmaxdistance", {c.maxDistance});
        // Expected floats are the point count times Width, so a zero-point case must produce no
        // vertices at all.
        EXPECT_EQ(c.points * Width, Draw(mesh).size()) << c.what;
        // A triangle that is skipped for distance, a degenerate edge or an infinite corner still
        // leaves the draw reported as successful.
        EXPECT_TRUE(drawn) << c.what;
    }
}

TEST_F(SubdivShapeTest, AFullPointBufferIsDrawnAndRefilledWithoutLosingAPoint)
{
    // A maximum distance of 1 still admits the triangle, because its corner at the origin is 0
    // from the eye.
    Call(node, "setmaxdistance", {"1"});
    const std::vector<float> points =
        Draw(WriteMesh("field.ovx2", Triangle(vector3(0, 0, 0), vector3(200, 0, 0), vector3(0, 200, 0))));
    // 200 + 199 + ... + 1 points; the buffer is drawn three short of full
    const int all = 200 * 201 / 2;
    // The first batch stops three short of NumVertices, so the second batch must hold the other
    // 20100 - full points.
    const int full = nDynamicMesh::NumVertices - 3;
    EXPECT_EQ((std::vector<std::string>{"DrawPrimitive(PointList, 0, " + std::to_string(full) + ")",
                                        "DrawPrimitive(PointList, 0, " + std::to_string(all - full) + ")"}),
              RenderLines({"DrawPrimitive("}));
    ASSERT_EQ(size_t(all * Width), points.size());
    std::set<std::pair<int, int>> grid;
    for (int i = 0; i < all; i++)
    {
        const float x = points[size_t(i * Width)];
        const float y = points[size_t(i * Width + 1)];
        // The sum x + y stays at most 199.5, so no point lands on the hypotenuse x + y = 200.
        EXPECT_LE(x + y, 199.5f) << i;
        grid.insert({int(std::lround(x)), int(std::lround(y))});
    }
    // Rounding to whole grid positions and counting distinct ones shows that no point was repeated
    // or lost across the refill.
    EXPECT_EQ(size_t(all), grid.size()) << "every grid point once";
}

TEST_F(SubdivShapeTest, MeshesItCannotSampleAndOldDevicesDrawNothing)
{
    WriteMesh("tri.ovx2", Triangle(vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0)));
    meshfiles::Mesh wide = Triangle(vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0));
    // Only the layout matters here: the extra component and width 17 cause the refusal, so the
    // vertex data can be all zeros.
    wide.components |= nMesh2::Color;
    wide.width = 17;
    wide.vertices.assign(3 * 17, 0.0f);
    WriteMesh("wide.ovx2", wide);
    WriteMesh("broken.ovx2", Broken());

    struct Case
    {
        const char* what;
        const char* mesh;
        nGfxServer2::FeatureSet featureSet;
        const char* message;
    };
    const Case cases[] = {
        {"a Direct3D 8 device", "meshes:tri.ovx2", nGfxServer2::DX8SB, ""},
        {"a mesh that does not load", "meshes:broken.ovx2", nGfxServer2::DX9,
         "nOvx2Loader: 'meshes:broken.ovx2' has the index 99 past its 12 vertices\n"
         "nMesh2: could not read file 'meshes:broken.ovx2'!\n"
         "nMeshNode: Error loading mesh 'meshes:broken.ovx2'\n"},
        {"vertices of 17 floats", "meshes:wide.ovx2", nGfxServer2::DX9,
         "nSubdivShapeNode: mesh 'meshes:wide.ovx2' of '/usr/grass' has 17 floats per vertex (components 207), not "
         "the 13 of position, normal, uv0, uv1 and tangent (143); the node draws nothing\n"},
    };
    for (const Case& c : cases)
    {
        // Unloading makes Draw reload with the next case's mesh and feature set instead of reusing
        // the previous case's resources.
        node->UnloadResources();
        gfx->SetFeatureSetOverride(c.featureSet);
        testenv::CaptureLog log;
        ks->SetLogHandler(&log);
        EXPECT_TRUE(Draw(c.mesh).empty()) << c.what;
        ks->SetLogHandler(nullptr);
        EXPECT_FALSE(drawn) << c.what;
        EXPECT_EQ(c.message, log.text) << c.what;
    }
}

TEST_F(SubdivShapeTest, TheShaderGetsTheDistanceRangeAndTheCommandsKeepTheirValuesPositive)
{
    // Declaring these parameters in the effect lets EffectFloat read back what ApplyShader set.
    DefineEffect("solid", "float4 ModelLightPos; float MinDist; float MaxDist;");
    nTestShader* solid = Shader("solid");
    Call(node, "setmaxdistance", {"20"});
    Call(node, "setsegmentsize", {"0.25"});
    ASSERT_TRUE(node->LoadResources());
    EXPECT_TRUE(node->ApplyShader(sceneServer));
    // With a maximum of 20 the shader is given 14 as its lower distance bound.
    EXPECT_FLOAT_EQ(14.0f, EffectFloat(solid, nShaderState::MinDist));
    EXPECT_FLOAT_EQ(20.0f, EffectFloat(solid, nShaderState::MaxDist));

    for (const char* command : {"setsegmentsize", "setmaxdistance"})
    {
        // Zero and negative values are each rejected with a log line, and the getters below show
        // that 0.25 and 20 survived.
        for (const char* bad : {"0", "-2"})
        {
            testenv::CaptureLog log;
            ks->SetLogHandler(&log);
            Call(node, command, {bad});
            ks->SetLogHandler(nullptr);
            EXPECT_EQ(std::string("*** ") + command + ": " + bad + " on '/usr/grass' must be greater than 0, value "
                                                                   "unchanged\n",
                      log.text);
        }
    }
    EXPECT_EQ("0.25 20", Call(node, "getsegmentsize") + " " + Call(node, "getmaxdistance"));

    const std::string text = SaveText(node, "grass.o2");
    // Values are saved with six decimals, after the vertex-shader flag.
    EXPECT_NE(std::string::npos, text.find(".setneedsvertexshader false\n"
                                           ".setsegmentsize 0.250000\n"
                                           ".setmaxdistance 20.000000\n"))
        << text;
    // Releasing the node lets the loaded script create it again; saving the loaded node must give
    // back the same text.
    node->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nRoot* loaded = Load(dir + "grass.o2");
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(text, SaveText(loaded, "again.o2"));
}
