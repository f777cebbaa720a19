//------------------------------------------------------------------------------
//  Navigation::Map and its builder: the graph of a navigation mesh in both
//  mesh formats (node order, positions, links), the meshes it refuses with
//  a message, the fatal files, and the debug drawing.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "navigation/mapbuilder.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"
#include "veldorin/navigation/navigationtest.h"

#include <set>

using navigationtest::Points;

namespace
{
/// each node's neighbours "a,b|c|..."
std::string Links(const Navigation::Map* map)
{
    // Nodes are joined by "|" and each node's neighbours by ",", in stored order. For example, two
    // nodes with neighbours {1,5,6} and {0,2,6} give "1,5,6|0,2,6". A node without neighbours
    // leaves an empty piece between bars, and a map without nodes gives an empty string.
    std::string text;
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        // The bar goes before every node but the first, so the text never starts or ends with one.
        text += i ? "|" : "";
        const nArray<int>& n = map->GetNode(i).neighbors;
        for (int k = 0; k < n.Size(); k++)
        {
            text += (k ? "," : "") + std::to_string(n[k]);
        }
    }
    return text;
}

/// the node positions
nArray<vector3> Positions(const Navigation::Map* map)
{
    nArray<vector3> points;
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        points.Append(map->GetNode(i).position);
    }
    return points;
}

/// every node linked, no node its own neighbour, each link both ways
bool WellFormed(const Navigation::Map* map)
{
    // Stops at the first node that has no neighbours, names itself, names a neighbour twice, or is
    // missing from a neighbour's own list. A map without nodes counts as well formed.
    for (int i = 0; i < map->GetNumNodes(); i++)
    {
        const nArray<int>& n = map->GetNode(i).neighbors;
        std::set<int> seen;
        if (n.Empty())
        {
            return false;
        }
        for (int k = 0; k < n.Size(); k++)
        {
            // insert().second is false when the index was already seen, and FindIndex answering -1
            // means the neighbour does not link back to i.
            if ((n[k] == i) || !seen.insert(n[k]).second || (-1 == map->GetNode(n[k]).neighbors.FindIndex(i)))
            {
                return false;
            }
        }
    }
    return true;
}
}

TEST_F(NavigationTest, AClosedFanGivesOneNodePerSpokeAndAVertexNodeLinkedToAll)
{
    for (const char* name : {"fan.ovx2", "fan.o3d2"})
    {
        // Tags any failure with the file name, so it is clear which of the two formats broke.
        SCOPED_TRACE(name);
        Ptr<Navigation::Map> map = Navigation::Map::Create();
        // ASSERT stops this case here, so the checks below never run against a map that failed to
        // open.
        ASSERT_TRUE(map->Open(this->WriteMesh(name, navmeshes::Fan(6)).c_str()));
        EXPECT_TRUE(map->IsOpen());
        // the spokes in key order, each halfway out; then the hub
        EXPECT_EQ("1,0,0 0.5,0,0.866 -0.5,0,0.866 -1,0,0 -0.5,0,-0.866 0.5,0,-0.866 0,0,0",
                  Points(Positions(map)));
        // a spoke meets the spokes beside it in its two triangles, and the hub
        EXPECT_EQ("1,5,6|0,2,6|1,3,6|2,4,6|3,5,6|4,0,6|0,1,2,3,4,5", Links(map));
    }
}

