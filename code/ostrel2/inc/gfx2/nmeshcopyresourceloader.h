#ifndef N_MESHCOPYRESOURCELOADER_H
#define N_MESHCOPYRESOURCELOADER_H
//------------------------------------------------------------------------------
//  nMeshCopyResourceLoader: fills a mesh from another, loaded mesh: the
//  counts, the groups, the vertex components both meshes have (in bit
//  order, each at its offset in each layout) and the indices. Edges are not
//  copied. The calling mesh keeps the components and vertex width its owner
//  set; a mesh uses the loader when its resource loader path names it.
//------------------------------------------------------------------------------
#include "kernel/nref.h"
#include "resource/nresourceloader.h"

class nMesh2;

class nMeshCopyResourceLoader : public nResourceLoader
{
public:
    nMeshCopyResourceLoader();

    void SetSourceMesh(nMesh2* srcMesh);
    nMesh2* GetSourceMesh();

    /// counts and groups of the source; false when the mesh is loaded
    bool InitResource(const char* resourceName, nResource* callingResource) override;
    /// the shared vertex components and the indices
    bool Load(const char* resourceName, nResource* callingResource) override;

protected:
    ~nMeshCopyResourceLoader() override;

private:
    nRef<nMesh2> srcMesh;
};

#endif
