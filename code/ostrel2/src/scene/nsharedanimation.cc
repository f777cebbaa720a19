//------------------------------------------------------------------------------
//  nSharedAnimation
//------------------------------------------------------------------------------
#include "scene/nsharedanimation.h"
#include "anim2/nanimation.h"
#include "anim2/nanimationserver.h"

nSharedAnimation::nSharedAnimation() :
    refAnimServer("/sys/servers/anim")
{
}

nSharedAnimation::~nSharedAnimation()
{
    // Drops the reference taken by Load so the animation server can free the animation.
    this->Unload();
}

void nSharedAnimation::SetName(const char* n)
{
    n_assert2(n, "an animation is named by its file");
    // Renaming releases any animation loaded under the old name, so the next Load fetches the new
    // file.
    this->Unload();
    this->name = n;
}

void nSharedAnimation::Unload()
{
    if (this->refAnimation.isvalid())
    {
        this->refAnimation->Release();
        this->refAnimation.invalidate();
    }
}

bool nSharedAnimation::Load(const char* owner)
{
    // Succeeds without work when already loaded or unnamed, so repeated calls never take a second
    // reference.
    if (this->refAnimation.isvalid() || this->name.IsEmpty())
    {
        return true;
    }
    nAnimation* anim = this->refAnimServer->NewMemoryAnimation(this->name);
    n_assert2(anim, "the animation server always hands out an animation");
    // The server may hand back an animation that is already loaded; only a fresh one reads its
    // file. On failure the reference is returned and refAnimation stays invalid.
    if (!anim->IsLoaded())
    {
        anim->SetFilename(this->name);
        if (!anim->Load())
        {
            n_log_print("%s: Error loading animation '%s'\n", owner, this->name.Get());
            anim->Release();
            return false;
        }
    }
    this->refAnimation = anim;
    return true;
}
