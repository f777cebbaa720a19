#ifndef N_DYNAMICMESH_H
#define N_DYNAMICMESH_H
//------------------------------------------------------------------------------
//  nDynamicMesh: streams vertices written every frame through one mesh of
//  the gfx server: Begin() hands out the locked vertices, Swap() draws what
//  was written and hands the buffer out again, End() draws the rest.
//
//  Placeholder until its subsystem is built: the drawing protocol over the
//  mesh the gfx server makes; a device without meshes leaves it invalid
//  instead of asserting.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nMesh2;

class nDynamicMesh
{
public:
    /// vertices in the shared buffer
    enum
    {
        NumVertices = 12288,
        NumIndices = 4096,
    };

    nDynamicMesh();
    /// lets go of the mesh; a shared one stays in the pool for other users
    ~nDynamicMesh();

    /// a shared mesh is found by the base name plus one letter per
    /// component and usage bit, so users of one layout share one buffer
    bool Initialize(nGfxServer2::PrimitiveType primType, int vertexComponents, int usageFlags,
                    bool indexedRendering, const nString& rsrcBaseName, bool shared);
    /// the mesh exists and is loaded
    bool IsValid() const;
    /// binds the mesh and locks its vertices; non-indexed only
    void Begin(float*& vertexPointer, int& maxNumVertices);
    /// draws the vertices written and locks the buffer again
    void Swap(int numVertices, float*& vertexPointer);
    /// draws the rest and unbinds the mesh
    void End(int numVertices);

private:
    nDynamicMesh(const nDynamicMesh&) = delete;
    nDynamicMesh& operator=(const nDynamicMesh&) = delete;

    void Draw(int numVertices);

    bool indexedRendering;
    nRef<nMesh2> refMesh;
    nGfxServer2::PrimitiveType primitiveType;
};

#endif
