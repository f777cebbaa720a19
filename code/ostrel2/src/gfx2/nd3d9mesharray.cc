//------------------------------------------------------------------------------
//  nD3D9MeshArray
//------------------------------------------------------------------------------
#include "gfx2/nd3d9mesharray.h"
#include "gfx2/nd3d9mesh.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9trace.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/device.h"

// Builds and owns the vertex declaration for a mesh array whose streams each come from one
// sub-mesh. LoadResource lets the base class load the meshes, collects each stream's vertex
// component mask, merges the masks into one element list with BuildVertexElements and asks the
// device for a declaration. UnloadResource and the destructor drop the declaration again.
N_IMPLEMENT_CLASS(nD3D9MeshArray, "nmesharray")

using namespace platform::gfx;

nD3D9MeshArray::nD3D9MeshArray() :
    refGfxServer("/sys/servers/gfx")
{
}

nD3D9MeshArray::~nD3D9MeshArray()
{
    // Unloading here also drops the vertex declaration.
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

// Each stream's elements come from the single-mesh builder, with the Coord4 bit masked out.
// Non-texcoord elements get a usage index counted over all streams, so a normal in stream 0 and
// another in stream 1 become indices 0 and 1. Texture coordinates are kept only from stream 0.
void nD3D9MeshArray::BuildVertexElements(const int componentMasks[MaxVertexStreams],
                                         std::vector<VertexElement>& elements)
{
    elements.clear();
    // elements declared so far per usage, over all streams
    uint32_t usageCount[int(DeclUsage::Sample) + 1] = {};
    for (int stream = 0; stream < MaxVertexStreams; stream++)
    {
        std::vector<VertexElement> streamElements;
        nD3D9Mesh::BuildVertexElements(componentMasks[stream] & ~nMesh2::Coord4, streamElements);
        for (VertexElement e : streamElements)
        {
            e.stream = uint16_t(stream);
            if (DeclUsage::TexCoord == e.usage)
            {
                // the offset still counts their bytes
                if (0 != stream)
                {
                    continue;
                }
            }
            else
            {
                e.usageIndex = usageCount[int(e.usage)]++;
            }
            elements.push_back(e);
        }
    }
}

bool nD3D9MeshArray::LoadResource()
{
    // a changed file name leaves the old declaration behind
    this->vertexDeclaration.reset();
    const bool ok = nMeshArray::LoadResource();
    if (ok)
    {
        int masks[MaxVertexStreams];
        for (int i = 0; i < MaxVertexStreams; i++)
        {
            const nMesh2* mesh = this->elements[i].refMesh.get_unsafe();
            // A stream without a mesh gets mask 0 and adds no elements.
            masks[i] = mesh ? mesh->GetVertexComponents() : 0;
        }
        std::vector<VertexElement> elements;
        BuildVertexElements(masks, elements);
        Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
        n_assert(d3d9Dev);
        Result hr = d3d9Dev->CreateVertexDeclaration(elements, &this->vertexDeclaration);
        if (Failed(hr))
        {
            n_dxtrace(hr, "CreateVertexDeclaration() failed in nD3D9MeshArray");
        }
        n_assert(this->vertexDeclaration);
    }
    return ok;
}

void nD3D9MeshArray::UnloadResource()
{
    this->vertexDeclaration.reset();
    nMeshArray::UnloadResource();
}
