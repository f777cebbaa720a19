//------------------------------------------------------------------------------
//  The static shadow caster: the lit faces, silhouette quads and caps of a
//  closed cube and of a single triangle, the light tolerance, the volume
//  meshes and their sharing, and the meshes it refuses.
//------------------------------------------------------------------------------
#include "shadowtest.h"

#include "resource/nresourceserver.h"
#include "shadow2/nshadowserver2.h"
#include "shadow2/nstaticshadowcaster2.h"

#include <algorithm>
#include <set>
#include <utility>

namespace
{
/// the triangles of the cube's x = +1 side
const std::set<int> PlusXFaces = {10, 11};

// Collects the face indices whose lit flag the caster's last build set.
std::set<int> LitFaces(nShadowCaster2* caster)
{
    std::set<int> lit;
    const nFixedArray<nShadowCaster2::Face>& faces = caster->GetFaces();
    for (int i = 0; i < faces.Size(); i++)
    {
        if (faces[i].lit)
        {
            lit.insert(i);
        }
    }
    return lit;
}

/// the side quads at the start of a build: each must read a, b, a+1, b,
/// b+1, a+1; answers the edges {a/2, b/2} in source vertices
std::set<std::pair<int, int>> SideEdges(const std::vector<int>& indices, int numQuads)
{
    // For a = 2 and b = 6, the quad reads 2, 6, 3, 6, 7, 3 and names edge {1, 3}. Taking min and
    // max makes the edge the same whichever way the quad runs.
    std::set<std::pair<int, int>> edges;
    for (int q = 0; q < numQuads; q++)
    {
        const int* i = &indices[size_t(6 * q)];
        const int a = i[0], b = i[1];
        EXPECT_EQ(0, a % 2) << "quad " << q << " starts at a w = 0 copy";
        EXPECT_EQ((std::vector<int>{a, b, a + 1, b, b + 1, a + 1}), std::vector<int>(i, i + 6)) << "quad " << q;
        edges.insert(std::make_pair(std::min(a, b) / 2, std::max(a, b) / 2));
    }
    return edges;
}

/// the caps a build must write after its side quads: the w = 1 copies of
/// the faces that are not lit, then the w = 0 copies of the lit ones, each
/// with its winding turned
std::vector<int> ExpectedCaps(const std::vector<int>& sourceIndices, const std::set<int>& lit)
{
    // An unlit triangle 0, 1, 2 yields 1, 5, 3 (its w = 1 copies 2·i + 1, taken in order 0, 2, 1).
    // A lit one yields 0, 4, 2. All unlit faces come before all lit ones.
    std::vector<int> caps;
    for (int pass = 0; pass < 2; pass++)
    {
        const bool litPass = (1 == pass);
        for (int j = 0; j < int(sourceIndices.size()) / 3; j++)
        {
            if ((lit.count(j) > 0) != litPass)
            {
                continue;
            }
            const int offset = litPass ? 0 : 1;
            caps.push_back(2 * sourceIndices[size_t(3 * j)] + offset);
            caps.push_back(2 * sourceIndices[size_t(3 * j + 2)] + offset);
            caps.push_back(2 * sourceIndices[size_t(3 * j + 1)] + offset);
        }
    }
    return caps;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check keeps text.size() - end.size() from wrapping below zero when end is longer
    // than text.
    return (text.size() >= end.size()) && (0 == text.compare(text.size() - end.size(), end.size(), end));
}
}

