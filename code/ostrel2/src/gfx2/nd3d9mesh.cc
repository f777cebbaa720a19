//------------------------------------------------------------------------------
//  nD3D9Mesh
//------------------------------------------------------------------------------
#include "gfx2/nd3d9mesh.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/nd3d9trace.h"
#include "kernel/nkernelserver.h"
#include "platform/gfx/device.h"

N_IMPLEMENT_CLASS(nD3D9Mesh, "nmesh2")

using namespace platform::gfx;

namespace
{
// Element type, usage and usage index for one vertex component. ComponentDecls holds one per bit
// of the component mask, with bit i at index i.
struct ComponentDecl
{
    DeclType type;
    DeclUsage usage;
    uint32_t usageIndex;
};

/// declaration of each component, in bit order
const ComponentDecl ComponentDecls[nMesh2::NumVertexComponents] = {
    {DeclType::Float3, DeclUsage::Position, 0},     {DeclType::Float3, DeclUsage::Normal, 0},
    {DeclType::Float2, DeclUsage::TexCoord, 0},     {DeclType::Float2, DeclUsage::TexCoord, 1},
    {DeclType::Float2, DeclUsage::TexCoord, 2},     {DeclType::Float2, DeclUsage::TexCoord, 3},
    {DeclType::Float4, DeclUsage::Color, 0},        {DeclType::Float3, DeclUsage::Tangent, 0},
    {DeclType::Float3, DeclUsage::Binormal, 0},     {DeclType::Float4, DeclUsage::BlendWeight, 0},
    {DeclType::Float4, DeclUsage::BlendIndices, 0}, {DeclType::Float4, DeclUsage::Position, 0},
};
}

nD3D9Mesh::nD3D9Mesh() :
    refGfxServer("/sys/servers/gfx"),
    vertexLockFlags(0),
    indexLockFlags(0)
{
}

nD3D9Mesh::~nD3D9Mesh()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}

bool nD3D9Mesh::CanLoadAsync() const
{
    return true;
}

// Counts the CPU-side size of edges, 16-bit indices and float vertices, or 0 unless Valid. For
// example, 100 vertices 8 floats wide and 300 indices give 3200 + 600 bytes, plus the edges.
int nD3D9Mesh::GetByteSize()
{
    if (Valid != this->GetState())
    {
        return 0;
    }
    return this->numEdges * int(sizeof(Edge)) + this->numIndices * int(sizeof(ushort)) +
           this->numVertices * this->vertexWidth * int(sizeof(float));
}

// Packs one element per set mask bit, in bit order, all in stream 0, each at the sum of the sizes
// before it. A mask with bits 0 and 2 gives a Float3 position at offset 0 and a Float2 texture
// coordinate right after it.
void nD3D9Mesh::BuildVertexElements(int componentMask, std::vector<VertexElement>& elements)
{
    elements.clear();
    uint16_t offset = 0;
    for (int i = 0; i < NumVertexComponents; i++)
    {
        if (componentMask & (1 << i))
        {
            VertexElement e;
            e.stream = 0;
            e.offset = offset;
            e.type = ComponentDecls[i].type;
            e.usage = ComponentDecls[i].usage;
            e.usageIndex = ComponentDecls[i].usageIndex;
            elements.push_back(e);
            offset = uint16_t(offset + DeclTypeSize(e.type));
        }
    }
}

//------------------------------------------------------------------------------
//  Loading
//------------------------------------------------------------------------------

bool nD3D9Mesh::LoadResource()
{
    n_assert(!this->IsLoaded());
    n_assert(!this->vertexBuffer);
    n_assert(!this->indexBuffer);
    // nMesh2::LoadResource does the loading; the declaration is built afterwards from the
    // component mask it leaves.
    const bool ok = nMesh2::LoadResource();
    // a mesh of indices only (a shadow volume's) has no vertex layout
    if (ok && (0 != this->vertexComponentMask))
    {
        this->CreateVertexDeclaration();
    }
    return ok;
}

