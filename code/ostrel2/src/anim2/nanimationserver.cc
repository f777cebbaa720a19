//------------------------------------------------------------------------------
//  nAnimationServer
//------------------------------------------------------------------------------
#include "anim2/nanimationserver.h"
#include "anim2/nanimation.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"

// The animation server is an nroot subclass; the singleton macros here and in the constructor and
// destructor manage its single instance.
N_IMPLEMENT_CLASS(nAnimationServer, "nroot")
N_IMPLEMENT_SINGLETON(nAnimationServer)

nAnimationServer::nAnimationServer() : refResourceServer("/sys/servers/resource")
{
    N_SINGLETON_CONSTRUCT(nAnimationServer);
}

nAnimationServer::~nAnimationServer()
{
    // a resource server that is gone already has unloaded everything itself
    if (this->refResourceServer.isvalid())
    {
        // Only resources of the Animation type are unloaded; resources of other types stay with
        // the resource server.
        this->refResourceServer->UnloadResources(nResource::Animation);
    }
    N_SINGLETON_DESTRUCT(nAnimationServer);
}

nAnimation* nAnimationServer::NewMemoryAnimation(const nString& rsrcName)
{
    n_assert2(rsrcName.IsValid(), "animations are shared by resource name");
    // The resource is made as an nmemoryanimation of the Animation type; the static_cast below
    // relies on that class deriving from nAnimation.
    nResource* rsrc = this->refResourceServer->NewResource("nmemoryanimation", rsrcName, nResource::Animation);
    return static_cast<nAnimation*>(rsrc);
}
