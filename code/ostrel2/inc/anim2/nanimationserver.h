#ifndef N_ANIMATIONSERVER_H
#define N_ANIMATIONSERVER_H
//------------------------------------------------------------------------------
//  nAnimationServer: the animation server at /sys/servers/anim. Animators
//  get their shared animation resources by name through it; the resource
//  server keeps them in its animation pool. When the server goes it unloads
//  every animation.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

class nAnimation;
class nResourceServer;

class nAnimationServer : public nRoot
{
    N_DECLARE_SINGLETON(nAnimationServer)

public:
    nAnimationServer();

    /// The memory animation of that resource name, shared with every other
    /// request for the name; new ones are Unloaded. The caller sets the file
    /// name and loads it when needed, and releases it when done.
    virtual nAnimation* NewMemoryAnimation(const nString& rsrcName);

protected:
    ~nAnimationServer() override;

private:
    nAutoRef<nResourceServer> refResourceServer;
};

#endif
