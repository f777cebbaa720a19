#ifndef N_PARTICLESERVER_H
#define N_PARTICLESERVER_H
//------------------------------------------------------------------------------
//  nParticleServer: the first particle system's server at /sys/servers/particle.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nParticleServer : public nRoot
{
public:
    nParticleServer();
    static nParticleServer* Instance();

protected:
    ~nParticleServer() override;

private:
    static nParticleServer* Singleton;
};

#endif
