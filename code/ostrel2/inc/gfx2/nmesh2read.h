#ifndef N_MESH2READ_H
#define N_MESH2READ_H
//------------------------------------------------------------------------------
//  nMesh2Read: a mesh file read on the loader thread by the loader of its
//  extension ("ovx2", "o3d2") into memory: counts, groups, vertices,
//  16-bit indices and edges, for nMesh2::LoadResource() to copy into the
//  device's buffers.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "resource/nresourceread.h"

#include <vector>

class nMeshLoader;

class nMesh2Read : public nResourceRead
{
public:
    /// validComponents: the mask the loader keeps, 0 for every component
    nMesh2Read(const nString& filename, int validComponents);
    /// a new loader of the file's extension ("ovx2" binary, "o3d2" text;
    /// case-sensitive), null for any other
    static nMeshLoader* NewMeshLoader(const nString& filename);

    int numVertices;
    int numIndices;
    int numEdges;
    int vertexComponents;
    std::vector<nMesh2::Group> groups;
    std::vector<float> vertices;
    std::vector<ushort> indices;
    std::vector<nMesh2::Edge> edges;

protected:
    bool Read() override;

private:
    int validComponents;
};

#endif
