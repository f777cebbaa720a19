//------------------------------------------------------------------------------
//  Shadow test fixture and mesh content.
//------------------------------------------------------------------------------
#include "shadowtest.h"

#include "file/nfileserver2.h"
#include "gfx2/ncamera2.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"

#include <algorithm>
#include <cstring>

namespace
{
// Width and height of the display in pixels, passed to SetDisplaySize in SetUp.
const int Size = 64;

/// the shapes lit by each light, the volumes of the shadow lights, then
/// the colour halved where the stencil is not zero
std::string RenderPath()
{
    // The shader element carries an absolute path built from the test source directory, so the
    // darken effect is found wherever the tests run; the two pass strings follow the lit-shapes
    // passes in the order given.
    return engineworld::LitShapesRenderPath("    <Shader name=\"darken\" file=\"" + testenv::SourceDir() +
                                                "/tests/ostrel2/shadow2/fixtures/darken.fx\"/>\n",
                                            "    <Pass name=\"shadow\" drawShadows=\"Simple\"/>\n"
                                            "    <Pass name=\"darken\" shader=\"darken\" drawQuad=\"true\"/>\n");
}

/// every undirected edge of the triangles with the (up to) two faces
/// sharing it, in the order the triangles first name them
std::vector<int> Edges(const std::vector<int>& indices)
{
    // Each edge takes four ints: first face, second face (0xffff while only one face holds it),
    // then the two vertex indices in the order the first face names them.
    std::vector<int> edges;
    // Any trailing indices that do not fill a whole triangle are ignored by the integer division.
    for (size_t t = 0; t < indices.size() / 3; t++)
    {
        for (size_t k = 0; k < 3; k++)
        {
            // Edge k runs from corner k to corner k+1, wrapping from corner 2 back to corner 0.
            const int a = indices[3 * t + k], b = indices[3 * t + (k + 1) % 3];
            bool known = false;
            // This is a linear scan over every record found so far, so building the list takes
            // quadratic time in the triangle count.
            for (size_t e = 0; e < edges.size(); e += 4)
            {
                // Either direction matches, since a neighbour with consistent winding names the
                // shared edge reversed.
                if ((edges[e + 2] == b && edges[e + 3] == a) || (edges[e + 2] == a && edges[e + 3] == b))
                {
                    // A later match overwrites the second face, so for an edge held by more than
                    // two faces the record keeps only the last one.
                    edges[e + 1] = int(t);
                    known = true;
                }
            }
            if (!known)
            {
                // For the single triangle {0,1,2} this yields {0,0xffff,0,1, 0,0xffff,1,2,
                // 0,0xffff,2,0}.
                edges.insert(edges.end(), {int(t), 0xffff, a, b});
            }
        }
    }
    return edges;
}
}

//------------------------------------------------------------------------------
namespace shadowmesh
{
meshfiles::Mesh Cube(bool outward)
{
    meshfiles::Mesh m = meshfiles::Cube();
    if (outward)
    {
        for (size_t t = 0; t < m.indices.size(); t += 3)
        {
            // Swapping the last two corners of every triangle reverses its winding, and with it
            // the normal given by the cross product.
            std::swap(m.indices[t + 1], m.indices[t + 2]);
        }
    }
    // Edges are rebuilt after the swap, so their vertex order follows the new winding.
    m.edges = Edges(m.indices);
    // One group laid out as vertex start and count, triangle start and count, then edge start and
    // count.
    m.groups = {0, 8, 0, 12, 0, int(m.edges.size()) / 4};
    return m;
}

meshfiles::Mesh Cubes(int num, bool outward)
{
    const meshfiles::Mesh one = Cube(outward);
    meshfiles::Mesh m;
    m.components = one.components;
    m.width = one.width;
    for (int i = 0; i < num; i++)
    {
        // v0, t0 and e0 are the counts appended so far, which become the offsets of copy i.
        const int v0 = int(m.vertices.size()) / m.width;
        const int t0 = int(m.indices.size()) / 3;
        const int e0 = int(m.edges.size()) / 4;
        for (size_t f = 0; f < one.vertices.size(); f++)
        {
            // The float at offset 0 of each vertex is its x coordinate, so copy i is moved 3i
            // along x; for i = 2, x = -1 becomes 5.
            m.vertices.push_back(one.vertices[f] + ((0 == f % size_t(one.width)) ? 3.0f * i : 0.0f));
        }
        for (int index : one.indices)
        {
            m.indices.push_back(index + v0);
        }
        for (size_t e = 0; e < one.edges.size(); e += 4)
        {
            m.edges.push_back(one.edges[e] + t0);
            // The missing-face marker is kept as it is; only real face numbers are shifted by t0.
            m.edges.push_back((0xffff == one.edges[e + 1]) ? 0xffff : one.edges[e + 1] + t0);
            m.edges.push_back(one.edges[e + 2] + v0);
            m.edges.push_back(one.edges[e + 3] + v0);
        }
        // Each copy gets its own group, with the same counts as the single cube and starts at that
        // copy's offsets.
        m.groups.insert(m.groups.end(), {v0, 8, t0, 12, e0, int(one.edges.size()) / 4});
    }
    return m;
}

meshfiles::Mesh Triangle()
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord;
    m.width = 3;
    m.vertices = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    m.indices = {0, 1, 2};
    m.edges = Edges(m.indices);
    m.groups = {0, 3, 0, 1, 0, 3};
    return m;
}

