#ifndef N_PARTICLESERVER2_H
#define N_PARTICLESERVER2_H
//------------------------------------------------------------------------------
//  nParticleServer2: the second particle system's server at
//  /sys/servers/particle2.
//
//  It keeps every emitter of the second system and simulates all of them
//  once per frame with the kernel time server's time, drawn or not. The
//  shape nodes create and delete the emitters, one per render context, so
//  the list is empty again when the server goes. Emitters draw their
//  random numbers from the engine's generator, seeded here.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"

class nParticle2Emitter;

class nParticleServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nParticleServer2)
public:
    nParticleServer2();
    /// reads the time server's time and triggers every emitter with it
    virtual void Trigger();

    /// a new emitter, owned by the server
    nParticle2Emitter* CreateEmitter();
    /// deletes an emitter of the list; one not in the list is left alone
    void DeleteEmitter(nParticle2Emitter* emitter);
    int GetNumEmitters() const { return this->emitters.Size(); }
    nParticle2Emitter* GetEmitterAt(int index) const { return this->emitters[index]; }

    /// seconds; the system time source sets it every frame, Trigger()
    /// replaces it with the time server's
    void SetTime(double t) { this->time = t; }
    double GetTime() const { return this->time; }

protected:
    ~nParticleServer2() override;

private:
    nArray<nParticle2Emitter*> emitters;
    double time;
};

#endif
