//------------------------------------------------------------------------------
//  KyClasses
//------------------------------------------------------------------------------
#include "ky/kyclasses.h"
#include "foundation/factory.h"
#include "ky/spaceshipentity.h"

void KyClasses(Foundation::Factory* factory)
{
    // the game's properties and managers join here as they are written
    if (!factory->AddModule("ky"))
    {
        return;
    }
    Physics::SpaceshipEntity::RegisterWithFactory(factory);
}
