//------------------------------------------------------------------------------
//  GameClasses
//------------------------------------------------------------------------------
#include "game/gameclasses.h"
#include "foundation/factory.h"
#include "game/entity.h"
#include "game/server.h"

// The header promises registration once per process; this check on AddModule's result is the only
// guard here, so both classes are skipped whenever the factory declines the "game" module.
void GameClasses(Foundation::Factory* factory)
{
    if (!factory->AddModule("game"))
    {
        return;
    }
    Game::Entity::RegisterWithFactory(factory);
    Game::Server::RegisterWithFactory(factory);
}
