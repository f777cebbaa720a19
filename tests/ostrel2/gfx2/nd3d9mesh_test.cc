// Meshes on the null device: vertex declarations, buffers by usage, mesh
// files, mesh arrays, dynamic meshes and device loss.
#include "d3d9test.h"
#include "gfx2/nd3d9mesh.h"
#include "gfx2/nd3d9mesharray.h"
#include "gfx2/ndynamicmesh.h"
#include "meshfiles.h"
#include "platform/gfx/buffer.h"
#include "platform/gfx/vertexdeclaration.h"

#include <vector>

using platform::gfx::DeclType;
using platform::gfx::DeclUsage;
using platform::gfx::Pool;
using platform::gfx::VertexElement;

namespace
{
// One expected vertex element: the stream, the byte offset inside that stream's vertex, the
// declared type, the semantic and its index. ExpectElements compares these field by field with a
// built VertexElement.
struct Element
{
    int stream;
    int offset;
    DeclType type;
    DeclUsage usage;
    int usageIndex;
};

// Checks the size first with ASSERT so that the loop never indexes past the shorter vector. Then
// it checks every element and tags each failure with its index through SCOPED_TRACE.
void ExpectElements(const std::vector<VertexElement>& got, const std::vector<Element>& expected)
{
    ASSERT_EQ(expected.size(), got.size());
    for (size_t i = 0; i < got.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].stream, got[i].stream);
        EXPECT_EQ(expected[i].offset, got[i].offset);
        EXPECT_EQ(expected[i].type, got[i].type);
        EXPECT_EQ(expected[i].usage, got[i].usage);
        // usageIndex is converted to int so that it compares with the int stored in Element.
        EXPECT_EQ(expected[i].usageIndex, int(got[i].usageIndex));
    }
}

// Opens a display for every test so that meshes get device buffers, and gives each test its own
// temporary directory to write mesh files into.
class MeshTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        this->dir = testenv::MakeTempDir("meshes");
        // A fatal failure here makes gtest skip the test body, so no test runs without an open
        // display.
        ASSERT_TRUE(this->gfx->OpenDisplay());
    }
    void TearDown() override
    {
        this->gfx->CloseDisplay();
        D3D9Test::TearDown();
    }

    // Writes the bytes to dir/name. A failed write is recorded but does not stop the test, and the
    // path is returned either way.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = this->dir + "/" + name;
        EXPECT_TRUE(testenv::WriteFile(path, bytes));
        return path;
    }

    /// an empty mesh of that layout and usage
    nD3D9Mesh* Empty(const char* name, int components, int usage, int vertices, int indices)
    {
        // The mesh has no filename, so Load builds empty buffers with the counts given instead of
        // reading a file.
        nMesh2* mesh = this->gfx->NewMesh(name);
        mesh->SetVertexComponents(components);
        mesh->SetVertexUsage(usage);
        // Vertices and indices take the same usage, so each usage case below covers both buffers.
        mesh->SetIndexUsage(usage);
        mesh->SetNumVertices(vertices);
        mesh->SetNumIndices(indices);
        // The cast exposes the D3D9 buffers that the tests inspect.
        EXPECT_TRUE(mesh->Load());
        return static_cast<nD3D9Mesh*>(mesh);
    }

    std::string dir;
};
}

// Offsets add up the byte widths of the earlier components in the same stream. Coord is 3 floats,
// 12 bytes, so Normal starts at 12. Normal is another 12 bytes, so Uv0 starts at 24.
TEST(D3D9MeshLayout, ComponentsGiveTheirWidthsOffsetsAndDeclarations)
{
    // The vector is reused for the second layout. The size check of four there shows that
    // BuildVertexElements replaces the old contents rather than appending to them.
    std::vector<VertexElement> elements;
    nD3D9Mesh::BuildVertexElements(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0, elements);
    ExpectElements(elements, {{0, 0, DeclType::Float3, DeclUsage::Position, 0},
                              {0, 12, DeclType::Float3, DeclUsage::Normal, 0},
                              {0, 24, DeclType::Float2, DeclUsage::TexCoord, 0}});

    // Coord4 closes the vertex, as the mesh files store it
    nD3D9Mesh::BuildVertexElements(nMesh2::Uv3 | nMesh2::Color | nMesh2::JIndices | nMesh2::Coord4, elements);
    // Worked offsets: Uv3 takes 8 bytes and Color takes 16, so JIndices starts at 8 + 16 = 24.
    // JIndices takes another 16, so Coord4 starts at 40. Uv3 also keeps its semantic index 3.
    ExpectElements(elements, {{0, 0, DeclType::Float2, DeclUsage::TexCoord, 3},
                              {0, 8, DeclType::Float4, DeclUsage::Color, 0},
                              {0, 24, DeclType::Float4, DeclUsage::BlendIndices, 0},
                              {0, 40, DeclType::Float4, DeclUsage::Position, 0}});
}