TEST_F(NavigationTest, InnerEdgesComeInKeyOrderThenInnerVertices)
{
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    ASSERT_TRUE(map->Open(this->WriteMesh("grid.ovx2", navmeshes::Grid(2, 2)).c_str()));
    // keys (0,4) (1,4) (1,5) (3,4) (3,7) (4,5) (4,7) (4,8), then vertex 4
    EXPECT_EQ("0.5,0,0.5 1,0,0.5 1.5,0,0.5 0.5,0,1 0.5,0,1.5 1.5,0,1 1,0,1.5 1.5,0,1.5 1,0,1",
              Points(Positions(map)));
    EXPECT_TRUE(WellFormed(map));
    // The first five characters are node 0's list, before the first bar: its neighbours are nodes
    // 1, 3 and 8.
    EXPECT_EQ("1,3,8", std::string(Links(map), 0, 5));

    // a larger one: (2 cols - 1) x (2 rows - 1) nodes, all linked both ways
    ASSERT_TRUE(map->Open(this->WriteMesh("big.o3d2", navmeshes::Grid(10, 7)).c_str()));
    EXPECT_EQ(19 * 13, map->GetNumNodes());
    EXPECT_TRUE(WellFormed(map));
    // The stored name keeps the "nav:" assign exactly as it was passed to Open.
    EXPECT_STREQ("nav:big.o3d2", map->GetFileName().Get());
}

TEST_F(NavigationTest, MeshesWithoutAUsableGraphAreRefusedNamingTheFile)
{
    // an open fan whose first triangle is flipped: vertex 0 seems
    // surrounded, but edge (1, 0) is a border
    const meshfiles::Mesh flipped = navmeshes::Flat({0, 0, 2, 0, 0, 2, -2, 0}, {0, 2, 1, 0, 2, 3});
    // Each case pairs a file with the reason expected in the log after "Map: navigation mesh
    // '<name>' ".
    const struct
    {
        const char* name;
        meshfiles::Mesh mesh;
        const char* message;
    } cases[] = {
        // one quad: its diagonal's node meets no other node
        {"quad.ovx2", navmeshes::Grid(1, 1), "refused: node 0 at (0.5, 0, 0.5) has no neighbour!"},
        {"single.o3d2", navmeshes::Flat({0, 0, 1, 0, 0, 1}, {0, 1, 2}), "refused: no two triangles share an edge!"},
        {"flipped.ovx2", flipped, "refused: the triangles around vertex 0 are wound both ways!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ptr<Navigation::Map> map = Navigation::Map::Create();
        // Clearing the log before each open means a match can only come from this case's refusal.
        this->engine.Log().text.clear();
        EXPECT_FALSE(map->Open(this->WriteMesh(c.name, c.mesh).c_str()));
        EXPECT_FALSE(map->IsOpen());
        // A refused mesh leaves the map closed and without nodes, rather than half built.
        EXPECT_EQ(0, map->GetNumNodes());
        EXPECT_NE(std::string::npos,
                  this->engine.Log().text.find(std::string("Map: navigation mesh 'nav:") + c.name + "' " + c.message))
            << this->engine.Log().text;
    }
}

// Calls the builder directly with raw arrays, without a file. Three vertices, given as x,y,z
// triples, so valid indices are 0 to 2.
TEST(NavigationMapBuilder, IndexListsThatAreNoTrianglesAreRefused)
{
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 0, 1};
    const struct
    {
        std::vector<ushort> indices;
        const char* error;
    } cases[] = {
        {{0, 1, 2, 0}, "4 indices are no whole triangles"},
        {{}, "0 indices are no whole triangles"},
        {{0, 1, 2, 0, 2, 3}, "index 5 names vertex 3 of 3"},
    };
    // One map serves every case, so each failed build must leave it with 0 nodes.
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    for (const auto& c : cases)
    {
        // A fresh builder for each case ensures GetError reports only this case's failure.
        Navigation::MapBuilder builder;
        EXPECT_FALSE(builder.Build(map, positions, 3, c.indices.data(), int(c.indices.size())));
        EXPECT_STREQ(c.error, builder.GetError().Get());
        EXPECT_EQ(0, map->GetNumNodes());
    }
}

