//------------------------------------------------------------------------------
//  nDI8Server (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "input/ndi8server.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDI8Server, "nroot")

N_IMPLEMENT_SINGLETON(nDI8Server)

nDI8Server::nDI8Server()
{
    N_SINGLETON_CONSTRUCT(nDI8Server);
}

nDI8Server::~nDI8Server()
{
    N_SINGLETON_DESTRUCT(nDI8Server);
}


bool nDI8Server::GetButton(const char* stateName) const
{
    n_assert(stateName);
    return false;
}
