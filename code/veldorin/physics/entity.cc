//------------------------------------------------------------------------------
//  physics/entity.cc
//------------------------------------------------------------------------------
#include "physics/entity.h"

#include "physics/server.h"

VL_IMPLEMENT_CLASS(Physics::Entity, Foundation::RefCounted)

namespace Physics
{
int Entity::uniqueIdCounter = 0;

Entity::Entity() :
    uniqueId(++uniqueIdCounter),
    userData(0)
{
    Server::Instance()->RegisterEntity(this);
}

Entity::~Entity()
{
    // the server may already be gone at shut-down
    if (Server::HasInstance())
    {
        Server::Instance()->UnregisterEntity(this);
    }
}
}
