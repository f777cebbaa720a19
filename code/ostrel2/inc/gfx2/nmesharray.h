#ifndef N_MESHARRAY_H
#define N_MESHARRAY_H
//------------------------------------------------------------------------------
//  nMeshArray: up to 16 meshes bound as the vertex streams of one draw.
//
//  Placeholder until its subsystem is built: the resource class only, so
//  that the gfx server can bind and hand out objects of it.
//------------------------------------------------------------------------------
#include "resource/nresource.h"

class nMeshArray : public nResource
{
public:
    nMeshArray();

protected:
    ~nMeshArray() override;
};

#endif
