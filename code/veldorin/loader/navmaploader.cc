//------------------------------------------------------------------------------
//  loader/navmaploader.cc
//------------------------------------------------------------------------------
#include "loader/navmaploader.h"

#include "attr/attributes.h"
#include "db/query.h"
#include "db/server.h"
#include "navigation/map.h"
#include "navigation/server.h"
#include "sql/nsqldatabase.h"

VL_IMPLEMENT_FACTORY(Loader::NavMapLoader, Foundation::RefCounted)

namespace Loader
{
NavMapLoader::NavMapLoader()
{
}

NavMapLoader::~NavMapLoader()
{
}

bool NavMapLoader::Load(const nString& levelName)
{
    // a world exported without any navigation data has no maps at all
    Db::Server* dbServer = Db::Server::Instance();
    if (!dbServer->GetSqlDatabase()->HasTable("_Navigation"))
    {
        // Returning true without touching the navigation server leaves the map it already holds in
        // place.
        return true;
    }
    nString sql;
    // The level name is escaped before it is put into the SQL text, so a quote in the name cannot
    // end the string literal early.
    sql.Format("SELECT * FROM _Navigation WHERE _Level='%s'", Db::Query::EscapeValue(levelName).Get());
    Ptr<Db::Query> query = dbServer->CreateQuery(sql);
    query->Execute(true);
    // A level without a row is not an error. It returns true, and the server's map is again left
    // as it is.
    if (0 == query->GetNumRows())
    {
        return true;
    }

    // Only the first row is read; any further rows for the same level are ignored.
    const nString filename = query->GetString(Attr::File, 0);
    Ptr<Navigation::Map> map = Navigation::Map::Create();
    if (filename.IsEmpty())
    {
        // a row edited outside the exporter; the map opens files only
        n_log_print("Loader::NavMapLoader: the navigation map of level '%s' names no mesh file!\n", levelName.Get());
    }
    // An empty file name is logged above and is then fatal as well. A non-empty name that Open
    // rejects is fatal without that log line.
    if (filename.IsEmpty() || !map->Open(filename))
    {
        n_fatal_error("NavigationMapStreamParser::Parse(): failed load load nav mesh '%s'!", filename.Get());
    }
    // The server is given the map only after it has opened.
    Navigation::Server::Instance()->SetMap(map);
    return true;
}
}
