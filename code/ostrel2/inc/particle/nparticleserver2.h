#ifndef N_PARTICLESERVER2_H
#define N_PARTICLESERVER2_H
//------------------------------------------------------------------------------
//  nParticleServer2: the second particle system's server at /sys/servers/particle2.
//  Placeholder until its subsystem is built: a named singleton with its
//  clock, whose per-frame trigger has no emitters.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nParticleServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nParticleServer2)
public:
    nParticleServer2();
    /// triggers every emitter with the server's time
    virtual void Trigger();
    /// seconds; the system time source sets it every frame
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

protected:
    ~nParticleServer2() override;

private:

    double time = 0.0;
};

#endif
