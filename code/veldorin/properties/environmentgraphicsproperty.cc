//------------------------------------------------------------------------------
//  properties/environmentgraphicsproperty.cc
//------------------------------------------------------------------------------
#include "properties/environmentgraphicsproperty.h"
#include "graphics/server.h"

VL_IMPLEMENT_FACTORY(Properties::EnvironmentGraphicsProperty, Game::Property)

namespace Properties
{
EnvironmentGraphicsProperty::EnvironmentGraphicsProperty()
{
    // a level's scenery adds thousands of entities: growth by doubling keeps
    // the copying linear
    this->graphicsEntities.SetFlags(nArray<Ptr<Graphics::Entity>>::DoubleGrowth);
}

EnvironmentGraphicsProperty::~EnvironmentGraphicsProperty()
{
}

void EnvironmentGraphicsProperty::AddGraphicsEntities(const nArray<Ptr<Graphics::Entity>>& entities)
{
    this->graphicsEntities.AppendArray(entities);
}

void EnvironmentGraphicsProperty::OnActivate()
{
    Game::Property::OnActivate();
    Graphics::Level* level = Graphics::Server::Instance()->GetLevel();
    n_assert(level);
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        level->AttachEntity(this->graphicsEntities[i]);
    }
}

void EnvironmentGraphicsProperty::OnDeactivate()
{
    Graphics::Level* level = Graphics::Server::Instance()->GetLevel();
    for (int i = 0; i < this->graphicsEntities.Size(); i++)
    {
        // the level may be gone already when the world is torn down
        if (level && this->graphicsEntities[i]->IsActive())
        {
            level->RemoveEntity(this->graphicsEntities[i]);
        }
    }
    Game::Property::OnDeactivate();
}
}