// Streams are walked in index order. Within one semantic the usage index counts the streams that
// declared it before, which is why stream 1 gives Position 1 and Normal 1. Stream 1's Tangent is
// the first tangent, so it keeps index 0.
TEST(D3D9MeshLayout, MeshArraysNumberTheirSemanticsOverTheStreams)
{
    // Zero-initialising the masks leaves stream 2 and every stream after 3 with no components, so
    // they add no elements.
    int masks[nMeshArray::MaxVertexStreams] = {};
    masks[0] = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0;
    masks[1] = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0 | nMesh2::Tangent;
    masks[3] = nMesh2::Color | nMesh2::Coord4;
    std::vector<VertexElement> elements;
    // Stream 1's Tangent lands at 32 and not 24 because the 8 bytes of the undeclared uv still
    // count: 12 + 12 + 8 = 32.
    nD3D9MeshArray::BuildVertexElements(masks, elements);
    ExpectElements(elements, {{0, 0, DeclType::Float3, DeclUsage::Position, 0},
                              {0, 12, DeclType::Float3, DeclUsage::Normal, 0},
                              {0, 24, DeclType::Float2, DeclUsage::TexCoord, 0},
                              {1, 0, DeclType::Float3, DeclUsage::Position, 1},
                              {1, 12, DeclType::Float3, DeclUsage::Normal, 1},
                              // stream 1's uv is skipped, its bytes are not
                              {1, 32, DeclType::Float3, DeclUsage::Tangent, 0},
                              // Coord4 is not declared
                              {3, 0, DeclType::Float4, DeclUsage::Color, 0}});
}

