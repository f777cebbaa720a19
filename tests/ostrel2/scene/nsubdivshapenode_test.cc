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
const char* const DrawPath = R"(
    <Pass name="draw" clearColor="0 0 0 1">
      <Phase name="opaque" shader="phase" sort="FrontToBack" lightMode="Off">
        <Sequence shader="solid"/>
      </Phase>
    </Pass>)";

const int Width = nSubdivShapeNode::VertexWidth;

/// a 13-float vertex: the position, normal (0,0,1), uv0 = uv, uv1 = 2 uv,
/// tangent (1,0,0)
std::vector<float> Vertex(const vector3& p, float u, float v)
{
    return {p.x, p.y, p.z, 0.0f, 0.0f, 1.0f, u, v, 2.0f * u, 2.0f * v, 1.0f, 0.0f, 0.0f};
}

/// one triangle in group 0, uv (0,0), (1,0), (0,1) at its corners
void AddTriangleFile(const std::string& name, const vector3& p0, const vector3& p1, const vector3& p2)
{
    nSceneTestMesh::File file;
    file.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Uv1 | nMesh2::Tangent;
    for (const std::vector<float>& v : {Vertex(p0, 0.0f, 0.0f), Vertex(p1, 1.0f, 0.0f), Vertex(p2, 0.0f, 1.0f)})
    {
        file.vertices.insert(file.vertices.end(), v.begin(), v.end());
    }
    file.indices = {0, 1, 2};
    file.groups.resize(1);
    file.groups[0].SetNumVertices(3);
    file.groups[0].SetNumIndices(3);
    nSceneTestMesh::Files()[name] = file;
}

class SubdivShapeTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Reopen(RenderPathXml(DrawPath));
        this->node = static_cast<nSubdivShapeNode*>(ks->New("nsubdivshapenode", "/usr/grass"));
        Call(this->node, "setshader", {"solid"});
    }

    /// loads the mesh and draws the node once with the eye at the origin;
    /// the drawn points
    std::vector<float> Draw(const char* mesh)
    {
        Call(this->node, "setmesh", {mesh});
        this->node->LoadResources();
        gfx->SetTransform(nGfxServer2::Model, matrix44());
        gfx->SetTransform(nGfxServer2::View, matrix44());
        gfx->drawnVertices.clear();
        RenderLog().clear();
        nRenderContext ctx;
        this->drawn = this->node->RenderGeometry(sceneServer, &ctx);
        return gfx->drawnVertices;
    }

    nSubdivShapeNode* node = nullptr;
    bool drawn = false;
};
}

TEST_F(SubdivShapeTest, LegsOfTwoAtSegmentSizeOneGiveThreeInterpolatedPoints)
{
    AddTriangleFile("meshes:tri.nvx2", vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0));
    const std::vector<float> points = Draw("meshes:tri.nvx2");
    EXPECT_TRUE(drawn);
    EXPECT_EQ((std::vector<std::string>{"DrawNS 0 0 3"}), RenderLines({"DrawNS"})) << "one point list";
    // row 0 along the second edge, then row 1; every value interpolated
    std::vector<float> expected;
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
        const std::string mesh = "meshes:case" + std::to_string(n++) + ".nvx2";
        AddTriangleFile(mesh, c.p0, c.p1, c.p2);
        Call(node, "setmaxdistance", {c.maxDistance});
        EXPECT_EQ(c.points * Width, Draw(mesh.c_str()).size()) << c.what;
        EXPECT_TRUE(drawn) << c.what;
    }
}

TEST_F(SubdivShapeTest, AFullPointBufferIsDrawnAndRefilledWithoutLosingAPoint)
{
    AddTriangleFile("meshes:field.nvx2", vector3(0, 0, 0), vector3(200, 0, 0), vector3(0, 200, 0));
    Call(node, "setmaxdistance", {"1"});
    const std::vector<float> points = Draw("meshes:field.nvx2");
    // 200 + 199 + ... + 1 points; the buffer is drawn three short of full
    const int all = 200 * 201 / 2;
    const int full = nDynamicMesh::NumVertices - 3;
    EXPECT_EQ((std::vector<std::string>{"DrawNS 0 0 " + std::to_string(full),
                                        "DrawNS 0 0 " + std::to_string(all - full)}),
              RenderLines({"DrawNS"}));
    ASSERT_EQ(size_t(all * Width), points.size());
    std::set<std::pair<int, int>> grid;
    for (int i = 0; i < all; i++)
    {
        const float x = points[size_t(i * Width)];
        const float y = points[size_t(i * Width + 1)];
        EXPECT_LE(x + y, 199.5f) << i;
        grid.insert({int(std::lround(x)), int(std::lround(y))});
    }
    EXPECT_EQ(size_t(all), grid.size()) << "every grid point once";
}

TEST_F(SubdivShapeTest, MeshesItCannotSampleAndOldDevicesDrawNothing)
{
    AddTriangleFile("meshes:tri.nvx2", vector3(0, 0, 0), vector3(2, 0, 0), vector3(0, 2, 0));
    nSceneTestMesh::File wide = nSceneTestMesh::Files()["meshes:tri.nvx2"];
    wide.components |= nMesh2::Color;
    wide.vertices.resize(3 * 17, 0.0f);
    nSceneTestMesh::Files()["meshes:wide.nvx2"] = wide;

    struct Case
    {
        const char* what;
        const char* mesh;
        nGfxServer2::FeatureSet featureSet;
        const char* message;
    };
    const Case cases[] = {
        {"a Direct3D 8 device", "meshes:tri.nvx2", nGfxServer2::DX8SB, ""},
        {"a mesh that does not load", "meshes:missing.nvx2", nGfxServer2::DX9,
         "nMeshNode: Error loading mesh 'meshes:missing.nvx2'\n"},
        {"vertices of 17 floats", "meshes:wide.nvx2", nGfxServer2::DX9,
         "nSubdivShapeNode: mesh 'meshes:wide.nvx2' of '/usr/grass' has 17 floats per vertex (components 207), not "
         "the 13 of position, normal, uv0, uv1 and tangent (143); the node draws nothing\n"},
    };
    for (const Case& c : cases)
    {
        node->UnloadResources();
        gfx->featureSet = c.featureSet;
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
    nSceneTestShader* solid = Shader("solid");
    solid->used[nShaderState::MinDist] = true;
    solid->used[nShaderState::MaxDist] = true;
    Call(node, "setmaxdistance", {"20"});
    Call(node, "setsegmentsize", {"0.25"});
    ASSERT_TRUE(node->LoadResources());
    EXPECT_TRUE(node->ApplyShader(sceneServer));
    EXPECT_FLOAT_EQ(14.0f, solid->lastFloat[nShaderState::MinDist]);
    EXPECT_FLOAT_EQ(20.0f, solid->lastFloat[nShaderState::MaxDist]);

    for (const char* command : {"setsegmentsize", "setmaxdistance"})
    {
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
    EXPECT_NE(std::string::npos, text.find(".setneedsvertexshader false\n"
                                           ".setsegmentsize 0.250000\n"
                                           ".setmaxdistance 20.000000\n"))
        << text;
    node->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    nRoot* loaded = Load(dir + "grass.o2");
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(text, SaveText(loaded, "again.o2"));
}
