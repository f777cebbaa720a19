//------------------------------------------------------------------------------
//  graphics/entity.cc
//------------------------------------------------------------------------------
#include "graphics/entity.h"
#include "graphics/server.h"

VL_IMPLEMENT_FACTORY(Graphics::Entity, Foundation::RefCounted)

namespace Graphics
{
Entity::Entity() :
    active(false),
    ownerEntityId(0),
    activationTime(0.0)
{
}

Entity::~Entity()
{
}

void Entity::OnActivate()
{
    n_assert(!this->active);
    this->active = true;
    this->activationTime = Server::Instance()->GetTime();
}

void Entity::OnDeactivate()
{
    n_assert(this->active);
    for (int i = 0; i < NumLinkTypes; i++)
    {
        this->links[i].Clear();
    }
    this->active = false;
}

void Entity::OnRenderBefore()
{
}

void Entity::Render()
{
}

double Entity::GetEntityTime() const
{
    return Server::Instance()->GetTime() - this->activationTime;
}

void Entity::CheckLinkType(LinkType type)
{
    if (type < 0 || type >= NumLinkTypes)
    {
        n_fatal_error("Graphics::Entity: invalid link type %d!\n", int(type));
    }
}

void Entity::AddLink(LinkType type, Entity* entity)
{
    CheckLinkType(type);
    n_assert(entity);
    this->links[type].Append(entity);
}

void Entity::ClearLinks(LinkType type)
{
    CheckLinkType(type);
    this->links[type].Clear();
}

int Entity::GetNumLinks(LinkType type) const
{
    CheckLinkType(type);
    return this->links[type].Size();
}

Entity* Entity::GetLinkAt(LinkType type, int index) const
{
    CheckLinkType(type);
    return this->links[type][index];
}
}
