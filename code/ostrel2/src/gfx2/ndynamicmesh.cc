//------------------------------------------------------------------------------
//  nDynamicMesh (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/ndynamicmesh.h"
#include "gfx2/nmesh2.h"

namespace
{
/// one letter per layout bit, in the order the name lists them
struct NameLetter
{
    int bit;
    bool usage;
    char letter;
};

const NameLetter nameLetters[] = {
    {nMesh2::Coord, false, 'a'},    {nMesh2::Normal, false, 'b'},   {nMesh2::Tangent, false, 'c'},
    {nMesh2::Binormal, false, 'd'}, {nMesh2::Color, false, 'e'},    {nMesh2::Uv0, false, 'f'},
    {nMesh2::Uv1, false, 'g'},      {nMesh2::Uv2, false, 'h'},      {nMesh2::Uv3, false, 'i'},
    {nMesh2::Weights, false, 'w'},  {nMesh2::JIndices, false, 'x'}, {1 << 4, true, 'y'},
    {nMesh2::UsageRTPatches, true, 'z'}, {nMesh2::UsagePoints, true, 'j'},
};
}

nDynamicMesh::nDynamicMesh() :
    indexedRendering(true),
    primitiveType(nGfxServer2::TriangleList)
{
}

nDynamicMesh::~nDynamicMesh()
{
    if (this->refMesh.isvalid())
    {
        this->refMesh->Release();
        this->refMesh.invalidate();
    }
}

bool nDynamicMesh::Initialize(nGfxServer2::PrimitiveType primType, int vertexComponents, int usageFlags,
                              bool indexed, const nString& rsrcBaseName, bool shared)
{
    this->primitiveType = primType;
    this->indexedRendering = indexed;
    if (!this->refMesh.isvalid())
    {
        nString name;
        if (shared)
        {
            n_assert(rsrcBaseName.Length() < 64);
            name = rsrcBaseName;
            for (const NameLetter& l : nameLetters)
            {
                if (0 != ((l.usage ? usageFlags : vertexComponents) & l.bit))
                {
                    const char letter[2] = {l.letter, 0};
                    name.Append(letter);
                }
            }
            if (indexed)
            {
                name.Append("l");
            }
        }
        nMesh2* mesh = nGfxServer2::Instance()->NewMesh(name);
        if (nullptr == mesh)
        {
            // the device makes no meshes yet: nothing to stream through
            return true;
        }
        this->refMesh = mesh;
    }
    nMesh2* mesh = this->refMesh.get();
    if (mesh->IsLoaded())
    {
        return true;
    }
    const int usage = usageFlags | nMesh2::UsageDynamic;
    mesh->SetVertexUsage(usage);
    mesh->SetIndexUsage(usage);
    mesh->SetVertexComponents(vertexComponents & nMesh2::AllComponents);
    mesh->SetNumVertices(NumVertices);
    mesh->SetNumIndices(indexed ? int(NumIndices) : 0);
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
    n_assert2(this->IsValid(), "Begin() needs an initialised mesh");
    nMesh2* mesh = this->refMesh.get();
    nGfxServer2::Instance()->SetMesh(mesh, mesh);
    vertexPointer = mesh->LockVertices();
    maxNumVertices = vertexPointer ? mesh->GetNumVertices() : 0;
}

void nDynamicMesh::Swap(int numVertices, float*& vertexPointer)
{
    nMesh2* mesh = this->refMesh.get();
    mesh->UnlockVertices();
    this->Draw(numVertices);
    vertexPointer = mesh->LockVertices();
}

void nDynamicMesh::End(int numVertices)
{
    this->refMesh->UnlockVertices();
    if (numVertices > 0)
    {
        this->Draw(numVertices);
    }
    nGfxServer2::Instance()->SetMesh(nullptr, nullptr);
}

void nDynamicMesh::Draw(int numVertices)
{
    nGfxServer2* gfx = nGfxServer2::Instance();
    gfx->SetVertexRange(0, numVertices);
    gfx->DrawNS(this->primitiveType);
}
