#ifndef PROPERTIES_ABSTRACTPHYSICSPROPERTY_H
#define PROPERTIES_ABSTRACTPHYSICSPROPERTY_H
//------------------------------------------------------------------------------
//  Properties::AbstractPhysicsProperty
//
//  Base of every property that owns a physics entity. Physics is switched
//  on when the property is activated and off when it is deactivated;
//  subclasses create, attach and remove their physics objects in
//  EnablePhysics and DisablePhysics and call these versions last, so the
//  enabled flag is only set once the physics entity is in the level.
//
//  Other properties find an entity's physics through its first property of
//  this type (IsEnabled, GetPhysicsEntity).
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "properties/transformableproperty.h"

namespace Physics
{
class Entity;
}

namespace Properties
{
class AbstractPhysicsProperty : public TransformableProperty
{
    VL_DECLARE_FACTORY(AbstractPhysicsProperty)
public:
    AbstractPhysicsProperty();
    virtual ~AbstractPhysicsProperty();

    /// live entities only
    int GetActiveEntityPools() const override;
    /// then EnablePhysics
    void OnActivate() override;
    /// DisablePhysics when enabled, then the base
    void OnDeactivate() override;

    /// null here; subclasses answer the physics entity they own
    virtual Physics::Entity* GetPhysicsEntity() const;
    virtual void EnablePhysics();
    virtual void DisablePhysics();
    bool IsEnabled() const { return this->enabled; }

private:
    bool enabled;
};
}
#endif
