//------------------------------------------------------------------------------
//  vfx/effect.cc
//------------------------------------------------------------------------------
#include "vfx/effect.h"
#include "attr/attributes.h"
#include "game/entity.h"
#include "vfx/server.h"

VL_IMPLEMENT_CLASS(VFX::Effect, Foundation::RefCounted)

namespace VFX
{
Effect::Effect() :
    startDelay(0.0),
    duration(0.0),
    hotspot(0.0),
    startTime(0.0),
    activationTime(0.0),
    isWaiting(false),
    isPlaying(false),
    isFinished(false)
{
}

Effect::~Effect()
{
    // During destruction only this class's version could run, so derived classes deactivate their
    // own parts in their own destructors first.
    if (this->isWaiting || this->isPlaying)
    {
        Effect::OnDeactivate();
    }
}

void Effect::SetEntity(Game::Entity* e)
{
    n_assert(0 != e);
    this->entity = e;
}

Game::Entity* Effect::GetEntity() const
{
    return this->entity.isvalid() ? this->entity.get() : 0;
}

matrix44 Effect::GetTransform() const
{
    if (!this->entity.isvalid())
    {
        return this->transform;
    }
    // The local transform comes first, so it acts as an offset in the entity's space.
    return this->transform * this->entity->GetMatrix44(Attr::Transform);
}

double Effect::GetTime() const
{
    return Server::Instance()->GetTime();
}

void Effect::OnStart()
{
    n_assert(!this->IsWaiting() && !this->IsPlaying() && !this->IsFinished());
    // The start time is recorded even without a delay; OnFrame measures the delay from it.
    this->startTime = this->GetTime();
    if (this->startDelay > 0.0)
    {
        this->isWaiting = true;
    }
    else
    {
        this->OnActivate();
    }
}

void Effect::OnActivate()
{
    // Waiting is not asserted false, so OnFrame can activate an effect straight out of Waiting.
    n_assert(!this->IsPlaying() && !this->IsFinished());
    this->isWaiting = false;
    this->isPlaying = true;
    this->activationTime = this->GetTime();
}

void Effect::OnDeactivate()
{
    this->isWaiting = false;
    this->isPlaying = false;
    // Nothing resets isFinished, and OnStart asserts it is false, so a finished effect cannot be
    // started again.
    this->isFinished = true;
}

void Effect::OnFrame()
{
    n_assert(!this->IsFinished());
    const double now = this->GetTime();
    if (this->isWaiting)
    {
        // a clock that went back activates at once
        const double elapsed = now - this->startTime;
        // With a delay of 2 s and a hotspot of 0.5 s, activation comes once more than 1.5 s have
        // passed; a hotspot of at least the delay activates on the first frame.
        if ((elapsed < 0.0) || (elapsed > (this->startDelay - this->hotspot)))
        {
            this->OnActivate();
        }
    }
    // This also runs in the frame of activation, but then the elapsed time is 0, so an effect
    // plays for at least one frame; a duration of 0 never ends here.
    if (this->isPlaying && (this->duration != 0.0) && ((now - this->activationTime) > this->duration))
    {
        this->OnDeactivate();
    }
}
}
