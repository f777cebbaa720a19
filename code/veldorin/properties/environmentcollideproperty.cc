//------------------------------------------------------------------------------
//  properties/environmentcollideproperty.cc
//------------------------------------------------------------------------------
#include "properties/environmentcollideproperty.h"

#include "game/entity.h"
#include "physics/level.h"
#include "physics/server.h"

// Holds the scenery's static collide shapes by reference and moves them in and out of the current
// physics level as the property activates and deactivates. AddShape fills the array before
// activation. OnActivate attaches every shape, and OnDeactivate removes every one and empties the
// array, which the destructor asserts.
VL_IMPLEMENT_FACTORY(Properties::EnvironmentCollideProperty, Game::Property)

namespace Properties
{
EnvironmentCollideProperty::EnvironmentCollideProperty() :
    collideShapes(0, 16)
{
    // as many shapes as the level has scenery with a collide mesh
    this->collideShapes.SetFlags(nArray<Ptr<Physics::Shape>>::DoubleGrowth);
}

EnvironmentCollideProperty::~EnvironmentCollideProperty()
{
    n_assert(this->collideShapes.Size() == 0);
}

int EnvironmentCollideProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void EnvironmentCollideProperty::AddShape(Physics::Shape* shape)
{
    n_assert(shape);
    this->collideShapes.Append(shape);
}

void EnvironmentCollideProperty::OnActivate()
{
    Game::Property::OnActivate();
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    // The physics level must already exist when the entity activates.
    n_assert(physicsLevel);
    for (int i = 0; i < this->collideShapes.Size(); i++)
    {
        physicsLevel->AttachShape(this->collideShapes[i]);
    }
}

void EnvironmentCollideProperty::OnDeactivate()
{
    Physics::Level* physicsLevel = Physics::Server::Instance()->GetLevel();
    n_assert(physicsLevel);
    for (int i = 0; i < this->collideShapes.Size(); i++)
    {
        physicsLevel->RemoveShape(this->collideShapes[i]);
    }
    // Clearing drops the references, so a later activation attaches nothing until shapes are added
    // again, and the destructor's assertion holds.
    this->collideShapes.Clear();
    Game::Property::OnDeactivate();
}
}
