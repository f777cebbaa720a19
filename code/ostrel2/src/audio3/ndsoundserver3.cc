//------------------------------------------------------------------------------
//  nDSoundServer3 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "audio3/ndsoundserver3.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDSoundServer3, "nroot")

nDSoundServer3* nDSoundServer3::Singleton = nullptr;

nDSoundServer3::nDSoundServer3()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nDSoundServer3::~nDSoundServer3()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nDSoundServer3* nDSoundServer3::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