// Each row gives a usage and what it must produce: whether device buffers exist, the pool, and the
// device usage flags. UsagePrivate has no device buffer, so its pool and flags are never checked.
TEST_F(MeshTest, UsagesChooseTheBuffers)
{
    const int mask = nMesh2::Coord | nMesh2::Uv0;
    const struct
    {
        int usage;
        bool deviceBuffer;
        Pool pool;
        uint32_t d3dUsage;
    } cases[] = {
        {nMesh2::UsageStatic, true, Pool::Managed, platform::gfx::UsageWriteOnly},
        {nMesh2::UsageDynamic, true, Pool::Default, platform::gfx::UsageDynamic | platform::gfx::UsageWriteOnly},
        {nMesh2::UsageReadWrite, true, Pool::SystemMem, platform::gfx::UsageDynamic},
        {nMesh2::UsageStatic | nMesh2::UsagePoints, true, Pool::Managed,
         platform::gfx::UsageWriteOnly | platform::gfx::UsagePoints},
        {nMesh2::UsagePrivate, false, Pool::Managed, 0},
    };
    // The counter gives each case its own mesh name.
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.usage);
        nD3D9Mesh* mesh = this->Empty(("m" + std::to_string(n++)).c_str(), mask, c.usage, 4, 6);
        // Creating buffers without file data leaves the resource Empty rather than Valid.
        EXPECT_EQ(nResource::Empty, mesh->GetState());
        // 4 vertices × 5 floats (Coord 3 + Uv0 2) × 4 bytes = 80 bytes.
        EXPECT_EQ(4 * 5 * 4, mesh->GetVertexBufferByteSize());
        ASSERT_EQ(c.deviceBuffer, nullptr != mesh->GetVertexBuffer());
        ASSERT_EQ(c.deviceBuffer, nullptr != mesh->GetIndexBuffer());
        if (c.deviceBuffer)
        {
            EXPECT_EQ(c.pool, mesh->GetVertexBuffer()->GetPool());
            EXPECT_EQ(c.d3dUsage, mesh->GetVertexBuffer()->GetUsage());
            EXPECT_EQ(platform::gfx::Format::Index16, mesh->GetIndexBuffer()->GetFormat());
        }
        // written through a lock, read back through another
        float* v = mesh->LockVertices();
        // Index 19 is the last float of the last vertex (3 × 5 + 4), and index 5 below is the last
        // of the 6 indices. Both writes therefore land at the very end of their buffers.
        v[19] = 42.0f;
        mesh->UnlockVertices();
        ushort* i = mesh->LockIndices();
        i[5] = 3;
        mesh->UnlockIndices();
        if (c.deviceBuffer)
        {
            // For the device-buffer cases the write is also checked in the buffer's own data, not
            // only through the mesh's lock.
            EXPECT_EQ(42.0f, reinterpret_cast<const float*>(mesh->GetVertexBuffer()->Data())[19]);
        }
        // Only UsageDynamic skips the read-back through a second lock. For UsagePrivate, which has
        // no device buffer, this read-back is the only proof that the write was kept.
        if (nMesh2::UsageDynamic != c.usage)
        {
            EXPECT_EQ(42.0f, mesh->LockVertices()[19]);
            mesh->UnlockVertices();
        }
        EXPECT_NE(nullptr, mesh->GetVertexDeclaration());
        // Each case releases its own mesh inside the loop.
        mesh->Release();
    }
}

// The same cube is written in both file formats, and the two loads must give identical meshes.
TEST_F(MeshTest, MeshFilesLoadIntoTheBuffersWithGroupBoxes)
{
    const meshfiles::Mesh cube = meshfiles::Cube();
    for (const char* ext : {"ovx2", "o3d2"})
    {
        SCOPED_TRACE(ext);
        // The second letter of the extension picks the writer: "ovx2" gets Ovx2 and "o3d2" gets
        // O3d2.
        const std::string path = this->Write(std::string("cube.") + ext,
                                             ext[0] == 'o' && ext[1] == 'v' ? meshfiles::Ovx2(cube) : meshfiles::O3d2(cube));
        nD3D9Mesh* mesh = static_cast<nD3D9Mesh*>(this->gfx->NewMesh(path.c_str()));
        // Load reads from the filename, not from the resource name, so the filename is set even
        // though the name is the same path.
        mesh->SetFilename(path.c_str());
        ASSERT_TRUE(mesh->Load());
        EXPECT_EQ(nResource::Valid, mesh->GetState());
        EXPECT_EQ(cube.components, mesh->GetVertexComponents());
        ASSERT_EQ(8, mesh->GetNumVertices());
        ASSERT_EQ(36, mesh->GetNumIndices());
        // The fixture stores 4 values per edge, so the number of edges is the flat edge list's
        // size divided by 4.
        const int numEdges = int(cube.edges.size()) / 4;
        EXPECT_EQ(numEdges, mesh->GetNumEdges());
        // The byte size adds three parts: 8 bytes per edge, 36 indices × 2 bytes, and 8 vertices ×
        // 14 floats × 4 bytes.
        EXPECT_EQ(numEdges * 8 + 36 * 2 + 8 * 14 * 4, mesh->GetByteSize());
        ASSERT_EQ(2, mesh->GetNumGroups());
        // Each group gets its own bounding box. The first group's minimum corner and the second
        // group's maximum corner are checked.
        EXPECT_EQ(vector3(-1.0f, -1.0f, -1.0f), mesh->GetGroup(0).GetBoundingBox().minCorner);
        EXPECT_EQ(vector3(1.0f, 1.0f, 1.0f), mesh->GetGroup(1).GetBoundingBox().maxCorner);

        const float* v = reinterpret_cast<const float*>(mesh->GetVertexBuffer()->Data());
        EXPECT_EQ(std::vector<float>(cube.vertices.begin(), cube.vertices.end()), std::vector<float>(v, v + 8 * 14));
        const ushort* i = reinterpret_cast<const ushort*>(mesh->GetIndexBuffer()->Data());
        EXPECT_EQ(7, i[8]);
        // The first edge's vIndex[0] equals the third of its four values in the fixture's flat
        // list.
        nMesh2::Edge* edges = mesh->LockEdges();
        EXPECT_EQ(cube.edges[2], edges[0].vIndex[0]);
        mesh->UnlockEdges();
        mesh->Release();
    }
}

