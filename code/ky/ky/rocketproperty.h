#ifndef PROPERTIES_ROCKETPROPERTY_H
#define PROPERTIES_ROCKETPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::RocketProperty
//
//  Flies a rocket straight ahead on a Physics::SpaceshipEntity: a
//  Message::MoveDirection sets its velocity. After every physics step it
//  costs each game entity it touched 30 health and, on any contact or once
//  older than its lifetime of game time, explodes and deletes itself.
//
//  A rocket whose entity names no composite has no physics: it is reported
//  and explodes when its lifetime is over, so it never stays for good.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "ky/spaceshipentity.h"
#include "msg/updatetransform.h"
#include "properties/abstractphysicsproperty.h"

namespace Properties
{
class RocketProperty : public AbstractPhysicsProperty
{
    VL_DECLARE_FACTORY(RocketProperty)
public:
    RocketProperty();
    /// the property is deactivated first
    virtual ~RocketProperty();

    /// Message::MoveDirection and what the transformable property takes
    bool Accepts(Message::Msg* msg) override;
    /// the direction becomes the velocity while physics is on
    void HandleMessage(Message::Msg* msg) override;
    /// a zero velocity, speed factor 1, full speed 8, not moving
    void SetupDefaultAttributes() override;
    void OnMoveBefore() override;
    /// the transform back into the entity, damage, age and explosion
    void OnMoveAfter() override;

    /// null while physics is off
    Physics::Entity* GetPhysicsEntity() const override;
    /// a new rocket body at the entity's transform, at rest
    void EnablePhysics() override;
    /// stops and lets the body go
    void DisablePhysics() override;

    /// game time since physics was enabled
    double age;
    double lifeTime;
    /// health change sent to every entity touched
    float damage;

private:
    void Stop();
    /// the transform and velocity of the step into the entity
    void ReflectPhysics();
    void Explode();

    Ptr<Physics::SpaceshipEntity> physicsEntity;
    /// handed to the own entity every step it moved; made anew only when a
    /// receiver kept the last one
    Ptr<Message::UpdateTransform> updateMsg;
};
}
#endif
