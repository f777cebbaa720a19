#ifndef N_DYNAMICMESH_H
#define N_DYNAMICMESH_H
//------------------------------------------------------------------------------
//  nDynamicMesh: streams vertices written each frame through a dynamic
//  mesh (particles, the GUI, subdivided shapes).
//
//      Begin(vertexPointer, maxVertices)
//      ... write at most maxVertices ...
//      Swap(numWritten, vertexPointer)    draws them, hands out the buffer again
//      ... write ...
//      End(numWritten)                    draws the rest
//
//  Users that ask for a shared mesh with the same base name, components
//  and usage share one mesh (its name is the base name plus a letter per
//  flag); the first of them sets it up.
//------------------------------------------------------------------------------
#include "gfx2/ngfxserver2.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nMesh2;

class nDynamicMesh
{
public:
    enum
    {
        /// vertices of the shared buffer
        NumVertices = 0x3000,
        /// indices when rendering indexed
        NumIndices = 4096,
    };

    nDynamicMesh();
    /// releases the mesh (a shared one stays for its other users)
    ~nDynamicMesh();
    nDynamicMesh(const nDynamicMesh&) = delete;
    nDynamicMesh& operator=(const nDynamicMesh&) = delete;

    /// finds or makes the mesh; always true
    bool Initialize(nGfxServer2::PrimitiveType primType, int vertexComponents, int usageFlags,
                    bool indexedRendering, const nString& rsrcBaseName = "dyn_", bool shared = true);
    /// the mesh exists and is loaded
    bool IsValid() const;
    /// binds the mesh and locks its vertices
    void Begin(float*& vertexPointer, int& maxNumVertices);
    /// draws numVertices written vertices and locks again
    void Swap(int numVertices, float*& vertexPointer);
    /// draws the last numVertices and unbinds the mesh
    void End(int numVertices);

    /// the shared mesh's resource name for these settings
    static nString MakeResourceName(const nString& rsrcBaseName, int vertexComponents, int usageFlags,
                                    bool indexedRendering);
    nMesh2* GetMesh() const { return this->refMesh.get_unsafe(); }

private:
    bool indexedRendering;
    nRef<nMesh2> refMesh;
    nGfxServer2::PrimitiveType primitiveType;
};

#endif
