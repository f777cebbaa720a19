//------------------------------------------------------------------------------
//  nSqlServer
//------------------------------------------------------------------------------
#include "sql/nsqlserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS_CMDS(nSqlServer, "nroot")

nSqlServer* nSqlServer::Singleton = nullptr;

nSqlServer::nSqlServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nSqlServer::~nSqlServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nSqlServer* nSqlServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

nSqlDatabase* nSqlServer::NewDatabase(const nString&)
{
    return nullptr;
}
