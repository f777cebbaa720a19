//------------------------------------------------------------------------------
//  nTexture2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/ntexture2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nTexture2, "nresource")

nTexture2::nTexture2()
{
}

nTexture2::~nTexture2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}
