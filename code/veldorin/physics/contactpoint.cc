//------------------------------------------------------------------------------
//  physics/contactpoint.cc
//------------------------------------------------------------------------------
#include "physics/contactpoint.h"

#include "physics/composite.h"
#include "physics/entity.h"
#include "physics/server.h"

namespace Physics
{
// Resolves the id through the server's registry on every call instead of holding a pointer, so a
// record read after its entity was unregistered answers null.
Entity* ContactPoint::GetEntity() const
{
    return Server::Instance()->FindEntityByUniqueId(this->entityId);
}

RigidBody* ContactPoint::GetRigidBody() const
{
    Entity* entity = this->GetEntity();
    // an entity without a composite has no bodies to find
    if ((nullptr == entity) || !entity->GetComposite().isvalid())
    {
        return nullptr;
    }
    // The body id is looked up only among the bodies of this entity's composite.
    return entity->GetComposite()->GetBodyByUniqueId(this->rigidBodyId);
}
}
