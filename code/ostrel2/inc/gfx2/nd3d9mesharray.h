#ifndef N_D3D9MESHARRAY_H
#define N_D3D9MESHARRAY_H
//------------------------------------------------------------------------------
//  nD3D9MeshArray: a mesh array with the vertex declaration of all its
//  streams.
//
//  Declaration: for each stream with a mesh, each of its components from
//  Coord to JIndices in bit order at its offset inside the stream.
//  Texture coordinates are declared for stream 0 only (other streams skip
//  their bytes); every other semantic numbers its elements over all
//  streams (stream 0's position is POSITION, stream 1's POSITION1 ...).
//------------------------------------------------------------------------------
#include "gfx2/nmesharray.h"
#include "kernel/nautoref.h"

#include <memory>
#include <vector>

class nD3D9Server;

namespace platform
{
namespace gfx
{
class VertexDeclaration;
struct VertexElement;
}
}

class nD3D9MeshArray : public nMeshArray
{
public:
    nD3D9MeshArray();

    /// the elements of the streams' component masks (0 for a stream
    /// without a mesh)
    static void BuildVertexElements(const int componentMasks[MaxVertexStreams],
                                    std::vector<platform::gfx::VertexElement>& elements);

    platform::gfx::VertexDeclaration* GetVertexDeclaration() const { return this->vertexDeclaration.get(); }

protected:
    ~nD3D9MeshArray() override;
    bool LoadResource() override;
    void UnloadResource() override;

private:
    nAutoRef<nD3D9Server> refGfxServer;
    std::unique_ptr<platform::gfx::VertexDeclaration> vertexDeclaration;
};

#endif