TEST_F(ShadowTest, AClosedCubeAndAPointLightGiveFourSilhouetteEdgesAndBothCaps)
{
    struct Case
    {
        bool outward;
        std::set<int> lit;
    };
    // Collects every face except the two of the x = +1 side, faces 0 to 11 without 10 and 11.
    std::set<int> allButPlusX;
    for (int i = 0; i < 12; i++)
    {
        if (0 == PlusXFaces.count(i))
        {
            allButPlusX.insert(i);
        }
    }
    // outward normals: the faces turned away from the light are lit
    const Case cases[] = {{true, allButPlusX}, {false, PlusXFaces}};
    // the edges around the x = +1 side: corners 1, 3, 5, 7
    const std::set<std::pair<int, int>> silhouette = {{1, 3}, {1, 5}, {3, 7}, {5, 7}};
    for (const Case& c : cases)
    {
        const meshfiles::Mesh cube = shadowmesh::Cube(c.outward);
        const std::string file = WriteMesh(c.outward ? "outward.o3d2" : "inward.o3d2", cube);
        nShadowCaster2* caster = NewCaster(nShadowServer2::Static, file);
        ASSERT_TRUE(caster->Load()) << log.text;

        Device()->ClearCalls();
        // A point light at x = 5 stands outside the x = +1 side. With outward normals every face
        // but 10 and 11 is flagged lit; with inward normals only those two are.
        CastOnce(caster, nLight::Point, vector3(5.0f, 0.0f, 0.0f));
        EXPECT_EQ(c.lit, LitFaces(caster)) << c.outward;
        // A z-fail build draws the 4 silhouette quads of 6 indices plus all 12 triangles as caps:
        // 24 + 36 = 60.
        ASSERT_EQ(6 * 4 + 3 * 12, caster->GetNumDrawIndices()) << "z-fail: the sides and every triangle";
        const std::vector<int> zFail = VolumeIndices(caster);
        EXPECT_EQ(silhouette, SideEdges(zFail, 4));
        // a quad starts at the first vertex of its edge when the edge's
        // first face is lit, else at the second
        for (int q = 0; q < 4; q++)
        {
            // Halving undoes the vertex doubling of the volume mesh, giving source corners that
            // can be matched against cube.edges, whose records hold two faces and then two
            // vertices.
            const int a = zFail[size_t(6 * q)] / 2, b = zFail[size_t(6 * q + 1)] / 2;
            for (size_t e = 0; e < cube.edges.size(); e += 4)
            {
                if ((cube.edges[e + 2] == a && cube.edges[e + 3] == b) ||
                    (cube.edges[e + 2] == b && cube.edges[e + 3] == a))
                {
                    const bool firstLit = c.lit.count(cube.edges[e]) > 0;
                    EXPECT_EQ(firstLit ? cube.edges[e + 2] : cube.edges[e + 3], a) << "quad " << q;
                }
            }
        }
        // The caps follow the 24 side indices directly, unlit faces first, in the order and
        // winding ExpectedCaps builds.
        EXPECT_EQ(ExpectedCaps(cube.indices, c.lit), std::vector<int>(zFail.begin() + 24, zFail.end()));
        ASSERT_EQ(1u, IndexedDraws().size());
        // The draw's last argument is the triangle count, 60 / 3 = 20.
        EXPECT_TRUE(EndsWith(IndexedDraws()[0], ", 20)")) << IndexedDraws()[0] << ": 60 indices, 20 triangles";
        EXPECT_EQ(static_cast<nStaticShadowCaster2*>(caster)->GetVolumeMesh(), gfx->GetMesh());
        EXPECT_EQ(caster->GetIndexMesh(), gfx->GetIndexMesh());
        // The draw's vertex range covers both copies of all 8 source corners: 16 vertices from 0.
        EXPECT_EQ(0, gfx->GetVertexRangeFirst());
        EXPECT_EQ(16, gfx->GetVertexRangeNum());

        // Z-pass is switched on for this one cast only and restored at once, so later casts in
        // this and other cases still build z-fail volumes.
        shadowServer->SetUseZFail(false);
        CastOnce(caster, nLight::Point, vector3(5.0f, 0.0f, 0.0f));
        shadowServer->SetUseZFail(true);
        ASSERT_EQ(6 * 4, caster->GetNumDrawIndices()) << "z-pass: the sides only";
        // The z-pass build writes exactly the first 24 z-fail indices, the side quads, and no
        // caps.
        EXPECT_EQ(std::vector<int>(zFail.begin(), zFail.begin() + 24), VolumeIndices(caster));
    }
}

