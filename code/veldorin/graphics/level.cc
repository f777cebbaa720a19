//------------------------------------------------------------------------------
//  graphics/level.cc
//------------------------------------------------------------------------------
#include "graphics/level.h"

VL_IMPLEMENT_FACTORY(Graphics::Level, Foundation::RefCounted)

namespace Graphics
{
Level::Level()
{
}

Level::~Level()
{
    while (this->entities.Size() > 0)
    {
        this->RemoveEntity(this->entities.Back());
    }
}

void Level::AttachEntity(Entity* entity)
{
    n_assert(entity);
    this->entities.Append(entity);
    entity->OnActivate();
}

void Level::RemoveEntity(Entity* entity)
{
    n_assert(entity);
    const int index = this->entities.FindIndex(entity);
    n_assert(-1 != index);
    // the array's reference keeps the entity alive through its deactivation
    entity->OnDeactivate();
    this->entities.Erase(index);
}
}
