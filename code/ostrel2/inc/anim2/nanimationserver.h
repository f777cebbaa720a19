#ifndef N_ANIMATIONSERVER_H
#define N_ANIMATIONSERVER_H
//------------------------------------------------------------------------------
//  nAnimationServer: the animation server at /sys/servers/anim.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

class nAnimationServer : public nRoot
{
    N_DECLARE_SINGLETON(nAnimationServer)
public:
    nAnimationServer();

protected:
    ~nAnimationServer() override;

private:
};

#endif