meshfiles::Mesh Plane(int n, float width)
{
    meshfiles::Mesh m;
    m.components = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0;
    m.width = 8;
    // Spacing between grid lines; for n = 4 and width 2 it is 0.5, so x runs -1, -0.5 … 1.
    const float step = width / float(n);
    for (int z = 0; z <= n; z++)
    {
        for (int x = 0; x <= n; x++)
        {
            // Per vertex: position on y = 0, normal (0,1,0), then a uv that runs from 0 to 1
            // across the grid.
            const float values[8] = {-0.5f * width + x * step, 0.0f, -0.5f * width + z * step, 0.0f, 1.0f, 0.0f,
                                     float(x) / float(n), float(z) / float(n)};
            m.vertices.insert(m.vertices.end(), values, values + 8);
        }
    }
    // wound so that the shape effect, which culls clockwise faces, shows it
    // from above
    for (int z = 0; z < n; z++)
    {
        for (int x = 0; x < n; x++)
        {
            // Rows hold n+1 vertices: a and b are the near corners of the quad and c and d the far
            // ones; for n = 2, the quad at x = 1, z = 0 has a=1, b=2, c=4, d=5.
            const int a = z * (n + 1) + x, b = a + 1, c = a + (n + 1), d = c + 1;
            // The two triangles of the quad share the diagonal a–d, so that edge gets two faces
            // while the grid's rim edges keep one.
            m.indices.insert(m.indices.end(), {a, d, b, a, c, d});
        }
    }
    m.edges = Edges(m.indices);
    // (n+1)² vertices and 2n² triangles; for n = 1 there are 4 vertices, 2 triangles and 5 edges.
    m.groups = {0, (n + 1) * (n + 1), 0, 2 * n * n, 0, int(m.edges.size()) / 4};
    return m;
}

meshfiles::Mesh SkinCube()
{
    // Widening gives 11 floats per vertex here (3 position, 4 weights, 4 joint indices), and every
    // vertex starts out following joint 0 with full weight.
    meshfiles::Mesh m = WithComponents(Cube(true), SkinComponents);
    for (int v = 4; v < 8; v++)
    {
        // w points past the 3 position floats at the weights; w[4] onward are the joint indices.
        float* w = &m.vertices[size_t(v * 11 + 3)];
        if (7 == v)
        {
            // Weights 0.5 and 0.5 with joint indices 0 and 1 split vertex 7 evenly between both
            // joints.
            const float values[8] = {0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
            std::copy(values, values + 8, w);
        }
        else
        {
            // Keeps weight 1 on the first slot but moves its joint index to 1.
            w[4] = 1.0f;
        }
    }
    return m;
}

std::vector<vector3> SkinCubeCorners(float dy)
{
    std::vector<vector3> out;
    for (int v = 0; v < 8; v++)
    {
        // Vertices 4–6 rise by the full dy and vertex 7 by half; with dy = 2, vertex 7 goes from
        // (1,1,1) to (1,2,1).
        const float lift = (v < 4) ? 0.0f : ((7 == v) ? 0.5f * dy : dy);
        // Bits 0, 1 and 2 of v pick the sign of x, y and z.
        out.push_back(vector3((v & 1) ? 1.0f : -1.0f, ((v & 2) ? 1.0f : -1.0f) + lift, (v & 4) ? 1.0f : -1.0f));
    }
    return out;
}

meshfiles::Mesh WithComponents(const meshfiles::Mesh& m, int components)
{
    // The copy keeps indices, edges and groups unchanged; only the vertex data is rebuilt.
    meshfiles::Mesh out = m;
    out.components = components;
    out.width = nMesh2::GetVertexWidthFromMask(components);
    out.vertices.clear();
    for (int v = 0; v < m.NumVertices(); v++)
    {
        const float* src = &m.vertices[size_t(v * m.width)];
        // Components are written in ascending bit order, which sets their offsets within each
        // widened vertex.
        for (int bit = 1; bit < (1 << nMesh2::NumVertexComponents); bit <<= 1)
        {
            if (0 == (components & bit))
            {
                continue;
            }
            for (int k = 0; k < nMesh2::GetComponentWidth(bit); k++)
            {
                float f = 0.0f;
                if (nMesh2::Coord == bit)
                {
                    // Only the position is copied, taken from the first floats of the source
                    // vertex, so the source must begin with its coordinates.
                    f = src[k];
                }
                else if (nMesh2::Weights == bit)
                {
                    f = (0 == k) ? 1.0f : 0.0f;
                }
                out.vertices.push_back(f);
            }
        }
    }
    return out;
}
}

