#ifndef N_SHADOWSERVER2_H
#define N_SHADOWSERVER2_H
//------------------------------------------------------------------------------
//  nShadowServer2: the stencil shadow server at /sys/servers/shadow.
//  Placeholder until its subsystem is built: a named singleton with its
//  master switch, which render path passes with a shadow condition read.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nShadowServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nShadowServer2)
public:
    nShadowServer2();

    /// master switch: no shadows are drawn while it is off
    void SetEnableShadows(bool b) { this->enableShadows = b; }
    bool GetEnableShadows() const { return this->enableShadows; }

protected:
    ~nShadowServer2() override;

private:
    bool enableShadows;
};

#endif
