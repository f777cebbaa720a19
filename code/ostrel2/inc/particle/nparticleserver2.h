#ifndef N_PARTICLESERVER2_H
#define N_PARTICLESERVER2_H
//------------------------------------------------------------------------------
//  nParticleServer2: the second particle system's server at /sys/servers/particle2.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nParticleServer2 : public nRoot
{
public:
    nParticleServer2();
    static nParticleServer2* Instance();

protected:
    ~nParticleServer2() override;

private:
    static nParticleServer2* Singleton;
};

#endif