//------------------------------------------------------------------------------
void ShadowTest::SetUp()
{
    // The virtual DeviceKind decides the device, so ShadowGLTest runs the same fixture on GL.
    this->world.SetDevice(0 == strcmp("gl", this->DeviceKind()) ? engineworld::DeviceKind::GL
                                                                  : engineworld::DeviceKind::Null);
    this->world.SetDisplaySize(Size, Size);
    this->world.KeepOnNullDevice(true, false);
    this->world.Start({nServerTable::Script, nServerTable::Scene});
    // The server pointers are read only after Start has created them.
    this->ks = this->world.Kernel();
    this->gfx = this->world.Gfx();
    this->shadowServer = this->world.Get<nShadowServer2>(nServerTable::Shadow);
    this->sceneServer = this->world.Scene();
    this->dir = testenv::MakeTempDir("shadow") + "/";
    // On failure the captured log is printed to show why the scene would not open.
    ASSERT_TRUE(this->world.OpenScene(RenderPath())) << this->log.text;
    nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
    this->gfx->SetCamera(camera);
    // WriteMesh names files "meshes:<name>", which this assign maps to the per-test temp
    // directory.
    nFileServer2::Instance()->SetAssign("meshes", this->dir.c_str());
}

void ShadowTest::TearDown()
{
    // Casters from NewCaster are released here, before the base class TearDown runs.
    for (nShadowCaster2* caster : this->casters)
    {
        caster->Release();
    }
    EngineTest::TearDown();
}

platform::gfx::NullDevice* ShadowTest::Device()
{
    return this->world.NullDevice();
}

std::string ShadowTest::WriteMesh(const std::string& name, const meshfiles::Mesh& mesh)
{
    // Only a name longer than the five-character suffix counts, so ".ovx2" alone is written as
    // text.
    const bool binary = (name.size() > 5) && (0 == name.compare(name.size() - 5, 5, ".ovx2"));
    EXPECT_TRUE(testenv::WriteFile(this->dir + name, binary ? meshfiles::Ovx2(mesh) : meshfiles::O3d2(mesh)));
    return "meshes:" + name;
}

nShadowCaster2* ShadowTest::NewCaster(int type, const std::string& file, int group)
{
    // The caster is created without a name, with nullptr as its second argument.
    nShadowCaster2* caster = this->shadowServer->NewShadowCaster(type, nullptr);
    caster->SetGroupIndex(group);
    caster->SetFilename(nString(file.c_str()));
    this->casters.push_back(caster);
    return caster;
}

void ShadowTest::Frame(const std::vector<nRenderContext*>& contexts, const vector3& eye)
{
    ASSERT_TRUE(this->world.SceneFrame(contexts, engineworld::World::LookFrom(eye)));
}

void ShadowTest::CastOnce(nShadowCaster2* caster, nLight::Type type, const vector3& lightPos, const matrix44& model)
{
    nLight light;
    light.SetType(type);
    matrix44 transform;
    transform.Translate(lightPos);
    light.SetTransform(transform);
    light.SetRange(100.0f);
    // Frame and scene begin and end in strictly nested order, with the shadow server's light
    // bracketed inside the gfx scene.
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    ASSERT_TRUE(this->shadowServer->BeginScene());
    this->shadowServer->BeginLight(light);
    this->shadowServer->RenderShadowCaster(caster, model);
    this->shadowServer->EndLight();
    this->shadowServer->EndScene();
    this->gfx->EndScene();
    this->gfx->PresentScene();
    this->gfx->EndFrame();
}

std::vector<int> ShadowTest::VolumeIndices(nShadowCaster2* caster)
{
    nMesh2* indexMesh = caster->GetIndexMesh();
    EXPECT_NE(nullptr, indexMesh);
    if (!indexMesh)
    {
        return {};
    }
    const ushort* indices = indexMesh->LockIndices();
    // Copies GetNumDrawIndices entries and no more, even if the index buffer holds more.
    std::vector<int> out(indices, indices + caster->GetNumDrawIndices());
    indexMesh->UnlockIndices();
    return out;
}

std::vector<vector3> ShadowTest::VolumePositions(nMesh2* mesh)
{
    EXPECT_NE(nullptr, mesh);
    std::vector<vector3> out;
    if (!mesh)
    {
        return out;
    }
    const float* v = mesh->LockVertices();
    // Each pass of the loop reads two 4-float vertices, so k covers half of the vertex count.
    for (int k = 0; k < mesh->GetNumVertices() / 2; k++)
    {
        // The first four floats are the w = 0 copy and the next four the w = 1 copy.
        const float* p = v + 8 * k;
        EXPECT_EQ((std::vector<float>{p[4], p[5], p[6], 0.0f}), std::vector<float>(p, p + 4))
            << "the w = 0 copy of vertex " << k << " holds the same position";
        EXPECT_EQ(1.0f, p[7]);
        out.push_back(vector3(p[4], p[5], p[6]));
    }
    mesh->UnlockVertices();
    return out;
}

std::vector<std::string> ShadowTest::IndexedDraws()
{
    std::vector<std::string> draws;
    for (const std::string& call : this->Device()->Calls())
    {
        // Twenty is the length of "DrawIndexedPrimitive", so this is a prefix match.
        if (0 == call.compare(0, 20, "DrawIndexedPrimitive"))
        {
            draws.push_back(call);
        }
    }
    return draws;
}
