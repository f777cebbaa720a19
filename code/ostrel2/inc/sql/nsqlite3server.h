#ifndef N_SQLITE3SERVER_H
#define N_SQLITE3SERVER_H
//------------------------------------------------------------------------------
//  nSQLite3Server: opens SQLite database files as shared resources in the
//  database pool, named after the file's base name. A database that is
//  already open is not handed out a second time, so two files with the same
//  base name cannot be open at once.
//------------------------------------------------------------------------------
#include "sql/nsqlserver.h"

class nSQLite3Server : public nSqlServer
{
public:
    nSQLite3Server();
    nSqlDatabase* NewDatabase(const nString& filename) override;

protected:
    ~nSQLite3Server() override;
};

#endif
