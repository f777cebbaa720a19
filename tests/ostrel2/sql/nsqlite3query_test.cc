/*
 * Tests the SQLite-backed query and row classes against databases opened through the SqlTest
 * fixture. They check how nSqlRow keeps its columns and how an executed query presents its result
 * in two ways: as rows, where NULL cells and all-NULL columns drop out, and as raw cells, where
 * NULL comes back as a null pointer. They also check that failures either return false or stop
 * with a fatal message depending on Execute's argument, that a failing statement leaves the table
 * as it was, and how often nSQLite3Query::queryCount rises. Every query comes from db->CreateQuery
 * and is released with Release() before the test ends.
 */
#include "sqltest.h"

#include "sql/nsqlite3query.h"
#include "sql/nsqlquery.h"
#include "sql/nsqlrow.h"
#include "support/testenv.h"

#include <cstdio>
#include <functional>
#include <string>

using sqltest::Names;
using sqltest::Select;

// Set on a name the row already has overwrites the value at that name's position. So A=1, B=2, A=3
// keeps the order A B with values 3 2. Names compare case-sensitively, so "a" becomes a third
// column.
TEST(SqlRowTest, SetReplacesInPlaceAndAppendsNewColumns)
{
    nSqlRow row;
    row.Set("A", "1");
    row.Set("B", "2");
    row.Set("A", "3");
    row.Set("a", "4");
    EXPECT_EQ("A B a", sqltest::Join(row.GetColumns()));
    EXPECT_EQ("3 2 4", sqltest::Join(row.GetValues()));
    EXPECT_STREQ("2", row.GetValue("B").Get());
    EXPECT_TRUE(row.HasColumn("a"));
    EXPECT_FALSE(row.HasColumn("b"));
    // GetValue looks the column up by name and asserts the found index is not -1, so an unknown
    // name stops the test rather than returning an empty value.
    EXPECT_OSTREL_FATAL(row.GetValue("C"), "expression: -1 != columnIndex");
}

TEST_F(SqlTest, QueryKeepsTheWholeResultWithoutNullColumns)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    ASSERT_TRUE(db->CreateTable("Empty", Names({"X"}), ""));
    // The three rows differ in B and A: g1 has B NULL, g2 has B as empty text, and g3 has both A
    // and B NULL. The later row checks rely on this.
    nSqlQuery* fill = db->CreateQuery("INSERT INTO T (A, B, GUID) VALUES ('a1', NULL, 'g1'), ('a2', '', 'g2'), (NULL, NULL, 'g3')");
    ASSERT_TRUE(fill->Execute(true));
    // A statement that returns no result rows leaves both the row count and the column list at
    // zero even though it succeeded.
    EXPECT_EQ(0, fill->GetNumRows());
    EXPECT_EQ(0, fill->GetColumns().Size());
    fill->Release();

    nSqlQuery* query = db->CreateQuery("SELECT A, B, GUID, NULL AS N FROM T");
    EXPECT_STREQ("SELECT A, B, GUID, NULL AS N FROM T", query->GetSqlStatement().Get());
    // Before Execute there is no result, so the row count reads 0.
    EXPECT_EQ(0, query->GetNumRows());
    ASSERT_TRUE(query->Execute(true));
    // N is NULL everywhere; B has the empty text in one row, which counts
    EXPECT_EQ("A B GUID", sqltest::Join(query->GetColumns()));
    ASSERT_EQ(3, query->GetNumRows());
    // Each row lists only its non-NULL columns. Row 0 lacks B (NULL), row 1 keeps B because empty
    // text is not NULL, and row 2 keeps only GUID.
    EXPECT_EQ("A GUID", sqltest::Join(query->GetRow(0).GetColumns()));
    EXPECT_EQ("A B GUID", sqltest::Join(query->GetRow(1).GetColumns()));
    EXPECT_STREQ("", query->GetRow(1).GetValue("B").Get());
    EXPECT_EQ("GUID", sqltest::Join(query->GetRow(2).GetColumns()));
    EXPECT_STREQ("NOT IMPLEMENTED YET", query->GetResultString().Get());
    // With 3 rows, index 3 fails the range assertion 0 <= rowIndex < sqlite3ResNumRows.
    EXPECT_OSTREL_FATAL(query->GetRow(3), "expression: \\(rowIndex >= 0\\) && \\(rowIndex < this->sqlite3ResNumRows\\)");

    // two columns of the same name give one row column with the later value
    query->SetSqlStatement("SELECT A, GUID AS A FROM T WHERE GUID='g1'");
    // SetSqlStatement drops the previous result, so the count is back to 0 and GetRow asserts that
    // a result exists.
    EXPECT_EQ(0, query->GetNumRows());
    EXPECT_OSTREL_FATAL(query->GetRow(0), "expression: this->sqlite3Result");
    ASSERT_TRUE(query->Execute(true));
    // Both result columns are named A. The row's Set replaces in place, so one column A remains,
    // holding the later value g1 taken from GUID.
    EXPECT_EQ("A", sqltest::Join(query->GetRow(0).GetColumns()));
    EXPECT_EQ("g1", sqltest::Join(query->GetRow(0).GetValues()));

    // nothing matched: no rows, no columns
    query->SetSqlStatement("SELECT * FROM T WHERE GUID='none'");
    ASSERT_TRUE(query->Execute(true));
    // An empty result also reports no columns, not the columns of the SELECT.
    EXPECT_EQ(0, query->GetNumRows());
    EXPECT_EQ(0, query->GetColumns().Size());
    query->Release();
}

