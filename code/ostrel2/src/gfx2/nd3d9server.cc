//------------------------------------------------------------------------------
//  nD3D9Server (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nD3D9Server, "ngfxserver2")

nD3D9Server* nD3D9Server::Singleton = nullptr;

nD3D9Server::nD3D9Server()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nD3D9Server::~nD3D9Server()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nD3D9Server* nD3D9Server::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
