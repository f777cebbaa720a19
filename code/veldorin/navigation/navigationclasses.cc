//------------------------------------------------------------------------------
//  NavigationClasses
//------------------------------------------------------------------------------
#include "navigation/navigationclasses.h"
#include "foundation/factory.h"
#include "navigation/map.h"
#include "navigation/server.h"

void NavigationClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("navigation"))
    {
        return;
    }
    Navigation::Map::RegisterWithFactory(factory);
    Navigation::Server::RegisterWithFactory(factory);
}
