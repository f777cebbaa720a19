//------------------------------------------------------------------------------
//  NavigationClasses
//------------------------------------------------------------------------------
#include "navigation/navigationclasses.h"
#include "foundation/factory.h"
#include "navigation/map.h"
#include "navigation/path3d.h"
#include "navigation/pathfinder.h"
#include "navigation/server.h"
#include "navigation/waypointlist.h"

// Adds the navigation module to the factory, then registers each of its five creatable classes.
void NavigationClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("navigation"))
    {
        // When AddModule answers false, none of the five classes is registered by this call.
        return;
    }
    Navigation::Map::RegisterWithFactory(factory);
    Navigation::Path3D::RegisterWithFactory(factory);
    Navigation::PathFinder::RegisterWithFactory(factory);
    Navigation::Server::RegisterWithFactory(factory);
    Navigation::WayPointList::RegisterWithFactory(factory);
}
