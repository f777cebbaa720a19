// The mesh-copy loader on the null device: the shared components at their
// offsets in each layout, indices, counts and groups.
#include "d3d9test.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nmeshcopyresourceloader.h"

#include <vector>

namespace
{
// Opens the display and builds a loaded source mesh with known contents and two groups. It then
// creates a kernel-object loader at /usr/copyloader that points at this mesh.
class MeshCopyTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        ASSERT_TRUE(this->gfx->OpenDisplay());
        // three vertices of Coord, Normal, Uv0 (8 floats): vertex v holds
        // 10 v + the float's place, so each value says where it came from
        this->source = this->gfx->NewMesh("source");
        this->source->SetVertexComponents(nMesh2::Coord | nMesh2::Normal | nMesh2::Uv0);
        // Both buffers are read-write because SetUp writes them through locks after Load.
        this->source->SetVertexUsage(nMesh2::UsageReadWrite);
        this->source->SetIndexUsage(nMesh2::UsageReadWrite);
        this->source->SetNumVertices(3);
        this->source->SetNumIndices(6);
        this->source->SetNumGroups(2);
        this->source->GetGroup(0).SetNumIndices(3);
        this->source->GetGroup(1).SetFirstIndex(3);
        this->source->GetGroup(1).SetNumIndices(3);
        // Load creates the buffers at the counts set above; they are filled afterwards.
        ASSERT_TRUE(this->source->Load());
        float* v = this->source->LockVertices();
        for (int i = 0; i < 3 * 8; i++)
        {
            // Each value is 10 * vertex + place, so vertex 2 place 6 holds 26.
            v[i] = float(10 * (i / 8) + i % 8);
        }
        this->source->UnlockVertices();
        ushort* idx = this->source->LockIndices();
        const ushort indices[6] = {0, 1, 2, 2, 1, 0};
        std::copy(indices, indices + 6, idx);
        this->source->UnlockIndices();

        // The loader is a named kernel object, so meshes can find it by its path.
        this->loader =
            static_cast<nMeshCopyResourceLoader*>(this->ks->New("nmeshcopyresourceloader", "/usr/copyloader"));
        this->loader->SetSourceMesh(this->source);
    }
    void TearDown() override
    {
        // The loader is released before the source mesh it refers to.
        this->loader->Release();
        this->source->Release();
        this->gfx->CloseDisplay();
        D3D9Test::TearDown();
    }

    nMesh2* source = nullptr;
    nMeshCopyResourceLoader* loader = nullptr;
};
}

TEST_F(MeshCopyTest, AMeshKeepsItsOwnLayoutAndGetsTheSharedComponentsIndicesAndGroups)
{
    nMesh2* copy = this->gfx->NewMesh("copy");
    // The copy keeps its own layout: Coord 3 + Uv0 2 = 5 floats per vertex.
    copy->SetVertexComponents(nMesh2::Coord | nMesh2::Uv0);
    copy->SetVertexUsage(nMesh2::UsageReadWrite);
    copy->SetIndexUsage(nMesh2::UsageReadWrite);
    copy->SetFilename("copy");
    // Load goes through the loader found at this path. It takes the vertex and index counts and
    // the groups from the source, as the checks below show.
    copy->SetResourceLoader("/usr/copyloader");
    ASSERT_TRUE(copy->Load());
    EXPECT_EQ(5, copy->GetVertexWidth());
    EXPECT_EQ(3, copy->GetNumVertices());
    EXPECT_EQ(6, copy->GetNumIndices());
    ASSERT_EQ(2, copy->GetNumGroups());
    EXPECT_EQ(this->source->GetGroup(1), copy->GetGroup(1));

    // Coord (3 floats) from place 0, Uv0 (2) from place 6 of the source
    const float* v = copy->LockVertices();
    std::vector<float> got(v, v + 15);
    copy->UnlockVertices();
    // Vertex 1 takes places 0 to 2 and 6 to 7 of source vertex 1, giving 10, 11, 12, 16 and 17.
    const std::vector<float> expected = {0, 1, 2, 6, 7, 10, 11, 12, 16, 17, 20, 21, 22, 26, 27};
    EXPECT_EQ(expected, got);
    const ushort* idx = copy->LockIndices();
    EXPECT_EQ(std::vector<ushort>({0, 1, 2, 2, 1, 0}), std::vector<ushort>(idx, idx + 6));
    copy->UnlockIndices();
    copy->Release();
}

TEST_F(MeshCopyTest, AMeshThatIsLoadedAlreadyIsNotInitialised)
{
    nMesh2* loaded = this->gfx->NewMesh("loaded");
    loaded->SetVertexComponents(nMesh2::Coord);
    loaded->SetNumVertices(1);
    ASSERT_TRUE(loaded->Load());
    // InitResource returns false for an already loaded mesh and leaves its one vertex unchanged.
    EXPECT_FALSE(this->loader->InitResource("loaded", loaded));
    EXPECT_EQ(1, loaded->GetNumVertices());
    loaded->Release();
    // The loader only accepts nmesh2 resources, so a texture ends the program.
    EXPECT_OSTREL_FATAL(this->loader->InitResource("tex", this->gfx->NewTexture("tex")), "nmesh2");
}

TEST_F(MeshCopyTest, NothingIsCopiedWithoutASourceMesh)
{
    EXPECT_EQ(this->source, this->loader->GetSourceMesh());
    nMeshCopyResourceLoader* bare =
        static_cast<nMeshCopyResourceLoader*>(this->ks->New("nmeshcopyresourceloader", "/usr/bareloader"));
    nMesh2* copy = this->gfx->NewMesh("copy");
    // Without a source mesh, getting it, initialising a mesh and loading all assert.
    EXPECT_OSTREL_FATAL(bare->GetSourceMesh(), "srcMesh.isvalid");
    EXPECT_OSTREL_FATAL(bare->InitResource("copy", copy), "srcMesh.isvalid");
    EXPECT_OSTREL_FATAL(bare->Load("copy", copy), "srcMesh.isvalid");
    // A null source is rejected outright.
    EXPECT_OSTREL_FATAL(bare->SetSourceMesh(nullptr), "expression: srcMesh\n");

    // the loader follows its mesh: once the source is gone, it has none
    nMesh2* other = this->gfx->NewMesh("other");
    bare->SetSourceMesh(other);
    EXPECT_EQ(other, bare->GetSourceMesh());
    // Releasing other's only other reference destroys it. The loader's reference does not keep it
    // alive, so it now reads as invalid.
    other->Release();
    EXPECT_OSTREL_FATAL(bare->GetSourceMesh(), "srcMesh.isvalid");
    copy->Release();
    bare->Release();
}