// The extension is matched case-sensitively, so ".OVX2" is refused even though the contents are
// valid ovx2. EXPECT_OSTREL_FATAL takes a regular expression for the fatal message.
TEST_F(MeshTest, UnreadableMeshFilesEndTheProgram)
{
    const std::string upper = this->Write("cube.OVX2", meshfiles::Ovx2(meshfiles::Cube()));
    nMesh2* mesh = this->gfx->NewMesh("upper");
    mesh->SetFilename(upper.c_str());
    EXPECT_OSTREL_FATAL(mesh->Load(), "nMesh2::LoadResource: filetype not supported!");
    // The same mesh object is reused after the first fatal load, now pointed at a file that does
    // not exist.
    mesh->SetFilename((this->dir + "/missing.ovx2").c_str());
    EXPECT_OSTREL_FATAL(mesh->Load(), "nMesh2: could not open file '.*missing.ovx2'!");
    mesh->Release();
}

// Streams 0 and 1 name the same file with the same usage and get one shared mesh. Stream 2 has no
// file, so its mesh stays null.
TEST_F(MeshTest, MeshArraysShareTheMeshesOfEqualFilesAndDeclareAllStreams)
{
    meshfiles::Mesh cube = meshfiles::Cube();
    const std::string a = this->Write("a.ovx2", meshfiles::Ovx2(cube));
    nD3D9MeshArray* array = static_cast<nD3D9MeshArray*>(this->gfx->NewMeshArray("array"));
    array->SetFilenameAt(0, a.c_str());
    array->SetFilenameAt(1, a.c_str());
    array->SetUsageAt(0, nMesh2::UsageStatic);
    array->SetUsageAt(1, nMesh2::UsageStatic);
    ASSERT_TRUE(array->Load());
    EXPECT_EQ(nResource::Valid, array->GetState());
    ASSERT_NE(nullptr, array->GetMeshAt(0));
    // Pointer equality is the proof of sharing: both streams hold the same mesh object.
    EXPECT_EQ(array->GetMeshAt(0), array->GetMeshAt(1));
    EXPECT_EQ(nullptr, array->GetMeshAt(2));
    ASSERT_NE(nullptr, array->GetVertexDeclaration());
    // the cube's five components twice, its uv in stream 0 only
    EXPECT_EQ(9u, array->GetVertexDeclaration()->Elements().size());
    // There are 16 slots, indices 0 to 15, so asking for 16 is fatal. The brackets are escaped
    // because the message is matched as a regular expression.
    EXPECT_OSTREL_FATAL(array->GetMeshAt(16), "nFixedArray::operator\\[\\]: index out of bounds: 16, array size is 16");

    // a new file name sends the next Load through every stream again
    const std::string b = this->Write("b.o3d2", meshfiles::O3d2(cube));
    array->SetFilenameAt(1, b.c_str());
    // Changing one stream's file unloads the whole array straight away.
    EXPECT_EQ(nResource::Unloaded, array->GetState());
    ASSERT_TRUE(array->Load());
    EXPECT_NE(array->GetMeshAt(0), array->GetMeshAt(1));
    // After the reload, stream 1 holds a new mesh for b.o3d2 even though b has the same cube as a.
    EXPECT_EQ(b, array->GetMeshAt(1)->GetFilename().Get());

    // A missing file in any stream makes the whole array's Load fatal.
    array->SetFilenameAt(2, (this->dir + "/missing.ovx2").c_str());
    EXPECT_OSTREL_FATAL(array->Load(), "nMesh2: could not open file '.*missing.ovx2'!");
    array->Release();
}

