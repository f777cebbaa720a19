//------------------------------------------------------------------------------
//  nMesh2
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "gfx2/nmesh2read.h"
#include "gfx2/ngfxserver2.h"
#include "gfx2/nmeshloader.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceloader.h"

#include <cstring>
#include <memory>

// The base mesh resource. It keeps counts, the vertex component mask and its width in floats, the
// groups, and the byte size of each buffer. Here the vertex and index locks return null and
// creating those buffers is fatal, while edges live in a CPU array this class owns. LoadResource
// takes one of four paths: an empty mesh, a resource loader object, data already read by
// nMesh2Read on the loader thread, or a mesh loader chosen by file extension. Every path sets the
// counts first, then CreateBuffers turns them into byte sizes and buffers, then data is copied in
// and group bounding boxes are computed from the positions.
N_IMPLEMENT_CLASS(nMesh2, "nresource")

namespace
{
/// floats per component, in bit order
const int ComponentWidths[nMesh2::NumVertexComponents] = {3, 3, 2, 2, 2, 2, 4, 3, 3, 4, 4, 4};
}

bool nMesh2::Group::operator==(const Group& rhs) const
{
    // Groups are equal when all six range fields and both bounding box corners match.
    return this->firstVertex == rhs.firstVertex && this->numVertices == rhs.numVertices &&
           this->firstIndex == rhs.firstIndex && this->numIndices == rhs.numIndices &&
           this->firstEdge == rhs.firstEdge && this->numEdges == rhs.numEdges &&
           this->boundingBox.minCorner == rhs.boundingBox.minCorner &&
           this->boundingBox.maxCorner == rhs.boundingBox.maxCorner;
}

nMesh2::nMesh2() :
    vertexUsage(UsageStatic),
    indexUsage(UsageStatic),
    vertexComponentMask(0),
    vertexWidth(0),
    numVertices(0),
    numIndices(0),
    numEdges(0),
    numGroups(0),
    groups(nullptr),
    vertexBufferByteSize(0),
    indexBufferByteSize(0),
    edgeBufferByteSize(0),
    privEdgeBuffer(nullptr)
{
}

nMesh2::~nMesh2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
    this->ClearGroups();
    delete[] this->privEdgeBuffer;
}

bool nMesh2::CanLoadAsync() const
{
    return false;
}

int nMesh2::GetByteSize()
{
    // Only the CPU edge array is counted, and only while the mesh is Valid.
    return (Valid == this->GetState()) ? this->numEdges * int(sizeof(Edge)) : 0;
}

// Takes a single component bit. Bit 0 gives 3 floats; a value with several bits, or none, matches
// no single bit and gives 0.
int nMesh2::GetComponentWidth(int component)
{
    for (int i = 0; i < NumVertexComponents; i++)
    {
        if (component == (1 << i))
        {
            return ComponentWidths[i];
        }
    }
    return 0;
}

// Sums the widths of the set bits. A mask of binary 101 gives 3 + 2 = 5 floats.
int nMesh2::GetVertexWidthFromMask(int mask)
{
    int width = 0;
    for (int i = 0; i < NumVertexComponents; i++)
    {
        if (mask & (1 << i))
        {
            width += ComponentWidths[i];
        }
    }
    return width;
}

float* nMesh2::LockVertices()
{
    // The base class keeps no vertex storage and hands out no pointer.
    return nullptr;
}

void nMesh2::UnlockVertices()
{
}

ushort* nMesh2::LockIndices()
{
    return nullptr;
}

void nMesh2::UnlockIndices()
{
}

nMesh2::Edge* nMesh2::LockEdges()
{
    // Edges are stored in privEdgeBuffer, so CreateEdgeBuffer must have run first.
    n_assert(this->privEdgeBuffer);
    return this->privEdgeBuffer;
}

void nMesh2::UnlockEdges()
{
}

void nMesh2::CreateVertexBuffer()
{
    n_fatal_error("nMesh2: pure virtual function CreateVertexBuffer() called!\n");
}

void nMesh2::CreateIndexBuffer()
{
    n_fatal_error("nMesh2: pure virtual function CreateIndexBuffer() called!\n");
}