TEST_F(ShadowTest, ASingleTriangleIsAllSilhouetteAndLandsInOneCap)
{
    const std::string file = WriteMesh("triangle.o3d2", shadowmesh::Triangle());
    nShadowCaster2* caster = NewCaster(nShadowServer2::Static, file);
    ASSERT_TRUE(caster->Load()) << log.text;
    // 21 = 3 one-face edges × 6 + 3 cap indices, while four per source index would give only 12.
    // The index mesh therefore has to hold more than that.
    EXPECT_EQ(21, caster->GetIndexMesh()->GetNumIndices())
        << "three one-face edges and a cap need more than four indices per source index";

    struct Case
    {
        float z;
        bool lit;
        std::vector<int> cap;
    };
    // the rule's normal of (0,0,0) (1,0,0) (0,1,0) is +z
    const Case cases[] = {
        {5.0f, false, {1, 5, 3}},
        {-5.0f, true, {0, 4, 2}},
    };
    for (const Case& c : cases)
    {
        // A light at (0.2, 0.2, ±5) lies above the triangle on either side of its plane. At z = 5
        // it is in front of the +z normal and the face is not lit; at z = -5 it is behind and the
        // face is lit.
        CastOnce(caster, nLight::Point, vector3(0.2f, 0.2f, c.z));
        EXPECT_EQ(c.lit, caster->GetFaces()[0].lit) << c.z;
        // Each edge of a lone triangle borders one face only, so all three are silhouette: 18 side
        // indices plus one 3-index cap.
        ASSERT_EQ(3 * 6 + 3, caster->GetNumDrawIndices()) << c.z;
        const std::vector<int> indices = VolumeIndices(caster);
        EXPECT_EQ((std::set<std::pair<int, int>>{{0, 1}, {1, 2}, {0, 2}}), SideEdges(indices, 3)) << c.z;
        // The single cap uses the w = 1 copy when unlit and the w = 0 copy when lit, as
        // ExpectedCaps gives: 1, 5, 3 or 0, 4, 2.
        EXPECT_EQ(c.cap, std::vector<int>(indices.begin() + 18, indices.end())) << c.z;
    }
    shadowServer->SetUseZFail(false);
    CastOnce(caster, nLight::Point, vector3(0.2f, 0.2f, 5.0f));
    shadowServer->SetUseZFail(true);
    // In z-pass the cap is dropped and only the 18 side indices remain.
    EXPECT_EQ(18, caster->GetNumDrawIndices());
}

TEST_F(ShadowTest, TheFlagsFollowTheLightOnlyBeyondTheTolerance)
{
    const std::string file = WriteMesh("cube.o3d2", shadowmesh::Cube(true));
    nShadowCaster2* caster = NewCaster(nShadowServer2::Static, file);
    ASSERT_TRUE(caster->Load()) << log.text;
    // face 6 lies in the plane y = 1 facing +y, face 8 in x = -1 facing -x;
    // a light just below y = 1 sees face 6 from behind
    const int top = 6, back = 8;
    // The start lies 0.0004 below the plane y = 1, behind the top face.
    const vector3 start(5.0f, 0.9996f, 0.0f);
    struct Step
    {
        const char* what;
        nLight::Type type;
        vector3 position;
        bool topLit;
        bool backLit;
    };
    // Adding 0.0005 lifts y to 1.0001, across the plane, yet the flags are kept. Adding 0.002
    // gives y = 1.0016, and the rebuild no longer lights the top. A change of light type forces a
    // rebuild even at the same position.
    const Step steps[] = {
        {"the first light", nLight::Point, start, true, true},
        {"0.0005 in every component: kept, though the light crossed the plane", nLight::Point,
         start + vector3(0.0005f, 0.0005f, 0.0005f), true, true},
        {"0.002 in one component: recomputed", nLight::Point, start + vector3(0.0f, 0.002f, 0.0f), false, true},
        {"a directional light at the same place: recomputed", nLight::Directional,
         start + vector3(0.0f, 0.002f, 0.0f), false, false},
        {"a spot light is the point light at its position", nLight::Spot, start + vector3(0.0f, 0.002f, 0.0f),
         false, true},
    };
    for (const Step& s : steps)
    {
        CastOnce(caster, s.type, s.position);
        EXPECT_EQ(s.topLit, caster->GetFaces()[top].lit) << s.what;
        EXPECT_EQ(s.backLit, caster->GetFaces()[back].lit) << s.what;
    }

    // the same light with the caster moved up: below y = 1 in model space
    matrix44 model;
    // The light stays at y = 1.0016 in world space. With the caster raised by 0.003, the light
    // sits at 0.9986 in model space, below the plane again, so the top face is lit.
    model.Translate(vector3(0.0f, 0.003f, 0.0f));
    CastOnce(caster, nLight::Spot, start + vector3(0.0f, 0.002f, 0.0f), model);
    EXPECT_TRUE(caster->GetFaces()[top].lit) << "the test is in the caster's model space";
}

