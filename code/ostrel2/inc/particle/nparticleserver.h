#ifndef N_PARTICLESERVER_H
#define N_PARTICLESERVER_H
//------------------------------------------------------------------------------
//  nParticleServer: the first particle system's server at /sys/servers/particle.
//  Placeholder until its subsystem is built: a named singleton whose
//  per-frame trigger has no emitters to drop.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nParticleServer : public nRoot
{
    N_DECLARE_SINGLETON(nParticleServer)
public:
    nParticleServer();
    /// drops emitters that were not used this frame
    virtual void Trigger();

protected:
    ~nParticleServer() override;

private:
};

#endif
