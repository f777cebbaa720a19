//------------------------------------------------------------------------------
//  physics/server.cc
//------------------------------------------------------------------------------
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Physics::Server, Foundation::RefCounted)

namespace Physics
{
VL_IMPLEMENT_SINGLETON(Physics::Server)

Server::Server() :
    isOpen(false),
    time(0.0),
    entityRegistry(1024, 1024)
{
    N_SINGLETON_CONSTRUCT(Physics::Server);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Physics::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    this->isOpen = true;
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    this->SetLevel(0);
    this->isOpen = false;
}

void Server::Trigger()
{
}

void Server::RenderDebug()
{
}

void Server::SetLevel(Level* level)
{
    n_assert(this->isOpen);
    // held first: setting the current level again must not free it on the way
    Ptr<Level> newLevel = level;
    if (this->curLevel.isvalid())
    {
        this->curLevel->OnDeactivate();
        this->curLevel = 0;
    }
    if (newLevel.isvalid())
    {
        this->curLevel = newLevel;
        this->curLevel->OnActivate();
    }
}

Ptr<Shape> Server::CreateMeshShape(const matrix44& m, int materialType, const nString& meshFilename)
{
    Ptr<Shape> shape = Shape::Create();
    shape->SetTransform(m);
    shape->SetMaterialType(materialType);
    shape->SetMeshFilename(meshFilename);
    return shape;
}

const ContactPoint* Server::GetClosestContactUnderMouse(const vector2& /*mousePos*/, float /*length*/,
                                                        const FilterSet& /*excludeSet*/)
{
    return 0;
}

int Server::GetEntitiesInSphere(const vector3& /*pos*/, float radius, const FilterSet& /*excludeSet*/,
                                nArray<Ptr<Entity>>& /*result*/)
{
    n_assert(radius >= 0.0f);
    return 0;
}

int Server::GetEntitiesInBox(const vector3& scale, const matrix44& /*m*/, const FilterSet& /*excludeSet*/,
                             nArray<Ptr<Entity>>& /*result*/)
{
    n_assert(scale.x >= 0 && scale.y >= 0 && scale.z >= 0);
    return 0;
}

void Server::RegisterEntity(Entity* entity)
{
    n_assert(entity);
    this->entityRegistry.Add(entity->GetUniqueId(), entity);
}

void Server::UnregisterEntity(Entity* entity)
{
    n_assert(entity);
    if (this->entityRegistry.Size() > 0)
    {
        const int index = this->entityRegistry.FindIndex(entity->GetUniqueId());
        if (-1 != index)
        {
            this->entityRegistry.RemoveByIndex(index);
        }
    }
}
}
