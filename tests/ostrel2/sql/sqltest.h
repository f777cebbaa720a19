#ifndef TESTS_OSTREL2_SQL_SQLTEST_H
#define TESTS_OSTREL2_SQL_SQLTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the SQL tests: a fixture with a fresh kernel, the
//  resource and SQL servers and an "export" assign on an empty folder, and
//  small helpers to read a database back.
//------------------------------------------------------------------------------
#include "kernel/nkernelserver.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SqlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// NewDatabase() through the server
    nSqlDatabase* Open(const char* filename = "export:db/world.db3");
    /// Open() that must succeed; the fixture releases it at the end
    nSqlDatabase* OpenWorld();
    /// a table T with columns A, B and the key column GUID
    void MakeTable(nSqlDatabase* db);

    nKernelServer* ks = nullptr;
    nSqlServer* sqlServer = nullptr;
    /// the folder behind "export:"
    std::string exportDir;
    nSqlDatabase* world = nullptr;
};

namespace sqltest
{
/// the names as an nArray
nArray<nString> Names(const std::vector<std::string>& names);
/// the array joined with blanks
std::string Join(const nArray<nString>& array);
/// one text per cell of the query's result, rows joined with "|", cells
/// with ",", NULL cells left out
std::string Select(nSqlDatabase* db, const char* sql);
}

#endif
