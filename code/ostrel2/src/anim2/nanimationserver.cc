//------------------------------------------------------------------------------
//  nAnimationServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "anim2/nanimationserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nAnimationServer, "nroot")

N_IMPLEMENT_SINGLETON(nAnimationServer)

nAnimationServer::nAnimationServer()
{
    N_SINGLETON_CONSTRUCT(nAnimationServer);
}

nAnimationServer::~nAnimationServer()
{
    N_SINGLETON_DESTRUCT(nAnimationServer);
}

