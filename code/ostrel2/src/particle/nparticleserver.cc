//------------------------------------------------------------------------------
//  nParticleServer
//------------------------------------------------------------------------------
#include "particle/nparticleserver.h"
#include "kernel/nkernelserver.h"
#include "mathlib/nmath.h"
#include "particle/nparticleemitter.h"

#include <ctime>

// Hands out particles from a fixed pool and owns the emitters that use them, along with tables of
// precomputed random numbers read by key. The constructor puts every slot of particlePool on
// freeParticlePool, so TakeFreeParticle and FreeParticle only move pointers between that stack and
// the callers. Trigger must run once per frame: an emitter survives only if it was marked alive
// again since the previous call. Emitters get integer keys in creation order, and the random
// tables are filled once with a clock-based seed.
N_IMPLEMENT_CLASS_CMDS(nParticleServer, "nroot")

N_IMPLEMENT_SINGLETON(nParticleServer)

nParticleServer::nParticleServer() :
    enabled(true),
    emitterPool(0, 10),
    particlePool(MaxParticles, 0, nParticle()),
    freeParticlePool(MaxParticles, MaxParticles),
    floatRandomPool(NumFloatRandom, 0),
    intRandomPool(NumIntRandom, 0),
    globalAccel(0.0f, -1.0f, 0.0f),
    nextEmitterKey(0)
{
    N_SINGLETON_CONSTRUCT(nParticleServer);
    // freeParticlePool stores addresses of particlePool elements, so those pointers hold only
    // while particlePool keeps the size it gets in the initializer list.
    for (int i = 0; i < MaxParticles; i++)
    {
        this->freeParticlePool.Append(&this->particlePool[i]);
    }
    this->FillRandomTables();
}

nParticleServer::~nParticleServer()
{
    // the emitters give their particles back to this server
    for (int i = 0; i < this->emitterPool.Size(); i++)
    {
        delete this->emitterPool[i];
    }
    this->emitterPool.Clear();
    N_SINGLETON_DESTRUCT(nParticleServer);
}

void nParticleServer::FillRandomTables()
{
    // Seeding from the clock gives each run different tables, which then stay fixed.
    n_srand(uint(time(nullptr)));
    for (int i = 0; i < NumIntRandom; i++)
    {
        this->intRandomPool.Append(n_rand());
    }
    // Maps n_rand() from 0..N_RAND_MAX onto -1..1: 0 gives -1, N_RAND_MAX gives 1, half of it
    // gives 0.
    const float scale = 2.0f / float(N_RAND_MAX);
    // Each iteration writes four floats, a unit direction followed by one plain value in -1..1.
    for (int i = 0; i < NumFloatRandom / 4; i++)
    {
        vector3 v;
        v.x = float(n_rand()) * scale - 1.0f;
        v.y = float(n_rand()) * scale - 1.0f;
        v.z = float(n_rand()) * scale - 1.0f;
        const float len = v.Len();
        // A zero vector would divide by zero, so it is stored unnormalized.
        if (len > 0.0f)
        {
            v /= len;
        }
        this->floatRandomPool.Append(v.x);
        this->floatRandomPool.Append(v.y);
        this->floatRandomPool.Append(v.z);
        this->floatRandomPool.Append(float(n_rand()) * scale - 1.0f);
    }
}

void nParticleServer::Trigger()
{
    int i = 0;
    // The index moves on only when nothing was erased, because Erase shifts the next emitter into
    // slot i.
    while (i < this->emitterPool.Size())
    {
        nParticleEmitter* emitter = this->emitterPool[i];
        if (!emitter->IsAlive() || emitter->IsFinished())
        {
            delete emitter;
            this->emitterPool.Erase(i);
        }
        else
        {
            // With the flag cleared, the emitter is deleted at the next Trigger unless something
            // marks it alive again first.
            emitter->ClearAlive();
            i++;
        }
    }
}

nParticleEmitter* nParticleServer::CreateEmitter()
{
    nParticleEmitter* emitter = new nParticleEmitter(this->nextEmitterKey);
    // keys stay non-negative: the shape nodes keep them in int variables
    this->nextEmitterKey = (this->nextEmitterKey < 0x7fffffff) ? this->nextEmitterKey + 1 : 0;
    this->emitterPool.Append(emitter);
    return emitter;
}

nParticleEmitter* nParticleServer::FindEmitter(int key) const
{
    // Linear search in creation order; the first emitter with the key wins, and nullptr means none
    // has it.
    for (int i = 0; i < this->emitterPool.Size(); i++)
    {
        if (this->emitterPool[i]->GetKey() == key)
        {
            return this->emitterPool[i];
        }
    }
    return nullptr;
}

nParticle* nParticleServer::TakeFreeParticle()
{
    const int num = this->freeParticlePool.Size();
    if (0 == num)
    {
        return nullptr;
    }
    // Taking from the end shifts nothing, so the most recently freed particle is handed out first;
    // nullptr means every particle is in use.
    nParticle* particle = this->freeParticlePool[num - 1];
    this->freeParticlePool.Erase(num - 1);
    return particle;
}

void nParticleServer::FreeParticle(nParticle* particle)
{
    n_assert2(particle, "a particle of the pool");
    particle->state = nParticle::Unborn;
    this->freeParticlePool.Append(particle);
}

int nParticleServer::RandomIntByKey(int key) const
{
    n_assert(key >= 0);
    // 511, not 512: the last entry is never read
    return this->intRandomPool[key % (NumIntRandom - 1)];
}

float nParticleServer::RandomFloatByKey(int key) const
{
    n_assert(key >= 0);
    // Same wrap as RandomIntByKey: a key equal to NumFloatRandom - 1 reads entry 0.
    return this->floatRandomPool[key % (NumFloatRandom - 1)];
}
