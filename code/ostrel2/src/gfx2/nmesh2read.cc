//------------------------------------------------------------------------------
//  nMesh2Read
//------------------------------------------------------------------------------
#include "gfx2/nmesh2read.h"
#include "gfx2/no3d2loader.h"
#include "gfx2/novx2loader.h"

#include <memory>

// Reads a mesh file away from the main thread into vectors of groups, vertices, indices and edges,
// plus their counts, which nMesh2::LoadRead later copies into a mesh. The valid mask is passed to
// the loader to drop vertex components, and 0 passes none. Read returns false on an unknown
// extension, a failed open, an inconsistent header or a failed read, and nothing is reported here.
nMesh2Read::nMesh2Read(const nString& name, int valid) :
    nResourceRead(name),
    numVertices(0),
    numIndices(0),
    numEdges(0),
    vertexComponents(0),
    validComponents(valid)
{
}

// The extension picks the loader, and the caller owns the new object; any other extension gives
// null.
nMeshLoader* nMesh2Read::NewMeshLoader(const nString& filename)
{
    if (filename.CheckExtension("ovx2"))
    {
        return new nOvx2Loader;
    }
    if (filename.CheckExtension("o3d2"))
    {
        return new nO3d2Loader;
    }
    return nullptr;
}

bool nMesh2Read::Read()
{
    const nString& filename = this->GetFilename();
    std::unique_ptr<nMeshLoader> meshLoader(NewMeshLoader(filename));
    if (!meshLoader)
    {
        return false;
    }
    if (0 != this->validComponents)
    {
        meshLoader->SetValidVertexComponents(this->validComponents);
    }
    meshLoader->SetFilename(filename.Get());
    meshLoader->SetIndexType(nMeshLoader::Index16);
    if (!meshLoader->Open())
    {
        return false;
    }
    this->numVertices = meshLoader->GetNumVertices();
    this->numIndices = meshLoader->GetNumIndices();
    this->numEdges = meshLoader->GetNumEdges();
    this->vertexComponents = meshLoader->GetVertexComponents() & nMesh2::AllComponents;
    const int vertexWidth = nMesh2::GetVertexWidthFromMask(this->vertexComponents);
    const int numGroups = meshLoader->GetNumGroups();
    // what LoadResource() would stop at: it says so on the main thread
    if (numGroups <= 0 || vertexWidth != meshLoader->GetVertexWidth() || this->numVertices < 0 ||
        this->numIndices < 0 || this->numEdges < 0)
    {
        meshLoader->Close();
        return false;
    }
    for (int i = 0; i < numGroups; i++)
    {
        this->groups.push_back(meshLoader->GetGroupAt(i));
    }
    const bool hasVertices = this->numVertices > 0 && vertexWidth > 0;
    // Empty parts still get one element, so data() gives a real target while the read is told its
    // size is 0.
    this->vertices.resize(hasVertices ? size_t(this->numVertices) * size_t(vertexWidth) : 1);
    this->indices.resize(this->numIndices > 0 ? size_t(this->numIndices) : 1);
    // an empty part still goes through its read, which checks the file
    bool ok = meshLoader->ReadVertices(this->vertices.data(),
                                       hasVertices ? int(this->vertices.size() * sizeof(float)) : 0) &&
              meshLoader->ReadIndices(this->indices.data(),
                                      this->numIndices > 0 ? int(this->indices.size() * sizeof(ushort)) : 0);
    if (ok && this->numEdges > 0)
    {
        // Edges get storage only when the file has some, and are read only after the vertex and
        // index reads succeed.
        this->edges.resize(size_t(this->numEdges));
        ok = meshLoader->ReadEdges(this->edges.data(), int(this->edges.size() * sizeof(nMesh2::Edge)));
    }
    meshLoader->Close();
    return ok;
}
