#ifndef N_MESHARRAY_H
#define N_MESHARRAY_H
//------------------------------------------------------------------------------
//  nMeshArray: up to 16 meshes bound as the vertex streams of one draw.
//
//  Each stream names a mesh file and the usage of its buffers; loading the
//  array loads each stream's mesh through the gfx server's mesh factory, so
//  streams of equal file names share one mesh. Stream 0 supplies the
//  indices. Changing a stream's file name marks the array unloaded: the
//  next Load() visits every stream again.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "kernel/nref.h"
#include "resource/nresource.h"
#include "util/nfixedarray.h"
#include "util/nstring.h"

class nMeshArray : public nResource
{
public:
    enum
    {
        MaxVertexStreams = 16,
    };

    nMeshArray();

    /// stores the file name and marks the array unloaded
    virtual void SetFilenameAt(int stream, const nString& filename);
    const nString& GetFilenameAt(int stream) const;
    void SetUsageAt(int stream, int usageFlags);
    int GetUsageAt(int stream) const;
    /// the stream's mesh, null when it has none
    nMesh2* GetMeshAt(int stream) const;

protected:
    ~nMeshArray() override;
    /// every stream with a file; stops at the first failing one and is
    /// Valid afterwards in any case
    bool LoadResource() override;
    void UnloadResource() override;
    /// drops every stream's mesh
    void ReleaseMeshes();

    struct Element
    {
        Element() : usage(nMesh2::UsageStatic) {}
        int usage;
        nString filename;
        nRef<nMesh2> refMesh;
    };
    nFixedArray<Element> elements;
};

#endif