TEST_F(ShadowTest, TheVolumeMeshHoldsEveryVertexTwiceWithDoubledIndicesAndEdges)
{
    const meshfiles::Mesh cube = shadowmesh::Cube(true);
    // Both file formats must produce the same volume layout from the same cube.
    for (const char* name : {"cube.o3d2", "cube.ovx2"})
    {
        nShadowCaster2* caster = NewCaster(nShadowServer2::Static, WriteMesh(name, cube));
        ASSERT_TRUE(caster->Load()) << log.text;
        nMesh2* mesh = static_cast<nStaticShadowCaster2*>(caster)->GetVolumeMesh();
        ASSERT_NE(nullptr, mesh);
        const std::string file = std::string("meshes:") + name;
        EXPECT_EQ(nResourceServer::Instance()->FindResource(file.c_str(), nResource::Mesh), mesh)
            << "shared under the file's name";
        EXPECT_EQ(nMesh2::Coord4, mesh->GetVertexComponents()) << name;
        EXPECT_EQ(4, mesh->GetVertexWidth());
        EXPECT_EQ(nMesh2::UsageStatic | nMesh2::UsageNeedsVertexShader, mesh->GetVertexUsage());
        EXPECT_EQ(nMesh2::UsagePrivate, mesh->GetIndexUsage());
        // 16 vertices are the 8 corners twice. The 36 indices and 18 edges match the source
        // counts, all in one group spanning them.
        ASSERT_EQ(16, mesh->GetNumVertices());
        ASSERT_EQ(36, mesh->GetNumIndices());
        ASSERT_EQ(18, mesh->GetNumEdges());
        ASSERT_EQ(1, mesh->GetNumGroups());
        EXPECT_EQ(16, mesh->GetGroup(0).GetNumVertices());
        EXPECT_EQ(36, mesh->GetGroup(0).GetNumIndices());
        EXPECT_EQ(18, mesh->GetGroup(0).GetNumEdges());

        // Source corner k becomes vertices 2k and 2k + 1, which are 8 floats: the position with w
        // = 0, then the same position with w = 1.
        const float* v = mesh->LockVertices();
        for (int k = 0; k < 8; k++)
        {
            const float* src = &cube.vertices[size_t(k * cube.width)];
            EXPECT_EQ((std::vector<float>{src[0], src[1], src[2], 0.0f, src[0], src[1], src[2], 1.0f}),
                      std::vector<float>(v + 8 * k, v + 8 * k + 8))
                << name << " vertex " << k << ": pushed away (w 0), then in place (w 1)";
        }
        mesh->UnlockVertices();
        const ushort* indices = mesh->LockIndices();
        for (int i = 0; i < 36; i++)
        {
            // Doubling each source index points every triangle at the w = 0 copies.
            ASSERT_EQ(2 * cube.indices[size_t(i)], indices[i]) << i;
        }
        mesh->UnlockIndices();
        const nMesh2::Edge* edges = mesh->LockEdges();
        for (int e = 0; e < 18; e++)
        {
            // Edge records keep their two face indices and double their two vertex indices, just
            // as the triangle indices are doubled.
            const int* src = &cube.edges[size_t(4 * e)];
            EXPECT_EQ((std::vector<int>{src[0], src[1], 2 * src[2], 2 * src[3]}),
                      (std::vector<int>{edges[e].fIndex[0], edges[e].fIndex[1], edges[e].vIndex[0],
                                        edges[e].vIndex[1]}))
                << e;
        }
        mesh->UnlockEdges();

        nMesh2* indexMesh = caster->GetIndexMesh();
        ASSERT_NE(nullptr, indexMesh);
        EXPECT_EQ(nResourceServer::Instance()->FindResource((file + "_ib").c_str(), nResource::Mesh), indexMesh);
        // The index mesh holds no vertices and room for four indices per source index, 4 × 36 =
        // 144. It is dynamic because each build rewrites it.
        EXPECT_EQ(4 * 36, indexMesh->GetNumIndices());
        EXPECT_EQ(0, indexMesh->GetNumVertices());
        EXPECT_EQ(nMesh2::UsageDynamic | nMesh2::UsageNeedsVertexShader, indexMesh->GetIndexUsage());
    }
}

