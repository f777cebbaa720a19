//------------------------------------------------------------------------------
//  nParticleServer2
//------------------------------------------------------------------------------
#include "particle/nparticleserver2.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "mathlib/nmath.h"
#include "particle/nparticle2emitter.h"

#include <ctime>

// Keeps a list of particle emitters and drives them from the time server's clock. Emitters come
// from CreateEmitter and must be removed with DeleteEmitter before the server is destroyed;
// Trigger passes the current time to each one every frame.
N_IMPLEMENT_CLASS(nParticleServer2, "nroot")

N_IMPLEMENT_SINGLETON(nParticleServer2)

nParticleServer2::nParticleServer2() :
    emitters(0, 16),
    time(0.0)
{
    N_SINGLETON_CONSTRUCT(nParticleServer2);
    // The global scope operator reaches the C library time(), which the member named time hides
    // here.
    n_srand(uint(::time(nullptr)));
}

nParticleServer2::~nParticleServer2()
{
    // the nodes delete their emitters when their render contexts go
    n_assert(0 == emitters.Size());
    N_SINGLETON_DESTRUCT(nParticleServer2);
}

nParticle2Emitter* nParticleServer2::CreateEmitter()
{
    nParticle2Emitter* emitter = new nParticle2Emitter;
    this->emitters.Append(emitter);
    return emitter;
}

void nParticleServer2::DeleteEmitter(nParticle2Emitter* emitter)
{
    n_assert(0 != emitter);
    // An emitter not in the list is left untouched and is not deleted.
    const int index = this->emitters.FindIndex(emitter);
    if (-1 != index)
    {
        delete emitter;
        this->emitters.Erase(index);
    }
}

void nParticleServer2::Trigger()
{
    // The time is kept as a double and narrowed to float only for the emitters.
    this->time = nTimeServer::Instance()->GetTime();
    const float curTime = float(this->time);
    for (int i = 0; i < this->emitters.Size(); i++)
    {
        this->emitters[i]->Trigger(curTime);
    }
}
