//------------------------------------------------------------------------------
//  nParticleServer2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "particle/nparticleserver2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nParticleServer2, "nroot")

N_IMPLEMENT_SINGLETON(nParticleServer2)

nParticleServer2::nParticleServer2()
{
    N_SINGLETON_CONSTRUCT(nParticleServer2);
}

nParticleServer2::~nParticleServer2()
{
    N_SINGLETON_DESTRUCT(nParticleServer2);
}


void nParticleServer2::Trigger()
{
}
