//------------------------------------------------------------------------------
//  PhysicsClasses
//------------------------------------------------------------------------------
#include "physics/physicsclasses.h"
#include "foundation/factory.h"
#include "physics/server.h"

void PhysicsClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("physics"))
    {
        return;
    }
    Physics::Server::RegisterWithFactory(factory);
}
