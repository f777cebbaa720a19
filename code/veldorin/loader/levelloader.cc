//------------------------------------------------------------------------------
//  loader/levelloader.cc
//------------------------------------------------------------------------------
#include "loader/levelloader.h"

#include "attr/attributes.h"
#include "db/reader.h"
#include "db/server.h"
#include "graphics/celltreebuilder.h"
#include "graphics/level.h"
#include "graphics/server.h"
#include "loader/navmaploader.h"
#include "loader/server.h"
#include "mathlib/bbox.h"
#include "physics/level.h"
#include "physics/server.h"

VL_IMPLEMENT_FACTORY(Loader::LevelLoader, Foundation::RefCounted)

namespace Loader
{
namespace
{
/// depth of a level's cell quad tree
const int CellTreeDepth = 5;
}

LevelLoader::LevelLoader()
{
}

LevelLoader::~LevelLoader()
{
}

void LevelLoader::ShowProgress(const char* text)
{
    // Setting the text only stores it in the window and writes it to the log; the update right
    // after it is what renders the frame, and nothing appears on screen without it.
    Server* loaderServer = Server::Instance();
    loaderServer->SetProgressText(text);
    loaderServer->UpdateProgressIndicator();
}

bool LevelLoader::Load(const nString& levelName)
{
    Db::Server* dbServer = Db::Server::Instance();
    ShowProgress("Query Database...");
    // This transaction stays open through the level query, the entity rows and the navigation map,
    // and is ended only after the map is loaded; the fatal errors below end the program while it
    // is still open.
    dbServer->BeginTransaction();

    Ptr<Db::Query> levelQuery = dbServer->CreateLevelQuery(levelName);
    levelQuery->Execute(true);
    // Exactly one row must match the level name. Zero rows and more than one row both end the
    // program, so the reads of row 0 below need no further checks.
    if (0 == levelQuery->GetNumRows())
    {
        n_fatal_error("LevelLoader::Load(): level '%s' not found in world database!", levelName.Get());
    }
    if (levelQuery->GetNumRows() > 1)
    {
        n_fatal_error("LevelLoader::Load(): more then one level '%s' in world database!", levelName.Get());
    }

    // The new physics level is set before any entity loader runs, so the loaders work against this
    // level and not the previous one.
    Physics::Server::Instance()->SetLevel(Physics::Level::Create());

    const vector3& center = levelQuery->GetVector3(Attr::Center, 0);
    const vector3& extents = levelQuery->GetVector3(Attr::Extents, 0);
    // The level row's center and extents form the box that the quad-tree cells of depth
    // CellTreeDepth subdivide.
    bbox3 levelBox(center, extents);
    Ptr<Graphics::Level> graphicsLevel = Graphics::Level::Create();
    Graphics::CellTreeBuilder cellTreeBuilder;
    cellTreeBuilder.BuildQuadTreeCells(graphicsLevel, CellTreeDepth, levelBox);
    Graphics::Server::Instance()->SetLevel(graphicsLevel);

    Ptr<Db::Reader> dbReader = Db::Reader::Create();
    dbReader->SetTableName("_Entities");
    // Both filters must hold: only "INSTANCE" rows whose _Level is this level are read.
    dbReader->AddFilter(Db::Attribute(Attr::_Type, nString("INSTANCE")));
    dbReader->AddFilter(Db::Attribute(Attr::_Level, levelName));
    // If the reader does not open, no entities are loaded, but the navigation map is still loaded
    // and Load still returns true.
    if (dbReader->Open())
    {
        Server* loaderServer = Server::Instance();
        // the bar needs a maximum above zero, also for a level of no rows
        loaderServer->SetMaxProgressValue(n_max(1, dbReader->GetNumRows()));
        loaderServer->LoadEntities(dbReader);
        dbReader->Close();
    }

    ShowProgress("Loading Navigation Map...");
    NavMapLoader::Load(levelName);
    dbServer->EndTransaction();
    ShowProgress("Level Loader Done...");
    // The result is true on every path that returns, because the failures above end the program
    // instead.
    return true;
}
}