TEST_F(NavigationTest, OpeningAgainReplacesTheGraph)
{
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    ASSERT_TRUE(map->Open(this->WriteMesh("fan.ovx2", navmeshes::Fan(5)).c_str()));
    // Fan(5) gives five spoke nodes plus the hub, which is 6. The 2 by 2 grid below gives 9.
    EXPECT_EQ(6, map->GetNumNodes());
    ASSERT_TRUE(map->Open(this->WriteMesh("grid.ovx2", navmeshes::Grid(2, 2)).c_str()));
    EXPECT_EQ(9, map->GetNumNodes());
    EXPECT_STREQ("nav:grid.ovx2", map->GetFileName().Get());
    // Closing also clears the file name, not just the open flag.
    map->Close();
    EXPECT_FALSE(map->IsOpen());
    EXPECT_TRUE(map->GetFileName().IsEmpty());
}

TEST_F(NavigationTest, UnknownFormatsAndUnreadableFilesAreFatal)
{
    // Written directly rather than through WriteMesh, so the file has the right extension but no
    // mesh data.
    testenv::WriteFile(this->navDir + "/junk.ovx2", "not a mesh");
    meshfiles::Mesh normals = navmeshes::Fan(6);
    // Replacing the components leaves the mesh with normals only, without positions.
    normals.components = nMesh2::Normal;
    this->WriteMesh("normals.o3d2", normals);
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    // the extension compares case-sensitively
    for (const char* name : {"nav:mesh.obj", "nav:mesh.OVX2", "nav:mesh"})
    {
        // The second argument is read as a pattern, which is why the parentheses on the last line
        // are escaped.
        EXPECT_OSTREL_FATAL(map->Open(name), std::string("Map: No loader for navigation mesh '") + name + "'!");
    }
    EXPECT_OSTREL_FATAL(map->Open("nav:missing.o3d2"), "Map: Failed to open file 'nav:missing.o3d2'!");
    EXPECT_OSTREL_FATAL(map->Open("nav:junk.ovx2"), "Map: Failed to open file 'nav:junk.ovx2'!");
    // the loader refuses a mesh without positions
    EXPECT_OSTREL_FATAL(map->Open("nav:normals.o3d2"), "Map: Failed to open file 'nav:normals.o3d2'!");
    // Every open above failed, so the map is still closed and Close trips its check.
    EXPECT_OSTREL_FATAL(map->Close(), "this->isOpen");
    // no name at all is the caller's fault
    EXPECT_OSTREL_FATAL(map->Open(""), "expression: fname.IsValid\\(\\)\n");
}

TEST_F(NavigationDrawTest, DebugDrawingShowsOneSmallSphereAboveEveryNode)
{
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    ASSERT_TRUE(map->Open(this->WriteMesh("fan.ovx2", navmeshes::Fan(6)).c_str()));
    this->Draw([&] { map->RenderDebug(); });
    nTestGfxServer* gfx = this->engine.Get<nTestGfxServer>(nServerTable::Gfx);

    // Fan(6) has 7 nodes, so there are 7 spheres.
    ASSERT_EQ(7u, gfx->shapes.size());
    // Draw clears the log just before drawing, so the first entry belongs to RenderDebug.
    EXPECT_EQ("BeginShapes", nTestGfxServer::Log().front());
    // Sphere i belongs to node i. Each is scaled to 0.1 and lifted 0.2, so the hub at 0,0,0 is
    // drawn at 0,0.2,0.
    for (int i = 0; i < 7; i++)
    {
        const nTestGfxServer::ShapeCall& shape = gfx->shapes[size_t(i)];
        EXPECT_EQ(nGfxServer2::Sphere, shape.type);
        matrix44 model;
        model.Scale(vector3(0.1f, 0.1f, 0.1f));
        model.SetTranslation(map->GetNode(i).position + vector3(0.0f, 0.2f, 0.0f));
        EXPECT_TRUE(model.IsEqual(shape.model, 1e-6f)) << i;
        EXPECT_TRUE(vector4(0.3f, 0.7f, 0.3f, 0.3f).IsEqual(shape.color, 1e-6f));
    }
}
