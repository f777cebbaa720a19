//------------------------------------------------------------------------------
//  Script commands of nSqlServer.
//------------------------------------------------------------------------------
#include "kernel/ncmd.h"
#include "kernel/nkernelserver.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

namespace
{
// Takes a file name string, asks the server for a database and hands it back as an object, which
// is null when none could be made.
void n_newdatabase(nObject* self, nCmd* cmd)
{
    nSqlDatabase* db = static_cast<nSqlServer*>(self)->NewDatabase(cmd->In()->GetS());
    cmd->Out()->SetO(db);
}
}

void n_initcmds_nSqlServer(nClass* cl)
{
    cl->BeginCmds();
    // One string argument in, one object out, as n_newdatabase reads and writes them.
    cl->AddCmd("o_newdatabase_s", N_FOURCC('N', 'W', 'D', 'B'), n_newdatabase);
    cl->EndCmds();
}
