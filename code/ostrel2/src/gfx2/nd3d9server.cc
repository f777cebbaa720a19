//------------------------------------------------------------------------------
//  nD3D9Server (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "gfx2/nd3d9server.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nD3D9Server, "ngfxserver2")

N_IMPLEMENT_SINGLETON(nD3D9Server)

nD3D9Server::nD3D9Server()
{
    N_SINGLETON_CONSTRUCT(nD3D9Server);
}

nD3D9Server::~nD3D9Server()
{
    N_SINGLETON_DESTRUCT(nD3D9Server);
}

