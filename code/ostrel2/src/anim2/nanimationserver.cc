//------------------------------------------------------------------------------
//  nAnimationServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "anim2/nanimationserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nAnimationServer, "nroot")

nAnimationServer* nAnimationServer::Singleton = nullptr;

nAnimationServer::nAnimationServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nAnimationServer::~nAnimationServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nAnimationServer* nAnimationServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
