//------------------------------------------------------------------------------
//  nSqlServer
//------------------------------------------------------------------------------
#include "sql/nsqlserver.h"
#include "kernel/nkernelserver.h"

// Registers the SQL server as a script-command class and singleton. Its NewDatabase makes nothing
// and returns null; derived classes such as nSQLite3Server supply real databases.
N_IMPLEMENT_CLASS_CMDS(nSqlServer, "nroot")

N_IMPLEMENT_SINGLETON(nSqlServer)

nSqlServer::nSqlServer()
{
    N_SINGLETON_CONSTRUCT(nSqlServer);
}

nSqlServer::~nSqlServer()
{
    N_SINGLETON_DESTRUCT(nSqlServer);
}


nSqlDatabase* nSqlServer::NewDatabase(const nString&)
{
    return nullptr;
}