// a result far larger than one block of texts, with a text larger than a
// block among small ones and NULL cells between them, keeps every cell
TEST_F(SqlTest, BigResultKeepsEveryCell)
{
    nSqlDatabase* db = this->OpenWorld();
    // 3000 rows go well past the block size the comment above refers to. Row 1500 carries a
    // 100000-character text among short ones.
    const int numRows = 3000;
    const int bigRow = 1500;
    const int bigLength = 100000;
    // A recursive CTE counts i from 1 to 3000. Column 1 is i zero-padded to width i % 40: i=45
    // gives width 5 and "00045", and i=40 gives width 0 and plain "40". Column 2 is NULL whenever
    // i is divisible by 7, otherwise 'x'. Column 3 is the hex text of 100000 zero bytes (200000
    // '0' characters) with each "00" replaced by 'z', so it yields 100000 'z'; every other row
    // gets empty text.
    const std::string sql =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(numRows) +
        ") SELECT i, printf('%0*d', i % 40, i), CASE WHEN i % 7 = 0 THEN NULL ELSE 'x' END, CASE WHEN i = " +
        std::to_string(bigRow) + " THEN replace(hex(zeroblob(" + std::to_string(bigLength) +
        ")), '00', 'z') ELSE '' END FROM n";
    nSqlQuery* query = db->CreateQuery(sql.c_str());
    ASSERT_TRUE(query->Execute(true));
    ASSERT_EQ(numRows, query->GetNumRows());
    ASSERT_EQ(4, query->GetNumResultColumns());
    for (int r = 0; r < numRows; r++)
    {
        // Result rows are 0-based while the generated i starts at 1.
        const int i = r + 1;
        char padded[64];
        // The same "%0*d" format in snprintf reproduces SQLite's printf padding for comparison.
        snprintf(padded, sizeof(padded), "%0*d", i % 40, i);
        EXPECT_STREQ(std::to_string(i).c_str(), query->GetResultCell(r, 0)) << r;
        EXPECT_STREQ(padded, query->GetResultCell(r, 1)) << r;
        if (0 == i % 7)
        {
            // GetResultCell returns nullptr for a NULL cell, unlike the row view, which simply
            // leaves the column out.
            EXPECT_EQ(nullptr, query->GetResultCell(r, 2)) << r;
        }
        else
        {
            EXPECT_STREQ("x", query->GetResultCell(r, 2)) << r;
        }
        const std::string big = (i == bigRow) ? std::string(size_t(bigLength), 'z') : std::string();
        // Column 3 is empty text outside row 1500 and must still come back as a non-null pointer.
        // This separates '' from NULL.
        ASSERT_NE(nullptr, query->GetResultCell(r, 3)) << r;
        EXPECT_EQ(big, query->GetResultCell(r, 3)) << r;
        const char* const* row = query->GetResultRow(r);
        for (int c = 0; c < 4; c++)
        {
            // EXPECT_EQ on two const char* compares addresses, so this checks that GetResultRow
            // hands out the very same cell pointers as GetResultCell.
            EXPECT_EQ(query->GetResultCell(r, c), row[c]) << r << " " << c;
        }
    }
    // numRows is one past the last valid index.
    EXPECT_OSTREL_FATAL(query->GetResultRow(numRows),
                        "expression: \\(rowIndex >= 0\\) && \\(rowIndex < this->sqlite3ResNumRows\\)");
    query->Release();
}

