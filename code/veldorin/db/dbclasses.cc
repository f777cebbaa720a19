//------------------------------------------------------------------------------
//  DbClasses
//------------------------------------------------------------------------------
#include "db/dbclasses.h"
#include "foundation/factory.h"
#include "db/entity.h"
#include "db/query.h"
#include "db/server.h"

void DbClasses(Foundation::Factory* factory)
{
    // When AddModule returns false the function returns before any class is registered.
    if (!factory->AddModule("db"))
    {
        return;
    }
    // Entity, then Query, then Server are registered.
    Db::Entity::RegisterWithFactory(factory);
    Db::Query::RegisterWithFactory(factory);
    Db::Server::RegisterWithFactory(factory);
}
