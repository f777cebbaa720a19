#ifndef PROPERTIES_PHYSICSPROPERTY_H
#define PROPERTIES_PHYSICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::PhysicsProperty
//
//  Puts its entity into the simulation: one physics entity loaded from the
//  composite that Attr::Physics names, placed at Attr::Transform in the
//  current physics level while the property is enabled. After every
//  physics step in which the composite moved, the simulated transform goes
//  back to the entity as a synchronous Message::UpdateTransform, and the
//  velocity into Attr::VelocityVector. A Message::SetTransform teleports
//  the body first.
//
//  An entity without Attr::Physics simply has no physics. The physics
//  entity is made on the first enabling, kept while physics is switched
//  off and on again, and released when the property is deactivated.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "physics/entity.h"
#include "properties/abstractphysicsproperty.h"

namespace Properties
{
class PhysicsProperty : public AbstractPhysicsProperty
{
    VL_DECLARE_FACTORY(PhysicsProperty)
public:
    PhysicsProperty();
    /// the property is deactivated first
    virtual ~PhysicsProperty();

    /// SetTransform, and what the transformable property takes
    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    /// Attr::Transform identity, Attr::VelocityVector zero
    void SetupDefaultAttributes() override;
    /// disables physics, then releases the physics entity
    void OnDeactivate() override;
    /// writes the simulated transform and velocity back
    void OnMoveAfter() override;

    Physics::Entity* GetPhysicsEntity() const override;
    /// creates the physics entity when needed and attaches it to the level
    void EnablePhysics() override;
    /// removes the physics entity from the level and keeps it
    void DisablePhysics() override;

protected:
    /// a plain physics entity; subclasses may answer a derived one
    virtual Physics::Entity* CreatePhysicsEntity();

private:
    Ptr<Physics::Entity> physicsEntity;
};
}
#endif