TEST_F(ShadowTest, CastersOfOneFileShareItsMeshesAndEachBuildsItsOwnGroup)
{
    const std::string file = WriteMesh("cubes.o3d2", shadowmesh::Cubes(2, true));
    nShadowCaster2* first = NewCaster(nShadowServer2::Static, file, 0);
    nShadowCaster2* second = NewCaster(nShadowServer2::Static, file, 1);
    ASSERT_NE(first, second);
    ASSERT_TRUE(first->Load());
    ASSERT_TRUE(second->Load());
    nResource* ib = nResourceServer::Instance()->FindResource("meshes:cubes.o3d2_ib", nResource::Mesh);
    ASSERT_NE(nullptr, ib);
    EXPECT_EQ(ib, first->GetIndexMesh());
    EXPECT_EQ(ib, second->GetIndexMesh());
    // Both casters also share one volume mesh, since the file is registered once under its name.
    EXPECT_EQ(static_cast<nStaticShadowCaster2*>(first)->GetVolumeMesh(),
              static_cast<nStaticShadowCaster2*>(second)->GetVolumeMesh());

    // one light, both casters: each build rewrites the shared buffer for
    // its own draw
    nLight light;
    matrix44 lightTransform;
    lightTransform.Translate(vector3(1.5f, 10.0f, 0.0f));
    light.SetTransform(lightTransform);
    Device()->ClearCalls();
    ASSERT_TRUE(gfx->BeginFrame());
    ASSERT_TRUE(gfx->BeginScene());
    ASSERT_TRUE(shadowServer->BeginScene());
    shadowServer->BeginLight(light);
    for (nShadowCaster2* caster : {first, second})
    {
        // Each build rewrites the shared index buffer before its own draw. That is why each
        // caster's indices are read right after its build, before the next caster overwrites them.
        shadowServer->RenderShadowCaster(caster, matrix44());
        // Group 1's corners come after group 0's 8 source corners. In the doubled volume mesh,
        // group 0 uses 0..15 and group 1 uses 16..31.
        const int lowest = (caster == first) ? 0 : 16;
        for (int index : VolumeIndices(caster))
        {
            ASSERT_TRUE((index >= lowest) && (index < lowest + 16)) << index;
        }
    }
    shadowServer->EndLight();
    shadowServer->EndScene();
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
    const std::vector<std::string> draws = IndexedDraws();
    ASSERT_EQ(2u, draws.size());
    // The two draws differ because the second caster draws its own group's vertex range.
    EXPECT_NE(draws[0], draws[1]) << "the second group's vertex range";

    // the meshes go with the last caster of the file
    first->Release();
    second->Release();
    casters.clear();
    // After both releases, neither the _ib index mesh nor the volume mesh under the file name is
    // registered any more.
    EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource("meshes:cubes.o3d2_ib", nResource::Mesh));
    EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource("meshes:cubes.o3d2", nResource::Mesh));
}

