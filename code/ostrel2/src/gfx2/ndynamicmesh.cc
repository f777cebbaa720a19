//------------------------------------------------------------------------------
//  nDynamicMesh
//------------------------------------------------------------------------------
#include "gfx2/ndynamicmesh.h"
#include "gfx2/nmesh2.h"
#include "kernel/nkernelserver.h"

namespace
{
// Draws streams of dynamic vertices through a mesh of fixed size. Initialize binds the object to a
// mesh resource of NumVertices (and NumIndices when indexed) with dynamic usage, reusing a mesh
// that is already loaded. A shared mesh takes a name built from the flag-to-letter tables, so
// users with the same layout get the same resource. Drawing is a bracket: Begin binds the mesh and
// locks its vertices, the caller writes vertices, each Swap draws what was written and locks the
// buffer again from its start, and End draws the rest and unbinds the mesh. Begin accepts only
// non-indexed use.
struct FlagLetter
{
    int flag;
    char letter;
};

// Letters are appended in table order, so the same flags always give the same name.
const FlagLetter ComponentLetters[] = {
    {nMesh2::Coord, 'a'},  {nMesh2::Normal, 'b'}, {nMesh2::Tangent, 'c'}, {nMesh2::Binormal, 'd'},
    {nMesh2::Color, 'e'},  {nMesh2::Uv0, 'f'},    {nMesh2::Uv1, 'g'},     {nMesh2::Uv2, 'h'},
    {nMesh2::Uv3, 'i'},    {nMesh2::Weights, 'm'}, {nMesh2::JIndices, 'n'},
};

const FlagLetter UsageLetters[] = {
    {nMesh2::UsageFlag16, 'o'},
    {nMesh2::UsageRTPatches, 'p'},
    {nMesh2::UsagePoints, 'j'},
};
}

nDynamicMesh::nDynamicMesh() :
    indexedRendering(true),
    primitiveType(nGfxServer2::TriangleList)
{
}

nDynamicMesh::~nDynamicMesh()
{
    // Releases only the reference this object took from NewMesh; the mesh itself can live on for
    // other users.
    if (this->refMesh.isvalid())
    {
        this->refMesh->Release();
        this->refMesh.invalidate();
    }
}

// Example: base "dm" with Coord and Uv0, no usage flags and indexed gives "dm" + "a" + "f" + "l" =
// "dmafl". The base must be shorter than 64 characters.
nString nDynamicMesh::MakeResourceName(const nString& rsrcBaseName, int vertexComponents, int usageFlags,
                                       bool indexedRendering)
{
    n_assert(rsrcBaseName.Length() < 64);
    nString name = rsrcBaseName;
    for (const FlagLetter& f : ComponentLetters)
    {
        if (vertexComponents & f.flag)
        {
            const char letter[2] = {f.letter, 0};
            name.Append(letter);
        }
    }
    for (const FlagLetter& f : UsageLetters)
    {
        if (usageFlags & f.flag)
        {
            const char letter[2] = {f.letter, 0};
            name.Append(letter);
        }
    }
    if (indexedRendering)
    {
        name.Append("l");
    }
    return name;
}

bool nDynamicMesh::Initialize(nGfxServer2::PrimitiveType primType, int vertexComponents, int usageFlags,
                              bool indexed, const nString& rsrcBaseName, bool shared)
{
    this->primitiveType = primType;
    this->indexedRendering = indexed;
    if (!this->refMesh.isvalid())
    {
        // an empty name gets a unique one
        const nString name = shared ? MakeResourceName(rsrcBaseName, vertexComponents, usageFlags, indexed) : nString();
        nMesh2* mesh = nGfxServer2::Instance()->NewMesh(name);
        n_assert(mesh);
        this->refMesh = mesh;
    }
    nMesh2* mesh = this->refMesh.get();
    if (mesh->IsLoaded())
    {
        // set up by an earlier user of the shared mesh
        return true;
    }
    // Dynamic usage is always added to the caller's flags, and components outside AllComponents
    // are dropped.
    mesh->SetVertexUsage(usageFlags | nMesh2::UsageDynamic);
    mesh->SetIndexUsage(usageFlags | nMesh2::UsageDynamic);
    mesh->SetVertexComponents(vertexComponents & nMesh2::AllComponents);
    mesh->SetNumVertices(NumVertices);
    // A non-indexed mesh gets no index buffer.
    mesh->SetNumIndices(indexed ? NumIndices : 0);
    mesh->Load();
    return true;
}

bool nDynamicMesh::IsValid() const
{
    return this->refMesh.isvalid() && this->refMesh->IsLoaded();
}

void nDynamicMesh::Begin(float*& vertexPointer, int& maxNumVertices)
{
    n_assert(!this->indexedRendering);
    nMesh2* mesh = this->refMesh.get();
    // The same mesh is passed as both vertex and index mesh, because SetMesh requires an index
    // mesh whenever a vertex mesh is given.
    nGfxServer2::Instance()->SetMesh(mesh, mesh);
    vertexPointer = mesh->LockVertices();
    // Tells the caller how many vertices fit before it must call Swap.
    maxNumVertices = mesh->GetNumVertices();
}

void nDynamicMesh::Swap(int numVertices, float*& vertexPointer)
{
    nMesh2* mesh = this->refMesh.get();
    nGfxServer2* gfxServer = nGfxServer2::Instance();
    // The buffer must be unlocked before drawing. It is locked again afterwards, and the new
    // pointer replaces the caller's, which then starts over at vertex 0.
    mesh->UnlockVertices();
    gfxServer->SetVertexRange(0, numVertices);
    gfxServer->DrawNS(this->primitiveType);
    vertexPointer = mesh->LockVertices();
}

void nDynamicMesh::End(int numVertices)
{
    nMesh2* mesh = this->refMesh.get();
    nGfxServer2* gfxServer = nGfxServer2::Instance();
    mesh->UnlockVertices();
    // With no vertices written, nothing is drawn, but the mesh is still unbound.
    if (numVertices > 0)
    {
        gfxServer->SetVertexRange(0, numVertices);
        gfxServer->DrawNS(this->primitiveType);
    }
    gfxServer->SetMesh(nullptr, nullptr);
}
