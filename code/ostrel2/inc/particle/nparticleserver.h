#ifndef N_PARTICLESERVER_H
#define N_PARTICLESERVER_H
//------------------------------------------------------------------------------
//  nParticleServer: the classic particle system's server at
//  /sys/servers/particle.
//
//  It owns a fixed pool of 10,000 particles shared by every classic
//  emitter, the emitters themselves (one per render context of a particle
//  shape node) and two tables of random numbers the emitters read by key.
//
//  The pool is allocated once and never resized, so particle addresses
//  stay valid; free particles are a stack of pointers into it. Once per
//  frame Trigger() deletes every emitter that was not triggered since the
//  previous call, or whose time ran backwards; its node makes a new one
//  when it draws again.
//
//  Random tables: 512 ints from the engine's generator, and 16,384 groups
//  of four floats, the first three of each group a unit vector (or zero),
//  the fourth a plain value in [-1, 1].
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "mathlib/vector3.h"
#include "particle/nparticle.h"
#include "util/narray.h"

class nParticleEmitter;

class nParticleServer : public nRoot
{
    N_DECLARE_SINGLETON(nParticleServer)
public:
    enum
    {
        MaxParticles = 10000,
        NumFloatRandom = 65536,
        NumIntRandom = 512,
    };

    nParticleServer();

    /// deletes the emitters that were not triggered since the last call or
    /// have finished, and clears the others' alive marks
    virtual void Trigger();

    /// a new emitter with the next key, owned by the server
    nParticleEmitter* CreateEmitter();
    /// the emitter with that key, null when none
    nParticleEmitter* FindEmitter(int key) const;
    int GetNumEmitters() const { return this->emitterPool.Size(); }

    /// a particle from the free pool, null when all are in use
    nParticle* TakeFreeParticle();
    /// back into the free pool, Unborn
    void FreeParticle(nParticle* particle);
    int GetNumFreeParticles() const { return this->freeParticlePool.Size(); }

    /// the int table at key modulo 511 (0..32767)
    int RandomIntByKey(int key) const;
    /// the float table at key modulo 65535
    float RandomFloatByKey(int key) const;

    const vector3& GetGlobalAccel() const { return this->globalAccel; }

    /// kept for scripts; nothing else reads it
    void SetEnabled(bool b) { this->enabled = b; }
    bool IsEnabled() const { return this->enabled; }

protected:
    ~nParticleServer() override;

private:
    void FillRandomTables();

    bool enabled;
    nArray<nParticleEmitter*> emitterPool;
    nArray<nParticle> particlePool;
    nArray<nParticle*> freeParticlePool;
    nArray<float> floatRandomPool;
    nArray<int> intRandomPool;
    vector3 globalAccel;
    /// the key of the next emitter
    int nextEmitterKey;
};

#endif
