//------------------------------------------------------------------------------
//  physics/meshshape.cc
//------------------------------------------------------------------------------
#include "physics/meshshape.h"

#include "gfx2/ngfxserver2.h"
#include "gfx2/no3d2loader.h"
#include "gfx2/novx2loader.h"

#include <climits>
#include <memory>

// Builds a static triangle-mesh collision geom for ODE from an ovx2 or o3d2 mesh file. Attach
// attaches the base shape and sets the filter bits, then LoadFile reads vertices and 32-bit
// indices into two heap buffers, and ODE trimesh data is built over those buffers in place before
// the geom is created and attached. Detach reverses that order: base detach, then the trimesh
// data, then the buffers. The buffers and trimesh data are therefore non-null only between a
// successful Attach and the following Detach.
VL_IMPLEMENT_FACTORY(Physics::MeshShape, Physics::Shape)

namespace Physics
{
// The loader is told to deliver Index32, and ODE reads the buffer in dTriIndex units, so both
// sides must agree on four-byte indices.
static_assert(sizeof(dTriIndex) == 4, "mesh files are read with 32-bit indices");

//------------------------------------------------------------------------------
MeshShape::MeshShape() :
    Shape(Mesh),
    vertexBuffer(nullptr),
    indexBuffer(nullptr),
    numVertices(0),
    vertexWidth(0),
    numIndices(0),
    odeTriMeshDataId(nullptr)
{
}

//------------------------------------------------------------------------------
MeshShape::~MeshShape()
{
    // our own Detach, while the buffers still belong to this class
    if (this->IsAttached())
    {
        this->Detach();
    }
}

//------------------------------------------------------------------------------
bool MeshShape::Attach(dSpaceID spaceId)
{
    if (!Shape::Attach(spaceId))
    {
        return false;
    }
    n_assert(!filename.IsEmpty());
    n_assert(0 == this->vertexBuffer);
    n_assert(0 == this->indexBuffer);

    // category 1, colliding with everything but category 1: two meshes
    // never meet, every other shape (category 2) meets meshes
    this->SetCategoryBits(MeshCategory);
    // With MeshCategory 1 the collide mask is every bit but bit 0, so a mesh's category never
    // appears in another mesh's collide bits.
    this->SetCollideBits(~uint32_t(MeshCategory));

    if (!this->LoadFile())
    {
        return false;
    }
    this->odeTriMeshDataId = dGeomTriMeshDataCreate();
    // Vertex stride is the full vertex width: 8 floats give 32 bytes, of which ODE reads the first
    // 3; the triangle stride is 3 indices, 12 bytes.
    dGeomTriMeshDataBuildSingle(this->odeTriMeshDataId, this->vertexBuffer, this->vertexWidth * int(sizeof(float)),
                                this->numVertices, this->indexBuffer, this->numIndices, 3 * int(sizeof(dTriIndex)));
    this->AttachGeom(dCreateTriMesh(nullptr, this->odeTriMeshDataId, nullptr, nullptr, nullptr), spaceId);
    return true;
}

//------------------------------------------------------------------------------
/**
    The geom goes before the data it was built over.
*/
void MeshShape::Detach()
{
    n_assert(this->IsAttached());
    n_assert(0 != this->vertexBuffer);
    n_assert(0 != this->indexBuffer);
    Shape::Detach();
    dGeomTriMeshDataDestroy(this->odeTriMeshDataId);
    this->odeTriMeshDataId = nullptr;
    // The buffers go last because the trimesh data destroyed just before pointed into them.
    this->FreeBuffers();
}

//------------------------------------------------------------------------------
bool MeshShape::LoadFile()
{
    std::unique_ptr<nMeshLoader> loader;
    const char* format = nullptr;
    // Only these two extensions select a loader; anything else fails before any file is opened.
    if (this->filename.CheckExtension("ovx2"))
    {
        loader.reset(new nOvx2Loader);
        format = "ovx2";
    }
    else if (this->filename.CheckExtension("o3d2"))
    {
        loader.reset(new nO3d2Loader);
        format = "o3d2";
    }
    else
    {
        n_log_print("MeshShape: invalid file extension in '%s'\n", this->filename.Get());
        return false;
    }

    loader->SetFilename(this->filename.Get());
    loader->SetIndexType(nMeshLoader::Index32);
    if (!loader->Open())
    {
        n_log_print("MeshShape: Failed to open %s file '%s'!\n", format, this->filename.Get());
        n_log_print("MeshShape: Failed to load mesh file '%s'\n", this->filename.Get());
        return false;
    }
    // ODE takes the first three floats of a vertex as its position
    bool usable = true;
    // A file without positions or without triangles is closed and rejected before any buffer is
    // allocated.
    if (0 == (loader->GetVertexComponents() & nMesh2::Coord))
    {
        n_log_print("MeshShape: mesh file '%s' has no vertex positions!\n", this->filename.Get());
        usable = false;
    }
    else if (0 == loader->GetNumTriangles())
    {
        n_log_print("MeshShape: mesh file '%s' has no triangles!\n", this->filename.Get());
        usable = false;
    }
    if (!usable)
    {
        loader->Close();
        n_log_print("MeshShape: Failed to load mesh file '%s'\n", this->filename.Get());
        return false;
    }

    // the reads take the buffer sizes as int
    const long long vertexBytes = (long long)loader->GetNumVertices() * loader->GetVertexWidth() * sizeof(float);
    const long long indexBytes = (long long)loader->GetNumIndices() * sizeof(dTriIndex);
    // Example: 100,000,000 vertices of 8 floats need 3,200,000,000 bytes, above INT_MAX
    // (2,147,483,647), so the file is rejected instead of passing a wrapped size.
    if ((vertexBytes > INT_MAX) || (indexBytes > INT_MAX))
    {
        loader->Close();
        n_log_print("MeshShape: mesh file '%s' is too large!\n", this->filename.Get());
        n_log_print("MeshShape: Failed to load mesh file '%s'\n", this->filename.Get());
        return false;
    }
    this->numVertices = loader->GetNumVertices();
    this->vertexWidth = loader->GetVertexWidth();
    this->numIndices = loader->GetNumIndices();
    // The element counts are multiplied in size_t, and the byte sizes were bounded above, so the
    // allocation matches what the reads may write.
    this->vertexBuffer = new float[size_t(this->numVertices) * size_t(this->vertexWidth)];
    this->indexBuffer = new dTriIndex[size_t(this->numIndices)];
    // The indices are read only when the vertices were read in full.
    const bool read = loader->ReadVertices(this->vertexBuffer, int(vertexBytes)) &&
                      loader->ReadIndices(this->indexBuffer, int(indexBytes));
    loader->Close();
    if (!read)
    {
        // Freeing here leaves the buffers null and the counts zero, which the asserts of the next
        // Attach require.
        this->FreeBuffers();
        n_log_print("MeshShape: Failed to load mesh file '%s'\n", this->filename.Get());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void MeshShape::FreeBuffers()
{
    delete[] this->vertexBuffer;
    delete[] this->indexBuffer;
    this->vertexBuffer = nullptr;
    this->indexBuffer = nullptr;
    // Zeroed counts make the getters report an empty mesh after Detach or a failed read.
    this->numVertices = 0;
    this->vertexWidth = 0;
    this->numIndices = 0;
}

//------------------------------------------------------------------------------
void MeshShape::RenderDebug(const matrix44& parentMatrix)
{
    if (this->IsAttached())
    {
        // numIndices / 3 triangles, drawn from the same buffers ODE collides with, placed by the
        // shape's transform followed by the parent matrix.
        nGfxServer2::Instance()->DrawShapeIndexedPrimitives(
            nGfxServer2::TriangleList, this->numIndices / 3, this->vertexBuffer, this->numVertices, this->vertexWidth,
            this->indexBuffer, nGfxServer2::Index32, this->GetTransform() * parentMatrix, this->GetDebugColor());
    }
}
}
