//------------------------------------------------------------------------------
//  physics/contactpoint.cc
//------------------------------------------------------------------------------
#include "physics/contactpoint.h"

#include "physics/server.h"

namespace Physics
{
Entity* ContactPoint::GetEntity() const
{
    return Server::Instance()->FindEntityByUniqueId(this->entityId);
}
}
