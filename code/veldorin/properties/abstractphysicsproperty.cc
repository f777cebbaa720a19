//------------------------------------------------------------------------------
//  properties/abstractphysicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/abstractphysicsproperty.h"

#include "game/entity.h"

VL_IMPLEMENT_FACTORY(Properties::AbstractPhysicsProperty, Properties::TransformableProperty)

namespace Properties
{
AbstractPhysicsProperty::AbstractPhysicsProperty() :
    enabled(false)
{
}

AbstractPhysicsProperty::~AbstractPhysicsProperty()
{
    // Only the flag is cleared here and DisablePhysics is not called, so a subclass's physics
    // objects must already be gone through OnDeactivate.
    this->enabled = false;
}

int AbstractPhysicsProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void AbstractPhysicsProperty::OnActivate()
{
    TransformableProperty::OnActivate();
    // The base activation runs first, and deactivation undoes the two steps in the reverse order.
    this->EnablePhysics();
}

void AbstractPhysicsProperty::OnDeactivate()
{
    // The check is needed because DisablePhysics asserts that physics is enabled, and a property
    // whose physics was already switched off still deactivates.
    if (this->IsEnabled())
    {
        this->DisablePhysics();
    }
    TransformableProperty::OnDeactivate();
}

Physics::Entity* AbstractPhysicsProperty::GetPhysicsEntity() const
{
    // Callers must expect null here, and also from subclasses while their physics is disabled.
    return 0;
}

void AbstractPhysicsProperty::EnablePhysics()
{
    // Enabling twice is an assertion failure; subclass overrides assert the same before they
    // create anything.
    n_assert(!this->IsEnabled());
    this->enabled = true;
}

void AbstractPhysicsProperty::DisablePhysics()
{
    n_assert(this->IsEnabled());
    this->enabled = false;
}
}
