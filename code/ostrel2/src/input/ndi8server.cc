//------------------------------------------------------------------------------
//  nDI8Server (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "input/ndi8server.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDI8Server, "nroot")

nDI8Server* nDI8Server::Singleton = nullptr;

nDI8Server::nDI8Server()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nDI8Server::~nDI8Server()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nDI8Server* nDI8Server::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

bool nDI8Server::GetButton(const char* stateName) const
{
    n_assert(stateName);
    return false;
}
