//------------------------------------------------------------------------------
//  nParticleServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "particle/nparticleserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nParticleServer, "nroot")

N_IMPLEMENT_SINGLETON(nParticleServer)

nParticleServer::nParticleServer()
{
    N_SINGLETON_CONSTRUCT(nParticleServer);
}

nParticleServer::~nParticleServer()
{
    N_SINGLETON_DESTRUCT(nParticleServer);
}


void nParticleServer::Trigger()
{
}