TEST_F(ShadowTest, MeshesThatCannotBecomeAVolumeAreRefusedAndLeaveNothing)
{
    meshfiles::Mesh noEdges = shadowmesh::Cube(true);
    noEdges.edges.clear();
    noEdges.groups = {0, 8, 0, 12, 0, 0};
    meshfiles::Mesh tooMany = shadowmesh::Triangle();
    // This builds MaxSourceVertices + 1 positions of width 3 and a group claiming them all, one
    // vertex over the limit.
    tooMany.vertices.resize(size_t(3 * (nShadowCaster2::MaxSourceVertices + 1)), 0.5f);
    tooMany.groups[1] = nShadowCaster2::MaxSourceVertices + 1;
    struct Case
    {
        const char* file;
        meshfiles::Mesh mesh;
        int group;
        const char* message;
    };
    const Case cases[] = {
        {"big.ovx2", tooMany, 0, "has 32768 vertices, a shadow mesh takes at most 32767"},
        {"noedges.o3d2", noEdges, 0, "has no edges"},
        // the file cube's two groups share all edges
        {"shared.o3d2", meshfiles::Cube(), 0, "has edge 1 of group 0 on face 11 outside the group"},
        {"nogroup.o3d2", shadowmesh::Cube(true), 3, "has no group 3"},
    };
    for (const Case& c : cases)
    {
        const std::string file = WriteMesh(c.file, c.mesh);
        nShadowCaster2* caster = NewCaster(nShadowServer2::Static, file, c.group);
        log.text.clear();
        // A refused Load answers false and leaves the caster unloaded. It logs the file name with
        // the reason and registers neither the volume mesh nor the _ib index mesh.
        EXPECT_FALSE(caster->Load()) << c.file;
        EXPECT_FALSE(caster->IsLoaded()) << c.file;
        EXPECT_NE(std::string::npos, log.text.find("'" + file + "' " + c.message)) << log.text;
        EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource(file.c_str(), nResource::Mesh)) << c.file;
        EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource((file + "_ib").c_str(), nResource::Mesh));
    }

    // a file whose vertices are just under the limit is taken
    tooMany.vertices.resize(size_t(3 * nShadowCaster2::MaxSourceVertices));
    tooMany.groups[1] = nShadowCaster2::MaxSourceVertices;
    nShadowCaster2* caster = NewCaster(nShadowServer2::Static, WriteMesh("justright.ovx2", tooMany));
    EXPECT_TRUE(caster->Load()) << log.text;
}

TEST_F(ShadowTest, AnUnknownFileTypeOrAMissingFileIsFatal)
{
    // Unlike the refusals above, which answer false, an unknown extension and a missing file end
    // in fatal failures, each with its own message.
    nShadowCaster2* obj = NewCaster(nShadowServer2::Static, WriteMesh("cube.obj", shadowmesh::Cube(true)));
    EXPECT_OSTREL_FATAL(obj->Load(), "nStaticShadowCaster2::LoadResource: filetype not supported!");
    nShadowCaster2* missing = NewCaster(nShadowServer2::Static, "meshes:missing.o3d2");
    EXPECT_OSTREL_FATAL(missing->Load(), "Error loading shadow mesh data!");
    // NewShadowCaster with these arguments is expected to fail fatally on the assertion of its
    // newCaster expression.
    EXPECT_OSTREL_FATAL(this->shadowServer->NewShadowCaster(2, nullptr), "expression: newCaster\n");
}
