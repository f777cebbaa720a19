//------------------------------------------------------------------------------
//  managers/setupmanager.cc
//------------------------------------------------------------------------------
#include "managers/setupmanager.h"

#include "attr/attributes.h"
#include "db/query.h"
#include "db/server.h"
#include "game/server.h"
#include "graphics/celltreebuilder.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "loader/server.h"
#include "managers/entitymanager.h"
#include "navigation/server.h"
#include "physics/level.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Managers::SetupManager, Game::Manager)

namespace Managers
{
namespace
{
/// depth of the cell quad tree of an empty world
const int EmptyWorldCellTreeDepth = 3;
}

VL_IMPLEMENT_SINGLETON(Managers::SetupManager)

SetupManager::SetupManager() :
    worldBox(vector3(0.0f, 0.0f, 0.0f), vector3(500.0f, 100.0f, 500.0f))
{
    N_SINGLETON_CONSTRUCT(Managers::SetupManager);
}

SetupManager::~SetupManager()
{
    N_SINGLETON_DESTRUCT(Managers::SetupManager);
}


// Sets the loader's progress text and then updates its indicator at once; SetupWorld calls it just
// before and just after the game server's Start.
void SetupManager::ShowProgress(const char* text)
{
    Loader::Server* loaderServer = Loader::Server::Instance();
    loaderServer->SetProgressText(text);
    loaderServer->UpdateProgressIndicator();
}

//------------------------------------------------------------------------------
//  Current level
//------------------------------------------------------------------------------
void SetupManager::SetCurrentLevel(const nString& levelName)
{
    // The level is looked up before anything is written: a name with no row in the world database
    // ends the program with a fatal error, and the stored current level stays as it was.
    Db::Server* dbServer = Db::Server::Instance();
    Ptr<Db::Query> query = dbServer->CreateLevelQuery(levelName);
    query->Execute(true);
    if (0 == query->GetNumRows())
    {
        n_fatal_error("SetupManager::SetCurrentLevel(): level '%s' not found in world database!", levelName.Get());
    }
    // Kept as a global attribute of the database rather than in a member, so GetCurrentLevel reads
    // whatever the open database holds.
    dbServer->SetGlobalAttr(Db::Attribute(Attr::CurrentLevel, levelName));
}

nString SetupManager::GetCurrentLevel() const
{
    return Db::Server::Instance()->GetGlobalAttr(Attr::CurrentLevel).GetString();
}

//------------------------------------------------------------------------------
//  World
//------------------------------------------------------------------------------
void SetupManager::SetupWorld()
{
    using Managers::EntityManager;
    n_assert(EntityManager::Instance()->GetNumEntities() == 0);
    Navigation::Server::Instance()->Open();
    // The level name comes from the database, so SetCurrentLevel must have run on it first;
    // navigation is opened before the level loads.
    Loader::Server::Instance()->LoadLevel(this->GetCurrentLevel());

    Game::Server* gameServer = Game::Server::Instance();
    // Load comes after the level load and before Start.
    gameServer->Load();
    ShowProgress("Starting Game World...");
    gameServer->Start();
    ShowProgress("After Start Game World...");
}

void SetupManager::SetupEmptyWorld()
{
    using Managers::EntityManager;
    n_assert(EntityManager::Instance()->GetNumEntities() == 0);
    // Unlike SetupWorld, nothing is read from the database: fresh physics and graphics levels are
    // created, and the game server is started without a Load.
    Physics::Server::Instance()->SetLevel(Physics::Level::Create());

    Ptr<Graphics::Level> graphicsLevel = Graphics::Level::Create();
    Graphics::CellTreeBuilder cellTreeBuilder;
    // The graphics level gets quad-tree cells of depth EmptyWorldCellTreeDepth over worldBox, the
    // constructor's (0,0,0) to (500,100,500) box, before it is handed to the graphics server.
    cellTreeBuilder.BuildQuadTreeCells(graphicsLevel, EmptyWorldCellTreeDepth, this->worldBox);
    Graphics::Server::Instance()->SetLevel(graphicsLevel);

    Navigation::Server::Instance()->Open();
    Game::Server::Instance()->Start();
}

void SetupManager::CleanupWorld()
{
    Game::Server* gameServer = Game::Server::Instance();
    // Stopping first means the save below writes a stopped game while its entities still exist.
    gameServer->Stop();
    // leaving a game state always writes the world back; a full disk keeps
    // the world as last written
    Db::Server* dbServer = Db::Server::Instance();
    // The save runs only while the database is open; a failed save is logged with the database's
    // failure text, and the teardown carries on regardless.
    if (dbServer->IsOpen() && !gameServer->Save())
    {
        n_log_message("Managers::SetupManager: the world could not be written back (%s)!\n",
                      dbServer->GetWriteFailure().Get());
    }
    EntityManager::Instance()->RemoveAllEntities();
    // Entities go before the levels are cleared with null, and navigation closes last, matching
    // the Open in both setups.
    Physics::Server::Instance()->SetLevel(0);
    Graphics::Server::Instance()->SetLevel(0);
    Navigation::Server::Instance()->Close();
}
}
