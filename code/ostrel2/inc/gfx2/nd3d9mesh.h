#ifndef N_D3D9MESH_H
#define N_D3D9MESH_H
//------------------------------------------------------------------------------
//  nD3D9Mesh: a mesh whose vertices and 16-bit indices live in buffers of
//  the platform's graphics device (or in process memory for UsagePrivate),
//  with the vertex declaration of its components.
//
//  Buffers by usage: static ones are managed and survive a lost device;
//  UsageDynamic ones live in the default pool, their locks discard the old
//  contents, and they are released when the device is lost and made again,
//  empty, when it is reset (their user writes them every frame).
//
//  Locks take the object lock only for the lock call itself, so a lock
//  waits for a load in progress on the loader thread.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "kernel/nautoref.h"

#include <memory>
#include <vector>

class nD3D9Server;

namespace platform
{
namespace gfx
{
class IndexBuffer;
class VertexBuffer;
class VertexDeclaration;
struct VertexElement;
}
}

class nD3D9Mesh : public nMesh2
{
public:
    nD3D9Mesh();

    bool CanLoadAsync() const override;
    /// edges, indices and vertices while Valid
    int GetByteSize() override;
    void OnLost() override;
    void OnRestored() override;

    float* LockVertices() override;
    void UnlockVertices() override;
    ushort* LockIndices() override;
    void UnlockIndices() override;

    /// the declaration element of each component, in bit order
    static void BuildVertexElements(int componentMask, std::vector<platform::gfx::VertexElement>& elements);

    /// null for private buffers and while unloaded
    platform::gfx::VertexBuffer* GetVertexBuffer() const { return this->vertexBuffer.get(); }
    platform::gfx::IndexBuffer* GetIndexBuffer() const { return this->indexBuffer.get(); }
    platform::gfx::VertexDeclaration* GetVertexDeclaration() const { return this->vertexDeclaration.get(); }

protected:
    ~nD3D9Mesh() override;
    bool LoadResource() override;
    void UnloadResource() override;
    void CreateVertexBuffer() override;
    void CreateIndexBuffer() override;

private:
    /// pool, usage and lock flags of a buffer of these usage flags
    void DeviceBufferSetup(int usage, uint32_t& d3dUsage, int& pool, uint32_t& lockFlags);
    void CreateVertexDeclaration();

    nAutoRef<nD3D9Server> refGfxServer;
    uint32_t vertexLockFlags;
    uint32_t indexLockFlags;
    std::unique_ptr<platform::gfx::VertexBuffer> vertexBuffer;
    std::unique_ptr<platform::gfx::IndexBuffer> indexBuffer;
    std::unique_ptr<platform::gfx::VertexDeclaration> vertexDeclaration;
    std::vector<float> privVertexBuffer;
    std::vector<ushort> privIndexBuffer;
};

#endif