void nD3D9Mesh::UnloadResource()
{
    n_assert(this->IsLoaded());
    nMesh2::UnloadResource();
    this->vertexBuffer.reset();
    this->indexBuffer.reset();
    this->vertexDeclaration.reset();
    // Swapping with an empty vector frees the memory, where clear would keep the capacity.
    std::vector<float>().swap(this->privVertexBuffer);
    std::vector<ushort>().swap(this->privIndexBuffer);
}

void nD3D9Mesh::CreateVertexDeclaration()
{
    n_assert(!this->vertexDeclaration);
    Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
    n_assert(d3d9Dev);
    std::vector<VertexElement> elements;
    BuildVertexElements(this->vertexComponentMask, elements);
    Result hr = d3d9Dev->CreateVertexDeclaration(elements, &this->vertexDeclaration);
    if (Failed(hr))
    {
        n_dxtrace(hr, "CreateVertexDeclaration() failed in nD3D9Mesh");
    }
    n_assert(this->vertexDeclaration);
}

// Maps mesh usage flags to device usage, pool and lock flags, each step able to override the ones
// before. The default is a managed write-only buffer, and dynamic moves it to the default pool
// with discard locking. Read-write then moves it to system memory without write-only, so
// Dynamic|ReadWrite yields system memory, device Dynamic usage and LockDiscard. RT patches and
// points only add bits. Emulated vertex shaders finally force system memory with software
// processing and clear write-only.
void nD3D9Mesh::DeviceBufferSetup(int usage, uint32_t& d3dUsage, int& pool, uint32_t& lockFlags)
{
    lockFlags = 0;
    pool = int(Pool::Managed);
    d3dUsage = UsageWriteOnly;
    if (usage & UsageDynamic)
    {
        lockFlags = LockDiscard;
        pool = int(Pool::Default);
        d3dUsage = platform::gfx::UsageDynamic | UsageWriteOnly;
    }
    if (usage & UsageReadWrite)
    {
        pool = int(Pool::SystemMem);
        d3dUsage = platform::gfx::UsageDynamic;
    }
    if (usage & UsageRTPatches)
    {
        d3dUsage |= platform::gfx::UsageRTPatches;
    }
    if (usage & UsagePoints)
    {
        d3dUsage |= platform::gfx::UsagePoints;
    }
    // the shader decides on vertexUsage for both buffers
    if ((this->vertexUsage & UsageNeedsVertexShader) && this->refGfxServer->AreVertexShadersEmulated())
    {
        pool = int(Pool::SystemMem);
        d3dUsage = (d3dUsage & ~uint32_t(UsageWriteOnly)) | UsageSoftwareProcessing;
    }
}

void nD3D9Mesh::CreateVertexBuffer()
{
    n_assert(this->vertexBufferByteSize > 0);
    n_assert(this->privVertexBuffer.empty());
    n_assert(!this->vertexBuffer);
    if (this->vertexUsage & UsagePrivate)
    {
        // Private buffers live on the CPU as zeroed floats with no device buffer, and LockVertices
        // hands out their data: 3200 bytes give 800 floats.
        this->privVertexBuffer.assign(size_t(this->vertexBufferByteSize) / sizeof(float), 0.0f);
        return;
    }
    uint32_t d3dUsage = 0;
    int pool = 0;
    this->DeviceBufferSetup(this->vertexUsage, d3dUsage, pool, this->vertexLockFlags);
    Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
    n_assert(d3d9Dev);
    Result hr = d3d9Dev->CreateVertexBuffer(uint32_t(this->vertexBufferByteSize), d3dUsage, Pool(pool),
                                            &this->vertexBuffer);
    if (Failed(hr))
    {
        n_dxtrace(hr, "CreateVertexBuffer() failed in nD3D9Mesh");
    }
    n_assert(this->vertexBuffer);
}

