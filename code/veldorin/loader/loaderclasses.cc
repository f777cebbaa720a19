//------------------------------------------------------------------------------
//  LoaderClasses
//------------------------------------------------------------------------------
#include "loader/loaderclasses.h"
#include "foundation/factory.h"
#include "loader/characterprofile.h"
#include "loader/entityloader.h"
#include "loader/environmentloader.h"
#include "loader/levelloader.h"
#include "loader/navmaploader.h"
#include "loader/server.h"
#include "loader/userprofile.h"

void LoaderClasses(Foundation::Factory* factory)
{
    // A false result from AddModule ends the call before any class is registered, which keeps the
    // registration to one run per process.
    if (!factory->AddModule("loader"))
    {
        return;
    }
    // Seven classes are registered here. A loader class missing from this list cannot be created
    // through the factory.
    Loader::CharacterProfile::RegisterWithFactory(factory);
    Loader::EntityLoader::RegisterWithFactory(factory);
    Loader::EnvironmentLoader::RegisterWithFactory(factory);
    Loader::LevelLoader::RegisterWithFactory(factory);
    Loader::NavMapLoader::RegisterWithFactory(factory);
    Loader::Server::RegisterWithFactory(factory);
    Loader::UserProfile::RegisterWithFactory(factory);
}
