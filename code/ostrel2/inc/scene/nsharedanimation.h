#ifndef N_SHAREDANIMATION_H
#define N_SHAREDANIMATION_H
//------------------------------------------------------------------------------
//  nSharedAnimation: the animation resource an animator samples, named by
//  its file and shared with every other user of the name through the
//  animation server. It holds one reference count of the animation while it
//  has one.
//------------------------------------------------------------------------------
#include "kernel/nautoref.h"
#include "kernel/nref.h"
#include "util/nstring.h"

class nAnimation;
class nAnimationServer;

class nSharedAnimation
{
public:
    nSharedAnimation();
    ~nSharedAnimation();
    nSharedAnimation(const nSharedAnimation&) = delete;
    nSharedAnimation& operator=(const nSharedAnimation&) = delete;

    /// drops the current animation; Load() takes the one of the new name
    void SetName(const char* name);
    const nString& GetName() const { return this->name; }
    /// True with an animation at hand or no name. Otherwise gets the
    /// animation by name and loads it when it is not loaded yet; a failed
    /// load prints "<owner>: Error loading animation '<name>'" and is false.
    bool Load(const char* owner);
    /// gives the reference count back
    void Unload();
    /// null until Load() got it
    nAnimation* Get() const { return this->refAnimation.get_unsafe(); }

private:
    nString name;
    nRef<nAnimation> refAnimation;
    nAutoRef<nAnimationServer> refAnimServer;
};

#endif
