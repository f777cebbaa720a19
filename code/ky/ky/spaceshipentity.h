#ifndef PHYSICS_SPACESHIPENTITY_H
#define PHYSICS_SPACESHIPENTITY_H
//------------------------------------------------------------------------------
//  Physics::SpaceshipEntity
//
//  The physics of every free-flying body of the game: ships and rockets.
//  Its owner sets a desired linear velocity; before every step the entity
//  adds exactly the force that brings its base body (the composite's first
//  body) to that velocity within the step. While no velocity is wanted the
//  bodies sleep, so a ship stops dead instead of coasting. Turning is the
//  owner's: it sets the base body's angular velocity itself.
//
//  A composite that could not be loaded, or one without bodies, leaves the
//  entity without a base body: it is reported once and never driven.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "mathlib/vector.h"
#include "physics/entity.h"

namespace Physics
{
class RigidBody;

class SpaceshipEntity : public Entity
{
    VL_DECLARE_FACTORY(SpaceshipEntity)
public:
    SpaceshipEntity();
    /// must be deactivated
    virtual ~SpaceshipEntity();

    /// attaches the composite, then takes its first body as the base body
    void OnActivate() override;
    /// detaches and lets the base body go
    void OnDeactivate() override;
    /// the velocity servo, or sleep while no velocity is wanted
    void OnStepBefore() override;

    /// world space, units per second; takes effect at the next step
    void SetDesiredVelocity(const vector3& v) { this->desiredVelocity = v; }
    const vector3& GetDesiredVelocity() const { return this->desiredVelocity; }
    /// the composite's first body while active, else null
    RigidBody* GetBaseBody() const { return this->baseBody.isvalid() ? this->baseBody.get() : nullptr; }

private:
    vector3 desiredVelocity;
    Ptr<RigidBody> baseBody;
};
}
#endif