void nD3D9Mesh::CreateIndexBuffer()
{
    n_assert(this->indexBufferByteSize > 0);
    n_assert(!this->indexBuffer);
    n_assert(this->privIndexBuffer.empty());
    if (this->indexUsage & UsagePrivate)
    {
        // As for vertices, a private index buffer is sized in ushorts and zeroed.
        this->privIndexBuffer.assign(size_t(this->indexBufferByteSize) / sizeof(ushort), 0);
        return;
    }
    uint32_t d3dUsage = 0;
    int pool = 0;
    this->DeviceBufferSetup(this->indexUsage, d3dUsage, pool, this->indexLockFlags);
    Device* d3d9Dev = this->refGfxServer->GetD3DDevice();
    n_assert(d3d9Dev);
    Result hr = d3d9Dev->CreateIndexBuffer(uint32_t(this->indexBufferByteSize), d3dUsage, Format::Index16,
                                           Pool(pool), &this->indexBuffer);
    if (Failed(hr))
    {
        n_dxtrace(hr, "CreateIndexBuffer failed in nD3D9Mesh");
    }
    n_assert(this->indexBuffer);
}

//------------------------------------------------------------------------------
//  Locking
//------------------------------------------------------------------------------

float* nD3D9Mesh::LockVertices()
{
    // The Lock and Unlock pair only surrounds obtaining the pointer; writes through it come after
    // Unlock and last until UnlockVertices.
    this->Lock();
    n_assert(this->vertexBuffer || !this->privVertexBuffer.empty());
    float* ptr = nullptr;
    if (!this->vertexBuffer)
    {
        ptr = this->privVertexBuffer.data();
    }
    else
    {
        void* data = nullptr;
        Result hr = this->vertexBuffer->Lock(0, 0, &data, this->vertexLockFlags);
        if (Failed(hr))
        {
            n_dxtrace(hr, "Lock() on vertex buffer failed in nD3D9Mesh()");
        }
        ptr = static_cast<float*>(data);
    }
    n_assert(ptr);
    this->Unlock();
    return ptr;
}

void nD3D9Mesh::UnlockVertices()
{
    // A private buffer has nothing to unlock, so for one this does nothing.
    this->Lock();
    if (this->vertexBuffer)
    {
        Result hr = this->vertexBuffer->Unlock();
        if (Failed(hr))
        {
            n_dxtrace(hr, "Unlock() on vertex buffer failed in nD3D9Mesh");
        }
    }
    this->Unlock();
}

ushort* nD3D9Mesh::LockIndices()
{
    this->Lock();
    n_assert(this->indexBuffer || !this->privIndexBuffer.empty());
    ushort* ptr = nullptr;
    if (!this->indexBuffer)
    {
        ptr = this->privIndexBuffer.data();
    }
    else
    {
        void* data = nullptr;
        Result hr = this->indexBuffer->Lock(0, 0, &data, this->indexLockFlags);
        if (Failed(hr))
        {
            n_dxtrace(hr, "Lock on index buffer failed in nD3D9Mesh");
        }
        ptr = static_cast<ushort*>(data);
    }
    n_assert(ptr);
    this->Unlock();
    return ptr;
}

void nD3D9Mesh::UnlockIndices()
{
    this->Lock();
    if (this->indexBuffer)
    {
        Result hr = this->indexBuffer->Unlock();
        if (Failed(hr))
        {
            n_dxtrace(hr, "Unlock() on index buffer failed in nD3D9Mesh");
        }
    }
    this->Unlock();
}

//------------------------------------------------------------------------------
//  Device loss
//------------------------------------------------------------------------------

void nD3D9Mesh::OnLost()
{
    // Only meshes with dynamic vertex usage react. Their buffers sit in the default pool (see
    // DeviceBufferSetup), which does not survive a D3D9 device reset, while managed and
    // system-memory buffers do.
    if (this->vertexUsage & UsageDynamic)
    {
        this->Unload();
        this->SetState(Lost);
    }
}

void nD3D9Mesh::OnRestored()
{
    // The state goes from Lost back to Unloaded so Load can rebuild the buffers; Empty then
    // replaces whatever state loading set.
    if (this->vertexUsage & UsageDynamic)
    {
        this->SetState(Unloaded);
        this->Load();
        // the user writes the contents again
        this->SetState(Empty);
    }
}
