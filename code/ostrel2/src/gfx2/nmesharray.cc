//------------------------------------------------------------------------------
//  nMeshArray (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/nmesharray.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nMeshArray, "nresource")

nMeshArray::nMeshArray()
{
}

nMeshArray::~nMeshArray()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}
