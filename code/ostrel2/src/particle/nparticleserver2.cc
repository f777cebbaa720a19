//------------------------------------------------------------------------------
//  nParticleServer2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "particle/nparticleserver2.h"
#include "kernel/nkernelserver.h"
#include "util/ncalllog.h"

N_IMPLEMENT_CLASS(nParticleServer2, "nroot")

nParticleServer2* nParticleServer2::Singleton = nullptr;

nParticleServer2::nParticleServer2()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nParticleServer2::~nParticleServer2()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nParticleServer2* nParticleServer2::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

void nParticleServer2::Trigger()
{
    nCallLog::Record("nParticleServer2::Trigger");
}
