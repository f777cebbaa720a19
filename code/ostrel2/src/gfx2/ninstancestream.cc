//------------------------------------------------------------------------------
//  nInstanceStream (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/ninstancestream.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nInstanceStream, "nresource")

nInstanceStream::nInstanceStream()
{
}

nInstanceStream::~nInstanceStream()
{
    if (this->IsLoaded())
    {
        this->Unload();
    }
}
