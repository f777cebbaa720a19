#ifndef N_ANIMATIONSERVER_H
#define N_ANIMATIONSERVER_H
//------------------------------------------------------------------------------
//  nAnimationServer: the animation server at /sys/servers/anim.
//  Placeholder until its subsystem is built: an empty named singleton.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"

class nAnimationServer : public nRoot
{
public:
    nAnimationServer();
    static nAnimationServer* Instance();

protected:
    ~nAnimationServer() override;

private:
    static nAnimationServer* Singleton;
};

#endif
