//------------------------------------------------------------------------------
//  nSQLite3Server
//------------------------------------------------------------------------------
#include "sql/nsqlite3server.h"
#include "kernel/nkernelserver.h"
#include "resource/nresourceserver.h"
#include "sql/nsqldatabase.h"

#include <cstring>

// Turns a database file name into a database resource named after the file's base name, and opens
// it. It hands back null for an empty name, for a name whose resource is already loaded, and for a
// file that fails to load.
N_IMPLEMENT_CLASS(nSQLite3Server, "nsqlserver")

nSQLite3Server::nSQLite3Server()
{
}

nSQLite3Server::~nSQLite3Server()
{
}

nSqlDatabase* nSQLite3Server::NewDatabase(const nString& filename)
{
    if (filename.IsEmpty())
    {
        return nullptr;
    }
    // the resource name is the file's base name: "export:db/world.db3"
    // becomes "world"
    const char* text = filename.Get();
    const char* baseName = text;
    for (const char* c = text; *c; c++)
    {
        if (strchr("/\\:", *c))
        {
            baseName = c + 1;
        }
    }
    nString rsrcName(baseName);
    rsrcName.StripExtension();

    nResource* rsrc = nResourceServer::Instance()->NewResource("nsqlite3database", rsrcName, nResource::Database);
    n_assert(rsrc->IsA("nsqldatabase"));
    nSqlDatabase* db = static_cast<nSqlDatabase*>(rsrc);
    if (!db->IsLoaded())
    {
        db->SetFilename(filename);
        if (db->Load())
        {
            return db;
        }
    }
    // already open (perhaps from another folder), or it would not open
    db->Release();
    return nullptr;
}
