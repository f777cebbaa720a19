#ifndef N_SHADOWSERVER2_H
#define N_SHADOWSERVER2_H
//------------------------------------------------------------------------------
//  nShadowServer2: the stencil shadow server at /sys/servers/shadow.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nShadowServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nShadowServer2)
public:
    nShadowServer2();

protected:
    ~nShadowServer2() override;

private:
};

#endif