// A resource name is the prefix, then one letter per component in the mask, then extra letters for
// point usage and for an indexed mesh, as the three cases show. The primitive type is not an
// argument, so it does not affect the name.
TEST_F(MeshTest, DynamicMeshesShareByNameAndComeBackEmptyAfterALoss)
{
    EXPECT_STREQ("particle_aefgh",
                 nDynamicMesh::MakeResourceName("particle_", nMesh2::Coord | nMesh2::Color | nMesh2::Uv0 | nMesh2::Uv1 |
                                                                  nMesh2::Uv2, 0, false).Get());
    EXPECT_STREQ("dyn_abcfgj", nDynamicMesh::MakeResourceName("dyn_", nMesh2::Coord | nMesh2::Normal | nMesh2::Tangent |
                                                                          nMesh2::Uv0 | nMesh2::Uv1,
                                                              nMesh2::UsagePoints, false).Get());
    EXPECT_STREQ("dyn_abfl",
                 nDynamicMesh::MakeResourceName("dyn_", nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0, 0, true).Get());

    // The two dynamic meshes differ only in primitive type. Their names match, so they share one
    // mesh.
    nDynamicMesh first;
    nDynamicMesh second;
    const int mask = nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0;
    ASSERT_TRUE(first.Initialize(nGfxServer2::TriangleList, mask, 0, false, "dyn_", true));
    ASSERT_TRUE(second.Initialize(nGfxServer2::LineList, mask, 0, false, "dyn_", true));
    // Sharing is shown by pointer equality of the two meshes.
    EXPECT_EQ(first.GetMesh(), second.GetMesh());
    nMesh2* mesh = first.GetMesh();
    EXPECT_STREQ("dyn_abf", mesh->GetName());
    EXPECT_EQ(nMesh2::UsageDynamic, mesh->GetVertexUsage());
    EXPECT_EQ(nDynamicMesh::NumVertices, mesh->GetNumVertices());
    // A non-indexed dynamic mesh gets no indices. Only the indexed one below gets NumIndices.
    EXPECT_EQ(0, mesh->GetNumIndices());
    EXPECT_TRUE(first.IsValid());

    // This one is indexed and passes false as the last argument, so it gets a mesh of its own,
    // unlike the two shared ones above.
    nDynamicMesh own;
    own.Initialize(nGfxServer2::TriangleList, mask, 0, true, "dyn_", false);
    EXPECT_NE(own.GetMesh(), mesh) << "not shared: a mesh of its own";
    EXPECT_EQ(nDynamicMesh::NumIndices, own.GetMesh()->GetNumIndices());

    // A mesh loaded from a file, which the device loss below must leave untouched.
    const std::string path = this->Write("static.ovx2", meshfiles::Ovx2(meshfiles::Cube()));
    nD3D9Mesh* still = static_cast<nD3D9Mesh*>(this->gfx->NewMesh("static"));
    still->SetFilename(path.c_str());
    ASSERT_TRUE(still->Load());
    // The buffer pointer is saved before the loss so that the same object can be checked after it.
    const platform::gfx::VertexBuffer* stillBuffer = still->GetVertexBuffer();

    // Setting the cooperative level to DeviceNotReset makes the next BeginFrame handle a lost
    // device.
    this->Device()->SetCooperativeLevel(platform::gfx::Result::DeviceNotReset);
    ASSERT_TRUE(this->gfx->BeginFrame());
    this->gfx->EndFrame();
    EXPECT_EQ(nResource::Empty, mesh->GetState());
    // After the loss the dynamic mesh is Empty again but still has a vertex buffer, ready to be
    // filled anew.
    EXPECT_NE(nullptr, static_cast<nD3D9Mesh*>(mesh)->GetVertexBuffer());
    EXPECT_EQ(nResource::Valid, still->GetState());
    // The file-loaded mesh stays Valid and keeps the very same buffer object through the loss.
    EXPECT_EQ(stillBuffer, still->GetVertexBuffer()) << "a managed mesh is not loaded again";
    still->Release();
}
