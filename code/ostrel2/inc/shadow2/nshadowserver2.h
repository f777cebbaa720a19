#ifndef N_SHADOWSERVER2_H
#define N_SHADOWSERVER2_H
//------------------------------------------------------------------------------
//  nShadowServer2: the stencil shadow server at /sys/servers/shadow.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nShadowServer2 : public nRoot
{
public:
    nShadowServer2();
    static nShadowServer2* Instance();

protected:
    ~nShadowServer2() override;

private:
    static nShadowServer2* Singleton;
};

#endif
