#ifndef PROPERTIES_SPACESHIPPHYSICSPROPERTY_H
#define PROPERTIES_SPACESHIPPHYSICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::SpaceshipPhysicsProperty
//
//  Flies its entity through a Physics::SpaceshipEntity, steered by the
//  movement messages: a direction (in world space) at a share of the full
//  speed, a spin of the base body, a point to fly to along a navigation
//  path, an entity to follow (its path renewed at most once a second), a
//  stop and a teleport. After each physics step the simulated transform
//  and velocity go back into the entity. While physics is on, the engine
//  sound "ShipFly" plays (from where it started: it is never moved).
//
//  An entity without Attr::Physics has no ship physics: it is reported and
//  the messages only move its transform.
//------------------------------------------------------------------------------
#include "audio/entity.h"
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "ky/spaceshipentity.h"
#include "msg/updatetransform.h"
#include "properties/abstractphysicsproperty.h"
#include "properties/movegoal.h"

namespace Message
{
class MoveDirection;
class MoveRotate;
}

namespace Properties
{
class SpaceshipPhysicsProperty : public AbstractPhysicsProperty
{
    VL_DECLARE_FACTORY(SpaceshipPhysicsProperty)
public:
    SpaceshipPhysicsProperty();
    virtual ~SpaceshipPhysicsProperty();

    /// the movement messages and the transformable property's
    bool Accepts(Message::Msg* msg) override;
    /// movement only while enabled; otherwise the transformable property's
    void HandleMessage(Message::Msg* msg) override;
    /// a zero velocity, speed factor 1, full speed 2.5, neither moving nor
    /// following
    void SetupDefaultAttributes() override;
    /// the pending messages, then the path and the followed entity
    void OnMoveBefore() override;
    /// the simulated transform and velocity into the entity
    void OnMoveAfter() override;
    /// a small box on every point of the path
    void OnRenderDebug() override;

    /// the ship's physics; asking while physics is off is fatal
    Physics::Entity* GetPhysicsEntity() const override;
    /// a new ship at the entity's transform in the current physics level, at
    /// rest
    void EnablePhysics() override;
    /// stops and lets the ship go
    void DisablePhysics() override;

    /// no velocity, no path, neither moving nor following
    void Stop();
    /// a Message::MoveStop to the own entity, so every property hears it
    void SendStop();
    /// the path being flown, null when none
    Navigation::Path3D* GetGotoPath() const { return this->goal.GetPath(); }
    /// the path point being approached
    int GetPathIndex() const { return this->goal.GetPathIndex(); }
    /// the engine sound, null before physics was first enabled
    Audio::Entity* GetEngineSound() const { return this->engineSound.isvalid() ? this->engineSound.get() : 0; }

private:
    void HandleMoveDirection(Message::MoveDirection* msg);
    void HandleMoveRotate(Message::MoveRotate* msg);

    Ptr<Physics::SpaceshipEntity> physicsEntity;
    /// the transform update of the steps the ship moved in
    Ptr<Message::UpdateTransform> updateMsg;
    Ptr<Audio::Entity> engineSound;
    MoveGoal goal;
};
}
#endif
