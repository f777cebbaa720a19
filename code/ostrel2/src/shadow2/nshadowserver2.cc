//------------------------------------------------------------------------------
//  nShadowServer2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "shadow2/nshadowserver2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nShadowServer2, "nroot")

nShadowServer2* nShadowServer2::Singleton = nullptr;

nShadowServer2::nShadowServer2()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nShadowServer2::~nShadowServer2()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nShadowServer2* nShadowServer2::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
