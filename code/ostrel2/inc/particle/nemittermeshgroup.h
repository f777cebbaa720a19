#ifndef N_EMITTERMESHGROUP_H
#define N_EMITTERMESHGROUP_H
//------------------------------------------------------------------------------
//  nEmitterMeshGroup: the group of an emitter mesh that particles are born
//  on, checked before every emission: the mesh needs positions and normals,
//  the group must exist and its indices lie inside the mesh. A refused mesh
//  is reported once, until a group serves again.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"

class nEmitterMeshGroup
{
public:
    /// the mesh's group `groupIndex` when it can emit, else null; `emitter`
    /// names the emitter class in the message
    const nMesh2::Group* Find(nMesh2* mesh, int groupIndex, const char* emitter);

private:
    bool refused = false;
};

#endif
