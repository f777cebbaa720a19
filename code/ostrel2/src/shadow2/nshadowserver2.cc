//------------------------------------------------------------------------------
//  nShadowServer2 (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "shadow2/nshadowserver2.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nShadowServer2, "nroot")

N_IMPLEMENT_SINGLETON(nShadowServer2)

nShadowServer2::nShadowServer2() :
    enableShadows(true)
{
    N_SINGLETON_CONSTRUCT(nShadowServer2);
}

nShadowServer2::~nShadowServer2()
{
    N_SINGLETON_DESTRUCT(nShadowServer2);
}

