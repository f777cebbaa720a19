//------------------------------------------------------------------------------
//  nDSoundServer3 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "audio3/ndsoundserver3.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nDSoundServer3, "nroot")

N_IMPLEMENT_SINGLETON(nDSoundServer3)

nDSoundServer3::nDSoundServer3()
{
    N_SINGLETON_CONSTRUCT(nDSoundServer3);
}

nDSoundServer3::~nDSoundServer3()
{
    N_SINGLETON_DESTRUCT(nDSoundServer3);
}

