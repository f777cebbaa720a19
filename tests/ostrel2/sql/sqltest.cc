/*
 * Fixture and helpers shared by the SQL tests. SetUp builds a fresh kernel, which fills exportDir,
 * and takes the nSqlServer singleton. OpenWorld stores the database in world so that TearDown
 * releases it before the kernel is deleted. The helpers turn std::string lists into
 * nArray<nString>, join arrays with blanks, and flatten a query result into one comparable text.
 */
#include "sqltest.h"

#include "sql/nsqlquery.h"
#include "support/sqlkernel.h"

void SqlTest::SetUp()
{
    this->ks = sqlkernel::NewKernel(&this->exportDir);
    this->sqlServer = nSqlServer::Instance();
}

void SqlTest::TearDown()
{
    // world is released while the kernel still exists; the kernel is deleted only afterwards.
    if (this->world)
    {
        this->world->Release();
    }
    delete this->ks;
}

nSqlDatabase* SqlTest::Open(const char* filename)
{
    return this->sqlServer->NewDatabase(filename);
}

nSqlDatabase* SqlTest::OpenWorld()
{
    this->world = this->Open();
    EXPECT_NE(nullptr, this->world);
    return this->world;
}

void SqlTest::MakeTable(nSqlDatabase* db)
{
    ASSERT_TRUE(db->CreateTable("T", sqltest::Names({"A", "B", "GUID"}), "GUID"));
}

namespace sqltest
{
nArray<nString> Names(const std::vector<std::string>& names)
{
    nArray<nString> array;
    for (const std::string& name : names)
    {
        array.Append(name.c_str());
    }
    return array;
}

std::string Join(const nArray<nString>& array)
{
    return nString::Join(array, " ").Get();
}

std::string Select(nSqlDatabase* db, const char* sql)
{
    nSqlQuery* query = db->CreateQuery(sql);
    std::string text;
    // A failed execution starts the text with "failed". Any rows still present are appended after
    // it.
    if (!query->Execute(false))
    {
        text = "failed";
    }
    for (int r = 0; r < query->GetNumRows(); r++)
    {
        // GetRow leaves out NULL cells, so rows (a1, NULL, g1) and (a2, '', g2) give
        // "a1,g1|a2,,g2".
        const nSqlRow row = query->GetRow(r);
        text += r ? "|" : "";
        for (int c = 0; c < row.GetValues().Size(); c++)
        {
            text += std::string(c ? "," : "") + row.GetValues()[c].Get();
        }
    }
    query->Release();
    return text;
}
}
