//------------------------------------------------------------------------------
//  nShader2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/nshader2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nShader2, "nresource")

nShader2::nShader2()
{
}

nShader2::~nShader2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}