void nMesh2::CreateEdgeBuffer()
{
    // Allocating twice is asserted against, so this runs once per load; UnloadResource frees the
    // array and resets the pointer.
    n_assert(nullptr == this->privEdgeBuffer);
    n_assert(this->edgeBufferByteSize > 0);
    // The element count is the byte size divided by sizeof(Edge), as set by CreateBuffers.
    this->privEdgeBuffer = new Edge[size_t(this->edgeBufferByteSize) / sizeof(Edge)];
    n_assert(this->privEdgeBuffer);
}

void nMesh2::SetVertexBufferByteSize(int s)
{
    n_assert(s > 0);
    this->vertexBufferByteSize = s;
}

void nMesh2::SetIndexBufferByteSize(int s)
{
    n_assert(s > 0);
    this->indexBufferByteSize = s;
}

void nMesh2::SetEdgeBufferByteSize(int s)
{
    n_assert(s > 0);
    this->edgeBufferByteSize = s;
}

// Byte sizes come from the counts. For example, 100 vertices of width 8 give 3200 bytes and 300
// indices give 600 bytes. A part with a zero count is skipped, and its byte size keeps its earlier
// value.
void nMesh2::CreateBuffers()
{
    if (this->numVertices > 0 && this->vertexWidth > 0)
    {
        this->SetVertexBufferByteSize(this->numVertices * this->vertexWidth * int(sizeof(float)));
        this->CreateVertexBuffer();
    }
    if (this->numIndices > 0)
    {
        this->SetIndexBufferByteSize(this->numIndices * int(sizeof(ushort)));
        this->CreateIndexBuffer();
    }
    if (this->numEdges > 0)
    {
        this->SetEdgeBufferByteSize(this->numEdges * int(sizeof(Edge)));
        this->CreateEdgeBuffer();
    }
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

bool nMesh2::LoadResource()
{
    n_assert(Unloaded == this->GetState());
    const nString filename = this->GetFilename();

    // empty, with the sizes its user set
    if (filename.IsEmpty())
    {
        // With no file, only buffers of the counts and components set before loading are made, and
        // the mesh is marked Empty rather than Valid.
        this->CreateBuffers();
        this->SetState(Empty);
        return true;
    }

    // filled by a resource loader object
    if (nResourceLoader* loader = this->refResourceLoader.isvalid())
    {
        // The loader's InitResource sets the counts, then the buffers are made and Load fills
        // them. If either call fails, false is returned and the state is left unchanged.
        if (loader->InitResource(filename.Get(), this))
        {
            this->CreateBuffers();
            if (loader->Load(filename.Get(), this))
            {
                this->SetState(Valid);
                return true;
            }
        }
        return false;
    }

    // read on the loader thread already
    std::unique_ptr<nResourceRead> read = this->TakeRead();
    if (read)
    {
        this->LoadRead(static_cast<const nMesh2Read&>(*read));
        this->SetState(Valid);
        return true;
    }

    // a mesh file, by the loader of its extension
    std::unique_ptr<nMeshLoader> meshLoader(nMesh2Read::NewMeshLoader(filename));
    if (!meshLoader)
    {
        n_fatal_error("nMesh2::LoadResource: filetype not supported!\n");
    }
    // A nonzero mask limits which vertex components the loader keeps; 0 leaves the file's
    // components as they are.
    const int validComponents = this->ValidLoaderComponents();
    if (0 != validComponents)
    {
        meshLoader->SetValidVertexComponents(validComponents);
    }
    const bool ok = this->LoadFile(meshLoader.get());
    if (ok)
    {
        this->SetState(Valid);
    }
    return ok;
}

int nMesh2::ValidLoaderComponents() const
{
    // The mask is a restriction only when vertex shaders are emulated and the mesh does not ask
    // for vertex shader usage; otherwise 0 means no restriction.
    if (0 == (this->vertexUsage & UsageNeedsVertexShader) && nGfxServer2::Instance()->AreVertexShadersEmulated())
    {
        // no tangents, binormals or four-component positions on the CPU
        return Coord | Normal | Uv0 | Uv1 | Uv2 | Uv3 | Color | Weights | JIndices;
    }
    return 0;
}

nResourceRead* nMesh2::CreateRead()
{
    // empty meshes and meshes a loader object fills are made on the main
    // thread, as are files of no known kind (which is fatal there)
    const nString filename = this->GetFilename();
    std::unique_ptr<nMeshLoader> known(nMesh2Read::NewMeshLoader(filename));
    // Returning null sends LoadResource down one of its main-thread paths. The component filter is
    // computed now so the thread read keeps the same components the main thread would.
    if (filename.IsEmpty() || this->refResourceLoader.getname() || !known)
    {
        return nullptr;
    }
    return new nMesh2Read(filename, this->ValidLoaderComponents());
}

// Calls run in a fixed order: groups, counts and components, then buffers, then copies.
// SetNumGroups asserts groups is null and the count is above 0. Each memcpy uses the byte sizes
// CreateBuffers derived, which match the read's vector sizes when counts and components agree.
void nMesh2::LoadRead(const nMesh2Read& read)
{
    n_assert(this->IsUnloaded());
    this->SetNumGroups(int(read.groups.size()));
    for (int i = 0; i < this->numGroups; i++)
    {
        this->groups[i] = read.groups[size_t(i)];
    }
    this->SetNumVertices(read.numVertices);
    this->SetVertexComponents(read.vertexComponents);
    this->SetNumIndices(read.numIndices);
    this->SetNumEdges(read.numEdges);
    this->CreateBuffers();
    if (this->vertexBufferByteSize > 0)
    {
        memcpy(this->LockVertices(), read.vertices.data(), size_t(this->vertexBufferByteSize));
        this->UnlockVertices();
    }
    if (this->indexBufferByteSize > 0)
    {
        memcpy(this->LockIndices(), read.indices.data(), size_t(this->indexBufferByteSize));
        this->UnlockIndices();
    }
    if (this->vertexBufferByteSize > 0 && this->indexBufferByteSize > 0)
    {
        // Boxes are computed from the read's own arrays, so they do not depend on the locked
        // buffers.
        this->UpdateGroupBoundingBoxes(read.vertices.data(), read.indices.data());
    }
    if (this->numEdges > 0)
    {
        memcpy(this->LockEdges(), read.edges.data(), size_t(this->edgeBufferByteSize));
        this->UnlockEdges();
    }
}

bool nMesh2::LoadFile(nMeshLoader* meshLoader)
{
    n_assert(meshLoader);
    n_assert(this->IsUnloaded());
    const nString filename = this->GetFilename();
    meshLoader->SetFilename(filename.Get());
    // Indices are always requested as 16-bit, matching the ushort index buffer.
    meshLoader->SetIndexType(nMeshLoader::Index16);
    if (!meshLoader->Open())
    {
        n_fatal_error("nMesh2: could not open file '%s'!\n", filename.Get());
    }

    this->SetNumGroups(meshLoader->GetNumGroups());
    this->SetNumVertices(meshLoader->GetNumVertices());
    // Components the mesh does not know are masked off before the width is derived.
    this->SetVertexComponents(meshLoader->GetVertexComponents() & AllComponents);
    this->SetNumIndices(meshLoader->GetNumIndices());
    this->SetNumEdges(meshLoader->GetNumEdges());
    for (int i = 0; i < this->numGroups; i++)
    {
        this->groups[i] = meshLoader->GetGroupAt(i);
    }
    // The derived width must equal the loader's width, or vertex reads would be misaligned.
    n_assert(this->GetVertexWidth() == meshLoader->GetVertexWidth());

    this->CreateBuffers();
    // an empty part still goes through its read, which checks the file
    float noVertex = 0.0f;
    ushort noIndex = 0;
    // A part with no buffer still gets a valid one-element target.
    float* vertices = this->vertexBufferByteSize > 0 ? this->LockVertices() : &noVertex;
    ushort* indices = this->indexBufferByteSize > 0 ? this->LockIndices() : &noIndex;
    bool ok = meshLoader->ReadVertices(vertices, this->vertexBufferByteSize) &&
              meshLoader->ReadIndices(indices, this->indexBufferByteSize);
    // Boxes are computed before unlocking, while the locked pointers are still valid.
    if (ok && this->vertexBufferByteSize > 0 && this->indexBufferByteSize > 0)
    {
        this->UpdateGroupBoundingBoxes(vertices, indices);
    }
    if (this->indexBufferByteSize > 0)
    {
        this->UnlockIndices();
    }
    if (this->vertexBufferByteSize > 0)
    {
        this->UnlockVertices();
    }
    // Edges are read only if the vertex and index reads succeeded.
    if (ok && this->numEdges > 0)
    {
        Edge* edges = this->LockEdges();
        ok = meshLoader->ReadEdges(edges, this->edgeBufferByteSize);
        this->UnlockEdges();
    }
    meshLoader->Close();
    if (!ok)
    {
        // the loader said why; the half-read buffers go
        n_log_print("nMesh2: could not read file '%s'!\n", filename.Get());
        // The state is set to Empty first because UnloadResource asserts the mesh is not Unloaded.
        this->SetState(Empty);
        this->UnloadResource();
    }
    return ok;
}

void nMesh2::UnloadResource()
{
    n_assert(Unloaded != this->GetState());
    nGfxServer2* gfxServer = nGfxServer2::Instance();
    n_assert(gfxServer);
    // The server's current mesh and mesh array are cleared unconditionally, even when they are a
    // different mesh.
    gfxServer->SetMesh(nullptr, nullptr);
    gfxServer->SetMeshArray(nullptr);
    this->ClearGroups();
    // Counts and components are kept; only the byte sizes are reset, so a new load sets the counts
    // again before CreateBuffers.
    this->vertexBufferByteSize = 0;
    this->indexBufferByteSize = 0;
    this->edgeBufferByteSize = 0;
    delete[] this->privEdgeBuffer;
    this->privEdgeBuffer = nullptr;
    this->SetState(Unloaded);
}

void nMesh2::SetVertexComponents(int mask)
{
    // The width is always recomputed from the masked value, so the two never disagree.
    this->vertexComponentMask = mask & AllComponents;
    this->vertexWidth = GetVertexWidthFromMask(this->vertexComponentMask);
}

void nMesh2::SetNumGroups(int num)
{
    n_assert(num > 0);
    // ClearGroups must run between two loads, since a group array may only be allocated once.
    n_assert(nullptr == this->groups);
    this->numGroups = num;
    this->groups = new Group[num];
}

nMesh2::Group& nMesh2::GetGroup(int i) const
{
    n_assert((i >= 0) && (i < this->numGroups));
    return this->groups[i];
}

void nMesh2::ClearGroups()
{
    delete[] this->groups;
    this->groups = nullptr;
    this->numGroups = 0;
}

int nMesh2::GetVertexComponentOffset(VertexComponent component) const
{
    if ((Coord == component) || (Coord4 == component))
    {
        return 0;
    }
    // the position leads the vertex: 3 floats as Coord, else 4 as Coord4
    int offset = 0;
    if (this->vertexComponentMask & Coord)
    {
        offset = 3;
    }
    else if (this->vertexComponentMask & Coord4)
    {
        offset = 4;
    }
    for (int i = 1; i < NumVertexComponents - 1; i++)
    {
        const int bit = 1 << i;
        if (component == bit)
        {
            return offset;
        }
        if (this->vertexComponentMask & bit)
        {
            offset += ComponentWidths[i];
        }
    }
    // Reached for a value that is none of the single bits checked above, such as 0 or a combined
    // mask.
    n_fatal_error("Requested component('%i') was not found!\n", int(component));
}

void nMesh2::UpdateGroupBoundingBoxes(const float* vertices, const ushort* indices)
{
    n_assert(vertices && indices);
    for (int g = 0; g < this->numGroups; g++)
    {
        Group& group = this->groups[g];
        bbox3 box;
        // The box starts inverted at ±1000000, so the first vertex sets it. A group with no
        // indices keeps this inverted box.
        box.minCorner.Set(1000000.0f, 1000000.0f, 1000000.0f);
        box.maxCorner.Set(-1000000.0f, -1000000.0f, -1000000.0f);
        const int end = group.GetFirstIndex() + group.GetNumIndices();
        for (int i = group.GetFirstIndex(); i < end; i++)
        {
            // The first three floats of each indexed vertex are taken as its position, so the
            // position must lead the vertex.
            const float* v = vertices + indices[i] * this->vertexWidth;
            box.Extend(vector3(v[0], v[1], v[2]));
        }
        group.SetBoundingBox(box);
    }
}
