#ifndef TESTS_VELDORIN_DB_DBTEST_H
#define TESTS_VELDORIN_DB_DBTEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the database tests: a fixture with a fresh kernel, the
//  resource and SQL servers, an "export" assign on an empty folder and a
//  Db::Server on "export:db/world.db3", plus helpers that seed a world
//  database and read it back through the SQL layer, bypassing Db::Query.
//------------------------------------------------------------------------------
#include "db/server.h"
#include "foundation/ptr.h"
#include "kernel/nkernelserver.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class DbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// opens the Db::Server, which must succeed
    void OpenServer();
    /// closes and opens again (the globals are saved and reloaded)
    void ReopenServer();
    nSqlDatabase* Sql() { return this->server->GetSqlDatabase(); }

    /// a table with the given columns and rows of texts ("" stands for NULL)
    void MakeTable(const char* table, const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::string>>& rows, const char* keyColumn = "");
    /// a small world: two levels, a few instances and templates in _Entities
    void MakeWorld();
    /// one text per cell, rows joined with "|", cells with ",", NULL as "~";
    /// columns that are NULL in every row are left out
    std::string Select(const char* sql);

    nKernelServer* ks = nullptr;
    nSqlServer* sqlServer = nullptr;
    Ptr<Db::Server> server;
    std::string exportDir;
};

namespace dbtest
{
/// runs the function in a forked child that shares this process's files and
/// state; the child's exit code (0 when the function returns), its standard
/// output in output
int RunInChild(const std::function<void()>& function, std::string& output);
}

#endif
