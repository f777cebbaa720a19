#ifndef VFX_EFFECT_H
#define VFX_EFFECT_H
//------------------------------------------------------------------------------
//  VFX::Effect
//
//  What every visual effect shares: a transform (relative to the game
//  entity it follows, when it has one), a start delay, a hotspot that brings
//  the activation forward within the delay, a duration (0: until removed)
//  and the states Waiting, Playing and Finished, timed on the VFX server's
//  clock. The server starts an effect when it is attached, advances it every
//  frame and drops it once finished.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "mathlib/matrix.h"
#include "util/nstring.h"

namespace Game
{
class Entity;
}

namespace VFX
{
class Effect : public Foundation::RefCounted
{
    VL_DECLARE_CLASS(Effect)
public:
    Effect();
    /// deactivates a waiting or playing effect
    virtual ~Effect();

    /// the server's AttachEffect starts it: Waiting, or Playing at once
    virtual void OnStart();
    virtual void OnActivate();
    /// Finished, for good
    virtual void OnDeactivate();
    /// the server's frame: activates after the delay, ends after the duration
    virtual void OnFrame();

    /// the template's name for effects of the effect table
    void SetName(const nString& n) { this->name = n; }
    const nString& GetName() const { return this->name; }
    /// the effect follows the entity; null is fatal
    void SetEntity(Game::Entity* e);
    Game::Entity* GetEntity() const;
    /// relative to the entity's when it has one
    void SetTransform(const matrix44& m) { this->transform = m; }
    /// the own transform, times the entity's when it has one
    matrix44 GetTransform() const;
    const matrix44& GetLocalTransform() const { return this->transform; }
    /// seconds
    void SetStartDelay(double t) { this->startDelay = t; }
    double GetStartDelay() const { return this->startDelay; }
    /// seconds; 0 plays until removed
    void SetDuration(double t) { this->duration = t; }
    double GetDuration() const { return this->duration; }
    /// seconds the activation comes before the end of the start delay
    void SetHotspot(double t) { this->hotspot = t; }
    double GetHotspot() const { return this->hotspot; }
    double GetStartTime() const { return this->startTime; }
    double GetActivationTime() const { return this->activationTime; }

    /// the VFX server's time
    double GetTime() const;
    bool IsWaiting() const { return this->isWaiting; }
    bool IsPlaying() const { return this->isPlaying; }
    bool IsFinished() const { return this->isFinished; }

private:
    nString name;
    Ptr<Game::Entity> entity;
    matrix44 transform;
    double startDelay;
    double duration;
    double hotspot;
    double startTime;
    double activationTime;
    bool isWaiting;
    bool isPlaying;
    bool isFinished;
};
}
#endif