TEST_F(SqlTest, FailedQueryAnswersFalseOrStops)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // The misspelt keyword makes SQLite reject the statement while it is being parsed.
    nSqlQuery* query = db->CreateQuery("SELEC * FROM T");
    // Execute(false) reports the failure by returning false and leaves no rows or columns behind.
    EXPECT_FALSE(query->Execute(false));
    EXPECT_EQ(0, query->GetNumRows());
    EXPECT_EQ(0, query->GetColumns().Size());
    // Execute(true) on the same failure stops with a fatal message that quotes SQLite's own error
    // text.
    EXPECT_OSTREL_FATAL(query->Execute(true),
                        "nSQLite3Query::Execute\\(\\): sqlite3_get_table\\(\\) failed with 'near \"SELEC\": syntax error'");
    query->Release();

    // a query outliving its database is refused
    nSqlQuery* orphan = db->CreateQuery("SELECT 1");
    db->Release();
    // The database was already released, so world is cleared to keep TearDown from releasing it a
    // second time.
    this->world = nullptr;
    // The query still holds a reference to the released database, and Execute stops on that null
    // reference.
    EXPECT_OSTREL_FATAL(orphan->Execute(false), "Null pointer access through nRef!");
    orphan->Release();
}

TEST_F(SqlTest, FailedStatementLeavesTheDatabaseUnchanged)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // Five rows g0 to g4 with A set to "0" through "4". They give the runtime failures below some
    // rows to change before the failing one.
    for (int i = 0; i < 5; i++)
    {
        nSqlRow row;
        row.Set("GUID", ("g" + std::to_string(i)).c_str());
        row.Set("A", std::to_string(i).c_str());
        db->InsertRow("T", row);
    }
    // A snapshot of the table's text, compared after every failing statement.
    const std::string before = Select(db, "SELECT * FROM T");
    // abs() of the smallest 64-bit integer overflows in SQLite, so the first two statements fail
    // at row A='3' after earlier rows were already touched. The multi-statement texts must fail as
    // a whole, with none of their statements applied.
    const char* statements[] = {
        // fails at run time half-way through the rows
        "UPDATE T SET B = CASE WHEN A = '3' THEN abs(-9223372036854775807 - 1) ELSE 'x' END",
        "INSERT INTO T (GUID) SELECT CASE WHEN A = '3' THEN abs(-9223372036854775807 - 1) ELSE 'n' || A END FROM T",
        // a second statement never runs, nor the first
        "DELETE FROM T; SELECT 1",
        "INSERT INTO T (GUID) VALUES ('new'); INSERT INTO Nope VALUES (1)",
        "DELETE FROM T WHERE GUID='g1'; -- trailing comment is fine\n DELETE FROM T",
    };
    for (const char* sql : statements)
    {
        nSqlQuery* query = db->CreateQuery(sql);
        EXPECT_FALSE(query->Execute(false)) << sql;
        query->Release();
        // Each statement must return false and leave the table text exactly as in the snapshot.
        EXPECT_EQ(before, Select(db, "SELECT * FROM T")) << sql;
    }
    // one statement with trailing separators and a comment is one statement
    nSqlQuery* query = db->CreateQuery("DELETE FROM T WHERE GUID='g1' ; ;\n-- done\n");
    EXPECT_TRUE(query->Execute(false));
    query->Release();
    EXPECT_EQ("4", Select(db, "SELECT count(*) FROM T"));
}

TEST_F(SqlTest, QueryCountRisesOncePerExecution)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    nSqlRow row;
    row.Set("GUID", "g1");

    // Each case pairs a description with a call and the number of executions that call is expected
    // to add to the counter.
    struct Case
    {
        const char* what;
        std::function<void()> call;
        int executions;
    };
    // Select runs one Execute even when it fails, and one query executed twice counts twice. The
    // table test, insert and update count zero because they do not run through a counted query
    // execution. AddColumn with two names counts two.
    const Case cases[] = {
        {"successful query", [db] { Select(db, "SELECT 1"); }, 1},
        {"failed query", [db] { Select(db, "SELECT nothing FROM nowhere"); }, 1},
        {"query executed twice",
         [db] {
             nSqlQuery* q = db->CreateQuery("SELECT 1");
             q->Execute(true);
             q->Execute(true);
             q->Release();
         },
         2},
        {"row read", [db] { db->GetRow("T", "GUID", "g1"); }, 1},
        {"row test", [db] { db->HasRow("T", "GUID", "g1"); }, 1},
        {"column list", [db] { db->GetColumns("T"); }, 1},
        {"direct table test", [db] { db->HasTable("T"); }, 0},
        {"direct insert", [db, row] { db->InsertRow("T", row); }, 0},
        {"direct update", [db, row] { db->UpdateRow("T", "GUID", "g1", row); }, 0},
        {"add one column", [db] { db->AddColumn("T", Names({"A", "New"})); }, 2},
    };
    for (const Case& c : cases)
    {
        // queryCount is a static counter shared by all queries. Resetting it before each call
        // makes each case measure only its own call.
        nSQLite3Query::queryCount = 0;
        c.call();
        EXPECT_EQ(c.executions, nSQLite3Query::queryCount) << c.what;
    }
}
