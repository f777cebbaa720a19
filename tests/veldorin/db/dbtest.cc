/*
 * Implements the DbTest fixture and a fork helper. SetUp registers the Db classes with the
 * factory, builds a fresh kernel, takes the SQL server and creates a Db::Server on
 * "export:db/world.db3", but leaves opening it to the test. A test opens the server, seeds tables
 * through the server's SQL database with MakeTable or MakeWorld, and checks results as text with
 * Select. TearDown releases the server before deleting the kernel. RunInChild runs a function in a
 * forked process and returns its exit code and captured standard output.
 */
#include "dbtest.h"

#include "db/dbclasses.h"
#include "foundation/factory.h"
#include "support/sqlkernel.h"
#include "support/testenv.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

void DbTest::SetUp()
{
    DbClasses(Foundation::Factory::Instance());
    this->ks = sqlkernel::NewKernel(&this->exportDir);
    this->sqlServer = nSqlServer::Instance();
    this->server = Db::Server::Create();
    this->server->SetDatabaseFilename("export:db/world.db3");
}

void DbTest::TearDown()
{
    // the server closes an open database when it dies
    this->server = 0;
    // The kernel goes last, after the server reference is dropped above.
    delete this->ks;
}

void DbTest::OpenServer()
{
    ASSERT_TRUE(this->server->Open());
}

void DbTest::ReopenServer()
{
    this->server->Close();
    this->OpenServer();
}

void DbTest::MakeTable(const char* table, const std::vector<std::string>& columns,
                       const std::vector<std::vector<std::string>>& rows, const char* keyColumn)
{
    nArray<nString> names;
    for (const std::string& column : columns)
    {
        names.Append(column.c_str());
    }
    ASSERT_TRUE(this->Sql()->CreateTable(table, names, keyColumn));
    for (const std::vector<std::string>& values : rows)
    {
        // Each row must give one text per column.
        ASSERT_EQ(columns.size(), values.size());
        nSqlRow row;
        for (size_t c = 0; c < columns.size(); c++)
        {
            // An empty text writes no cell, so the column stays NULL in that row.
            if (!values[c].empty())
            {
                row.Set(columns[c].c_str(), values[c].c_str());
            }
        }
        this->Sql()->InsertRow(table, row);
    }
}

// Two level templates, a "fighter" template and three instances keyed by GUID: g1 and g2 on
// stage1, g3 on stage2. g2 has no AnimIndex, and StartLevel is set only on the levels.
void DbTest::MakeWorld()
{
    this->MakeTable("_Entities", {"_Type", "_Category", "Id", "GUID", "_Level", "StartLevel", "Name", "AnimIndex"},
                    {
                        {"TEMPLATE", ".Levels", "stage1", "", "", "true", "", ""},
                        {"TEMPLATE", ".Levels", "stage2", "", "", "false", "", ""},
                        {"TEMPLATE", "Ship", "fighter", "", "", "", "Fighter", "2"},
                        {"INSTANCE", "Ship", "fighter", "g1", "stage1", "", "Red", "1"},
                        {"INSTANCE", "Ship", "fighter", "g2", "stage1", "", "Blue", ""},
                        {"INSTANCE", "Ship", "fighter", "g3", "stage2", "", "Green", "3"},
                    },
                    "GUID");
}

std::string DbTest::Select(const char* sql)
{
    return sqlkernel::Select(this->Sql(), sql);
}

namespace dbtest
{
int RunInChild(const std::function<void()>& function, std::string& output)
{
    const std::string outputFile = testenv::MakeTempDir("child") + "/stdout.txt";
    // Flushing before the fork keeps text still buffered in the parent from being written a second
    // time by the child.
    fflush(stdout);
    const pid_t pid = fork();
    if (0 == pid)
    {
        // the engine reports on standard output
        if (!freopen(outputFile.c_str(), "w", stdout))
        {
            // Exit code 100 reports that standard output could not be redirected.
            _exit(100);
        }
        function();
        fflush(stdout);
        // _exit ends the child at once, without running the exit handlers and static destructors
        // it shares with the parent.
        _exit(0);
    }
    int status = 0;
    if ((pid < 0) || (waitpid(pid, &status, 0) != pid))
    {
        // Returns -1 when the fork or the wait fails; a child killed by a signal also gives -1.
        return -1;
    }
    output = testenv::ReadFile(outputFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}
