//------------------------------------------------------------------------------
//  nParticleServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "particle/nparticleserver.h"
#include "kernel/nkernelserver.h"
#include "util/ncalllog.h"

N_IMPLEMENT_CLASS(nParticleServer, "nroot")

nParticleServer* nParticleServer::Singleton = nullptr;

nParticleServer::nParticleServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nParticleServer::~nParticleServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nParticleServer* nParticleServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

void nParticleServer::Trigger()
{
    nCallLog::Record("nParticleServer::Trigger");
}
