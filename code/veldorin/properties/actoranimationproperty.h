#ifndef PROPERTIES_ACTORANIMATIONPROPERTY_H
#define PROPERTIES_ACTORANIMATIONPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::ActorAnimationProperty
//
//  Turns movement into animation: it hears the movement messages the actor
//  physics hears and asks its entity's graphics to play "Idle" when the
//  actor stops, "Walk" when it moves, or "Run" when its full speed
//  (Attr::MaxVelocity) is above 1.2. Each request starts at a random time
//  offset, so actors that start together do not move in step.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "game/property.h"
#include "util/nstring.h"

namespace Properties
{
class ActorAnimationProperty : public Game::Property
{
    VL_DECLARE_FACTORY(ActorAnimationProperty)
public:
    ActorAnimationProperty();
    virtual ~ActorAnimationProperty();

    /// MoveDirection, MoveSetVelocity and MoveStop
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// live entities only
    int GetActiveEntityPools() const override;
    /// then "Idle"
    void OnActivate() override;

private:
    /// a Message::GfxSetAnimation to the own entity, at once
    void SendAnimation(const nString& baseAnim, const nString& overlayAnim, double baseAnimTimeOffset);
};
}
#endif
