//------------------------------------------------------------------------------
//  nMeshCopyResourceLoader
//------------------------------------------------------------------------------
#include "gfx2/nmeshcopyresourceloader.h"
#include "gfx2/nmesh2.h"
#include "kernel/nkernelserver.h"

#include <cstring>

N_IMPLEMENT_CLASS(nMeshCopyResourceLoader, "nresourceloader")

nMeshCopyResourceLoader::nMeshCopyResourceLoader()
{
}

nMeshCopyResourceLoader::~nMeshCopyResourceLoader()
{
}

// The source is only referenced here. InitResource() and Load() assert that it is still valid when
// they run.
void nMeshCopyResourceLoader::SetSourceMesh(nMesh2* srcMesh)
{
    n_assert(srcMesh);
    this->srcMesh = srcMesh;
}

nMesh2* nMeshCopyResourceLoader::GetSourceMesh()
{
    n_assert(this->srcMesh.isvalid());
    return this->srcMesh.get();
}

// First stage of the copy. It gives the calling mesh the source's vertex, index, edge and group
// counts and its groups, so the mesh can size its buffers. It returns false if the mesh is not
// unloaded.
bool nMeshCopyResourceLoader::InitResource(const char* /*resourceName*/, nResource* callingResource)
{
    n_assert(this->srcMesh.isvalid());
    n_assert(callingResource);
    n_assert(callingResource->IsA("nmesh2"));
    nMesh2* mesh = static_cast<nMesh2*>(callingResource);
    if (!mesh->IsUnloaded())
    {
        return false;
    }
    const nMesh2* src = this->srcMesh.get();
    mesh->SetNumVertices(src->GetNumVertices());
    mesh->SetNumIndices(src->GetNumIndices());
    mesh->SetNumEdges(src->GetNumEdges());
    mesh->SetNumGroups(src->GetNumGroups());
    for (int i = 0; i < src->GetNumGroups(); i++)
    {
        mesh->GetGroup(i) = src->GetGroup(i);
    }
    return true;
}

bool nMeshCopyResourceLoader::Load(const char* /*resourceName*/, nResource* callingResource)
{
    n_assert(this->srcMesh.isvalid());
    n_assert(callingResource);
    n_assert(callingResource->IsA("nmesh2"));
    nMesh2* dst = static_cast<nMesh2*>(callingResource);
    nMesh2* src = this->srcMesh.get();
    // the counts were copied by InitResource(); a mesh changed since then
    // is copied only as far as both hold
    const int numVertices = n_min(src->GetNumVertices(), dst->GetNumVertices());
    const int numIndices = n_min(src->GetNumIndices(), dst->GetNumIndices());

    if (numVertices > 0)
    {
        const float* srcVertices = src->LockVertices();
        float* dstVertices = dst->LockVertices();
        if (srcVertices && dstVertices)
        {
            const int srcWidth = src->GetVertexWidth();
            const int dstWidth = dst->GetVertexWidth();
            // Only components that both meshes have are copied, each at its own offset in each
            // layout. With a source of coord, normal and uv0 and a target of coord and uv0, coord
            // and uv0 are copied and normal is dropped. Target components the source lacks are
            // left as they are.
            const int shared = src->GetVertexComponents() & dst->GetVertexComponents();
            for (int bit = 0; bit < nMesh2::NumVertexComponents; bit++)
            {
                const int component = 1 << bit;
                if (0 == (shared & component))
                {
                    continue;
                }
                const auto c = nMesh2::VertexComponent(component);
                const int srcOffset = src->GetVertexComponentOffset(c);
                const int dstOffset = dst->GetVertexComponentOffset(c);
                const size_t bytes = size_t(nMesh2::GetComponentWidth(component)) * sizeof(float);
                for (int v = 0; v < numVertices; v++)
                {
                    // The copy goes per vertex and per component, since the two meshes' vertex
                    // widths and offsets may differ.
                    memcpy(dstVertices + v * dstWidth + dstOffset, srcVertices + v * srcWidth + srcOffset, bytes);
                }
            }
        }
        // Each buffer that did lock is unlocked even when the other lock failed, the target first.
        if (dstVertices)
        {
            dst->UnlockVertices();
        }
        if (srcVertices)
        {
            src->UnlockVertices();
        }
    }
    if (numIndices > 0)
    {
        const ushort* srcIndices = src->LockIndices();
        ushort* dstIndices = dst->LockIndices();
        if (srcIndices && dstIndices)
        {
            // Indices are copied as 16-bit values in one block.
            memcpy(dstIndices, srcIndices, size_t(numIndices) * sizeof(ushort));
        }
        if (dstIndices)
        {
            dst->UnlockIndices();
        }
        if (srcIndices)
        {
            src->UnlockIndices();
        }
    }
    // Returns true even when a lock failed and nothing was copied.
    return true;
}
