#ifndef N_SQLSERVER_H
#define N_SQLSERVER_H
//------------------------------------------------------------------------------
//  nSqlServer: opens SQL databases. The base opens nothing; a server class
//  per database kind does the work.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/nstring.h"

class nSqlDatabase;

class nSqlServer : public nRoot
{
    N_DECLARE_SINGLETON(nSqlServer)
public:
    nSqlServer();

    /// an open database on the file (a path with assigns), or null; the
    /// caller closes it with Release()
    virtual nSqlDatabase* NewDatabase(const nString& filename);

protected:
    ~nSqlServer() override;

private:
};

#endif
