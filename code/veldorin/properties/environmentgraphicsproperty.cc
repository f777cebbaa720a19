//------------------------------------------------------------------------------
//  properties/environmentgraphicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/environmentgraphicsproperty.h"

#include "game/entity.h"
#include "graphics/server.h"

// Holds the scenery's graphics entities by reference, attaches them to the current graphics level
// on activation in array order, and removes them on deactivation. AddGraphicsEntities appends a
// batch, so several loader calls accumulate. OnDeactivate empties the array, so the property must
// be refilled before it shows scenery again, and the destructor asserts the array is empty.
VL_IMPLEMENT_FACTORY(Properties::EnvironmentGraphicsProperty, Game::Property)

namespace Properties
{
EnvironmentGraphicsProperty::EnvironmentGraphicsProperty() :
    graphicsEntities(0, 16)
{
    // a level's scenery adds thousands of entities: growth by doubling keeps
    // the copying linear
    this->graphicsEntities.SetFlags(nArray<Ptr<Graphics::Entity>>::DoubleGrowth);
}

EnvironmentGraphicsProperty::~EnvironmentGraphicsProperty()
{
    n_assert(this->graphicsEntities.Size() == 0);
}

int EnvironmentGraphicsProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void EnvironmentGraphicsProperty::AddGraphicsEntities(const nArray<Ptr<Graphics::Entity>>& entities)
{
    this->graphicsEntities.AppendArray(entities);
}

void EnvironmentGraphicsProperty::OnActivate()
{
    Game::Property::OnActivate();
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    // The graphics level must already exist when the entity activates.
    n_assert(graphicsLevel);
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        graphicsLevel->AttachEntity(this->graphicsEntities[i]);
    }
}

void EnvironmentGraphicsProperty::OnDeactivate()
{
    Graphics::Level* graphicsLevel = Graphics::Server::Instance()->GetLevel();
    n_assert(graphicsLevel);
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        // an entity that never made it into a cell has nothing to leave
        if (this->graphicsEntities[i]->GetCell())
        {
            graphicsLevel->RemoveEntity(this->graphicsEntities[i]);
        }
    }
    // Clearing releases every reference, including those of entities that never entered a cell.
    this->graphicsEntities.Clear();
    Game::Property::OnDeactivate();
}
}
