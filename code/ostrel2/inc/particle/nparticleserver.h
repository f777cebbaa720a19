#ifndef N_PARTICLESERVER_H
#define N_PARTICLESERVER_H
//------------------------------------------------------------------------------
//  nParticleServer: the first particle system's server at /sys/servers/particle.
//  Placeholder until its subsystem is built: a named singleton whose
//  per-frame trigger has no emitters to drop.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nParticleServer : public nRoot
{
public:
    nParticleServer();
    static nParticleServer* Instance();
    /// drops emitters that were not used this frame
    void Trigger();

protected:
    ~nParticleServer() override;

private:
    static nParticleServer* Singleton;
};

#endif
