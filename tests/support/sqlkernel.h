#ifndef TESTS_SUPPORT_SQLKERNEL_H
#define TESTS_SUPPORT_SQLKERNEL_H
//------------------------------------------------------------------------------
//  What the tests of the database layers start from: a fresh kernel with
//  the engine's classes, the resource and SQL servers and "export:" on an
//  empty folder, and a query's result as text.
//
//  Header only: the test support library links no engine, the programs
//  that include this do.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "kernel/nkernelserver.h"
#include "package/ostrel2package.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlquery.h"
#include "support/testenv.h"

#include <string>

namespace sqlkernel
{
/// the new kernel, for the caller to delete; the folder behind "export:"
/// goes to exportDir when given
inline nKernelServer* NewKernel(std::string* exportDir = nullptr)
{
    nKernelServer* ks = new nKernelServer;
    ks->AddPackage(Ostrel2Package);
    ks->New("nresourceserver", "/sys/servers/resource");
    ks->New("nsqlite3server", "/sys/servers/sql");
    const std::string dir = testenv::MakeTempDir("export");
    nFileServer2::Instance()->SetAssign("export", dir.c_str());
    if (exportDir)
    {
        *exportDir = dir;
    }
    return ks;
}

/// one text per cell, rows joined with "|", cells with ",", NULL as "~"
inline std::string Select(nSqlDatabase* db, const char* sql)
{
    nSqlQuery* query = db->CreateQuery(sql);
    query->Execute(true);
    // the engine row leaves NULL cells out; compare by column name instead
    const nArray<nString>& columns = query->GetColumns();
    std::string text;
    for (int r = 0; r < query->GetNumRows(); r++)
    {
        const nSqlRow row = query->GetRow(r);
        text += r ? "|" : "";
        for (int c = 0; c < columns.Size(); c++)
        {
            text += c ? "," : "";
            text += row.HasColumn(columns[c]) ? row.GetValue(columns[c]).Get() : "~";
        }
    }
    query->Release();
    return text;
}
}

#endif
