//------------------------------------------------------------------------------
//  nFont2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/nfont2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nFont2, "nresource")

nFont2::nFont2()
{
}

nFont2::~nFont2()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}
