//------------------------------------------------------------------------------
//  nDShowServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "video/ndshowserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDShowServer, "nroot")

N_IMPLEMENT_SINGLETON(nDShowServer)

nDShowServer::nDShowServer()
{
    N_SINGLETON_CONSTRUCT(nDShowServer);
}

nDShowServer::~nDShowServer()
{
    N_SINGLETON_DESTRUCT(nDShowServer);
}


void nDShowServer::Trigger()
{
}
