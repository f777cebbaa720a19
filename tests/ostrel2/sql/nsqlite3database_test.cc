#include "sqltest.h"

#include "file/nfileserver2.h"
#include "sql/nsqlite3database.h"
#include "sql/nsqlite3query.h"
#include "sql/nsqlquery.h"
#include "support/testenv.h"

#include <sqlite3.h>

#include <filesystem>
#include <functional>

using sqltest::Names;
using sqltest::Select;

namespace
{
// builds a row by setting each cell in the given order, so tests can write rows inline.
nSqlRow Row(const std::vector<std::pair<std::string, std::string>>& cells)
{
    nSqlRow row;
    for (const auto& cell : cells)
    {
        row.Set(cell.first.c_str(), cell.second.c_str());
    }
    return row;
}
}

// the pool path comes from the file's base name only, so world.db3 in any folder maps to
// /sys/share/rsrc/db/world.
TEST_F(SqlTest, DatabaseIsASharedResourceNamedAfterItsFile)
{
    nSqlDatabase* db = this->OpenWorld();
    ASSERT_NE(nullptr, db);
    EXPECT_EQ(db, ks->Lookup("/sys/share/rsrc/db/world"));
    EXPECT_TRUE(db->IsA("nsqlite3database"));
    EXPECT_TRUE(db->IsLoaded());
    EXPECT_EQ(1, db->GetRefCount());
    EXPECT_TRUE(std::filesystem::exists(exportDir + "/db/world.db3"));

    // the same base name from another folder, or the same file again, is
    // refused while the first is open
    const std::string otherDir = testenv::MakeTempDir("other");
    nFileServer2::Instance()->SetAssign("other", otherDir.c_str());
    // refused while the first is open, and no file is made in the other folder.
    EXPECT_EQ(nullptr, this->Open("other:db/world.db3"));
    EXPECT_EQ(nullptr, this->Open("export:db/world.db3"));
    EXPECT_TRUE(db->IsLoaded());
    EXPECT_EQ(1, db->GetRefCount());
    EXPECT_FALSE(std::filesystem::exists(otherDir + "/db/world.db3"));
    // an empty path is refused too.
    EXPECT_EQ(nullptr, this->Open(""));

    // the first database still works and keeps what it holds
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "a1"}}));

    // the last release closes it and takes it out of the pool
    db->Release();
    this->world = nullptr;
    EXPECT_EQ(nullptr, ks->Lookup("/sys/share/rsrc/db/world"));
    // a fresh empty file in the other folder now opens; reopening the first shows its row was
    // written to disk.
    nSqlDatabase* other = this->Open("other:db/world.db3");
    ASSERT_NE(nullptr, other);
    EXPECT_FALSE(other->HasTable("T"));
    other->Release();
    nSqlDatabase* again = this->Open("export:db/world.db3");
    ASSERT_NE(nullptr, again);
    EXPECT_EQ("a1", std::string(again->GetRow("T", "GUID", "g1").GetValue("A").Get()));
    again->Release();
}

TEST_F(SqlTest, OpeningSetsPragmasAndCreatesMissingFolders)
{
    nSqlDatabase* db = this->Open("export:new/deeper/x.db3");
    ASSERT_NE(nullptr, db);
    EXPECT_TRUE(std::filesystem::is_regular_file(exportDir + "/new/deeper/x.db3"));
    EXPECT_EQ("10000", Select(db, "PRAGMA cache_size"));
    EXPECT_EQ("0", Select(db, "PRAGMA synchronous"));
    EXPECT_EQ("2", Select(db, "PRAGMA temp_store"));
    EXPECT_EQ(db, ks->Lookup("/sys/share/rsrc/db/x"));
    db->Release();
}

// the file is made with sqlite3 directly, so the engine must reach the same bytes on disk through
// the assign.
TEST_F(SqlTest, NonAsciiFolderOpensTheSameFile)
{
    // a file made outside the engine in a folder with a UTF-8 name
    const std::string dir = testenv::MakeTempDir("d\xc3\xa4t\xc3\xa4 \xc3\xbc");
    const std::string path = dir + "/saves/profil\xc3\xa9.db3";
    std::filesystem::create_directories(dir + "/saves");
    sqlite3* handle = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &handle));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(handle, "CREATE TABLE Outside (Name TEXT)", nullptr, nullptr, nullptr));
    sqlite3_close(handle);

    nFileServer2::Instance()->SetAssign("user", dir.c_str());
    nSqlDatabase* db = this->Open("user:saves/profil\xc3\xa9.db3");
    ASSERT_NE(nullptr, db);
    EXPECT_TRUE(db->HasTable("Outside"));
    EXPECT_EQ(db, ks->Lookup("/sys/share/rsrc/db/profil\xc3\xa9"));
    db->Release();
    // nothing was made under a converted name
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/saves"))
    {
        (void)entry;
        entries++;
    }
    EXPECT_EQ(1, entries);
}

TEST_F(SqlTest, CreateTableWritesTheExactStatement)
{
    nSqlDatabase* db = this->OpenWorld();
    ASSERT_TRUE(db->CreateTable("T", Names({"A", "GUID"}), "GUID"));
    ASSERT_TRUE(db->CreateTable("U", Names({"A", "B"}), ""));
    // a key column that is not among the columns marks none
    ASSERT_TRUE(db->CreateTable("V", Names({"A"}), "GUID"));
    // Select joins the three CREATE texts with bars; only the named key column gets UNIQUE ON
    // CONFLICT REPLACE.
    EXPECT_EQ("CREATE TABLE T( 'A' TEXT, 'GUID' TEXT UNIQUE ON CONFLICT REPLACE )|"
              "CREATE TABLE U( 'A' TEXT, 'B' TEXT )|"
              "CREATE TABLE V( 'A' TEXT )",
              Select(db, "SELECT sql FROM sqlite_master WHERE type='table' ORDER BY name"));

    // an existing table answers false and stays as it was
    EXPECT_FALSE(db->CreateTable("T", Names({"X"}), ""));
    EXPECT_EQ("A GUID", sqltest::Join(db->GetColumns("T")));
    EXPECT_EQ("T U V", sqltest::Join(db->UpdateTableArray()));
    EXPECT_TRUE(db->HasTable("U"));
    EXPECT_FALSE(db->HasTable("W"));
    // a quoted injection attempt simply names no table, so the answer is false rather than fatal.
    EXPECT_FALSE(db->HasTable("x' OR '1'='1"));
}

// with the key column unique on conflict replace, a second insert of g1 replaces the whole row.
TEST_F(SqlTest, KeyColumnKeepsTheLaterRow)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "first"}, {"B", "b"}}));
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "second"}}));
    // B is missing because the replacing row gave none, and Select leaves out the null.
    EXPECT_EQ("second,g1", Select(db, "SELECT * FROM T"));
    db->InsertOrReplaceRow("T", Row({{"GUID", "g1"}, {"A", "third"}}));
    db->InsertRow("T", Row({{"GUID", "g2"}, {"A", "other"}}));
    EXPECT_EQ("third,g1|other,g2", Select(db, "SELECT * FROM T"));
}

// of B C A D C, only C and D are new; the repeated C is added once.
TEST_F(SqlTest, AddColumnAddsOnlyMissingColumns)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "kept"}}));
    db->AddColumn("T", Names({"B", "C", "A", "D", "C"}));
    EXPECT_EQ("A B GUID C D", sqltest::Join(db->GetColumns("T")));
    // cid above 2 skips A, B and GUID, showing the added columns are TEXT.
    EXPECT_EQ("C,TEXT|D,TEXT", Select(db, "SELECT name, type FROM pragma_table_info('T') WHERE cid > 2"));
    EXPECT_EQ("kept,g1", Select(db, "SELECT * FROM T"));
    // a missing table answers an empty list, not an error.
    EXPECT_EQ("", sqltest::Join(db->GetColumns("Missing")));
}

// the index is named T_Index, so HasIndex and DropIndex need only the table name.
TEST_F(SqlTest, IndexIsNamedAfterItsTable)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    EXPECT_FALSE(db->HasIndex("T"));
    db->CreateIndex("T", Names({"A", "GUID"}));
    EXPECT_TRUE(db->HasIndex("T"));
    EXPECT_EQ("T_Index,CREATE INDEX T_Index ON T ( A,GUID )",
              Select(db, "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL"));
    db->DropIndex("T");
    EXPECT_FALSE(db->HasIndex("T"));
}

TEST_F(SqlTest, TablesAreRenamedAndDropped)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}}));
    db->RenameTable("T", "Renamed");
    EXPECT_EQ("Renamed", sqltest::Join(db->UpdateTableArray()));
    EXPECT_TRUE(db->HasRow("Renamed", "GUID", "g1"));
    db->DropTable("Renamed");
    EXPECT_EQ("", sqltest::Join(db->UpdateTableArray()));
}

TEST_F(SqlTest, RowsAreReadUpdatedAndDeleted)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "a1"}, {"B", "b1"}}));
    db->InsertRow("T", Row({{"GUID", "g2"}, {"A", "a2"}}));
    db->InsertRow("T", Row({{"GUID", "g3"}, {"A", "a2"}}));

    // HasRow and GetRow take a column and value, or a whole where clause from the caller.
    EXPECT_TRUE(db->HasRow("T", "GUID", "g2"));
    EXPECT_FALSE(db->HasRow("T", "GUID", "g9"));
    EXPECT_TRUE(db->HasRow("T", "A='a2' AND GUID='g3'"));

    // only the non-null cells, in column order; several matches give the first
    const nSqlRow row = db->GetRow("T", "A", "a2");
    EXPECT_EQ("A GUID", sqltest::Join(row.GetColumns()));
    EXPECT_EQ("a2 g2", sqltest::Join(row.GetValues()));
    EXPECT_EQ(0, db->GetRow("T", "GUID", "g9").GetColumns().Size());
    // or with a where clause of the caller's
    EXPECT_EQ("a2 g3", sqltest::Join(db->GetRow("T", "A='a2' AND GUID<>'g2'").GetValues()));
    EXPECT_EQ("A B GUID", sqltest::Join(db->GetRow("T", "B IS NOT NULL").GetColumns()));
    EXPECT_EQ(0, db->GetRow("T", "A='a9'").GetColumns().Size());

    // an update touches the given columns of the matching row only
    db->UpdateRow("T", "GUID", "g1", Row({{"B", "changed"}}));
    db->UpdateRow("T", "A='a2'", Row({{"B", "both"}}));
    EXPECT_EQ("a1,changed,g1|a2,both,g2|a2,both,g3", Select(db, "SELECT * FROM T"));

    db->DeleteRow("T", "GUID", "g2");
    EXPECT_EQ("a1,changed,g1|a2,both,g3", Select(db, "SELECT * FROM T"));
    // an empty where clause deletes every row but keeps the table.
    db->DeleteRow("T", "");
    EXPECT_EQ("", Select(db, "SELECT * FROM T"));
    EXPECT_TRUE(db->HasTable("T"));
}

// a lookup by value keeps its prepared statement: it must see every later
// change of rows and columns, whoever changed the schema, and fail as it
// always did once its table is gone
TEST_F(SqlTest, LookupsByValueFollowEveryChange)
{
    // cells prints the columns and values of a lookup by GUID; an empty row prints " = ".
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "a1"}}));
    auto cells = [db](const char* guid) {
        const nSqlRow row = db->GetRow("T", "GUID", guid);
        return sqltest::Join(row.GetColumns()) + " = " + sqltest::Join(row.GetValues());
    };
    EXPECT_EQ("A GUID = a1 g1", cells("g1"));
    db->UpdateRow("T", "GUID", "g1", Row({{"A", "changed"}, {"B", "b1"}}));
    EXPECT_EQ("A B GUID = changed b1 g1", cells("g1"));

    db->AddColumn("T", Names({"C"}));
    db->UpdateRow("T", "GUID", "g1", Row({{"C", "c1"}}));
    EXPECT_EQ("A B GUID C = changed b1 g1 c1", cells("g1"));
    // the column is added by raw SQL, not through the database, so the kept statement must still
    // notice it.
    Select(db, "ALTER TABLE T ADD COLUMN D TEXT");
    db->UpdateRow("T", "GUID", "g1", Row({{"D", "d1"}}));
    EXPECT_EQ("A B GUID C D = changed b1 g1 c1 d1", cells("g1"));

    db->BeginTransaction();
    db->InsertRow("T", Row({{"GUID", "g2"}, {"B", "b2"}}));
    // inside the open transaction the lookup already sees the uncommitted row.
    EXPECT_EQ("B GUID = b2 g2", cells("g2"));
    db->EndTransaction();
    EXPECT_EQ(" = ", cells("g3"));

    Select(db, "ALTER TABLE T RENAME TO Gone");
    // renaming by raw SQL must give the same fatal as a table that never existed; renaming back
    // makes the kept lookup work again.
    EXPECT_OSTREL_FATAL(db->GetRow("T", "GUID", "g1"), "nSQLite3Database::GetRow\\(\\): no table 'T'");
    db->RenameTable("Gone", "T");
    EXPECT_EQ("B GUID = b2 g2", cells("g2"));
    Select(db, "ALTER TABLE T RENAME TO Gone");
    Select(db, "CREATE TABLE T (GUID TEXT)");
    // the new T has only GUID, so a lookup on A is fatal and g1 is no longer found.
    EXPECT_OSTREL_FATAL(db->GetRow("T", "A", "changed"), "nSQLite3Database::GetRow\\(\\): table 'T' has no column 'A'");
    EXPECT_EQ(" = ", cells("g1"));
}

// a read run again goes through the statement kept from its last run: it
// must see every later change of rows and columns, whoever changed the
// schema, and fail as a fresh read does once its table is gone
TEST_F(SqlTest, ReadsRunAgainFollowEveryChange)
{
    // read is run many times through Select, so later runs reuse the kept statement.
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "a1"}}));
    const char* read = "SELECT * FROM T ORDER BY GUID";
    EXPECT_EQ("a1,g1", Select(db, read));
    db->InsertRow("T", Row({{"GUID", "g2"}, {"B", "b2"}}));
    EXPECT_EQ("a1,g1|b2,g2", Select(db, read));

    db->AddColumn("T", Names({"C"}));
    db->UpdateRow("T", "GUID", "g1", Row({{"C", "c1"}}));
    EXPECT_EQ("a1,g1,c1|b2,g2", Select(db, read));
    Select(db, "ALTER TABLE T ADD COLUMN D TEXT");
    db->UpdateRow("T", "GUID", "g2", Row({{"D", "d2"}}));
    EXPECT_EQ("a1,g1,c1|b2,g2,d2", Select(db, read));

    db->BeginTransaction();
    db->DeleteRow("T", "GUID", "g1");
    // inside the transaction the deleted row is already gone from the read.
    EXPECT_EQ("b2,g2,d2", Select(db, read));
    db->EndTransaction();

    // more texts than are kept: each reads what is there, the first too
    for (int i = 0; i < 40; i++)
    {
        const std::string text = "SELECT " + std::to_string(i) + ", count(*) FROM T";
        EXPECT_EQ(std::to_string(i) + ",1", Select(db, text.c_str())) << text;
    }
    EXPECT_EQ("b2,g2,d2", Select(db, read));

    Select(db, "DROP TABLE T");
    // after the drop Select answers "failed", while a fresh query run with true is fatal with
    // SQLite's message.
    EXPECT_EQ("failed", Select(db, read));
    nSqlQuery* query = db->CreateQuery(read);
    EXPECT_OSTREL_FATAL(query->Execute(true), "sqlite3_get_table\\(\\) failed with 'no such table: T'");
    query->Release();
    // once T is made again, the same text reads the new row.
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g3"}}));
    EXPECT_EQ("g3", Select(db, read));
}

// a column dropped under a kept lookup: the lookup must fail as one that
// names a missing column, not compare the column's name as a text
TEST_F(SqlTest, AKeptLookupOfADroppedColumnFails)
{
    // g2 holds the value "A", the same as the column's name.
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    db->InsertRow("T", Row({{"GUID", "g1"}, {"A", "a1"}}));
    db->InsertRow("T", Row({{"GUID", "g2"}, {"A", "A"}}));
    EXPECT_STREQ("g1", db->GetRow("T", "A", "a1").GetValue("GUID").Get());
    // in SQLite a double-quoted name that matches no column is read as a string, so a lookup
    // falling back that way would compare against "A" and wrongly find g2.
    Select(db, "ALTER TABLE T DROP COLUMN A");
    for (const char* value : {"A", "a1"})
    {
        EXPECT_OSTREL_FATAL(db->GetRow("T", "A", value), "nSQLite3Database::GetRow\\(\\): table 'T' has no column 'A'")
            << value;
    }
}

TEST_F(SqlTest, ValuesCannotChangeTheStatement)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // each value holds quotes, statement breaks, a tab or non-ASCII bytes, and must be stored and
    // found exactly as given.
    const char* values[] = {
        "O'Brien", "''", "x'); DROP TABLE T; --", "a\" OR \"1\"=\"1", "' OR '1'='1", "tab\there", "\xc3\xa4\xc3\xb6\xc3\xbc",
    };
    // n counts the rows inserted; seven values give seven rows.
    int n = 0;
    for (const char* value : values)
    {
        const std::string guid = "g" + std::to_string(n++);
        db->InsertRow("T", Row({{"GUID", guid}, {"A", value}}));
        db->UpdateRow("T", "GUID", guid.c_str(), Row({{"B", value}}));
        const nSqlRow row = db->GetRow("T", "A", value);
        EXPECT_STREQ(value, row.GetValue("A").Get());
        EXPECT_STREQ(value, row.GetValue("B").Get());
        EXPECT_STREQ(guid.c_str(), row.GetValue("GUID").Get());
        EXPECT_TRUE(db->HasRow("T", "A", value)) << value;
    }
    // this text was never stored, so binding it as a value matches nothing.
    EXPECT_FALSE(db->HasRow("T", "A", "' OR 'x'='x"));
    EXPECT_EQ(std::to_string(n), Select(db, "SELECT count(*) FROM T"));
    // one of the stored values equals this text, so exactly that row goes and the count drops from
    // 7 to 6.
    db->DeleteRow("T", "A", "' OR '1'='1");
    EXPECT_EQ(std::to_string(n - 1), Select(db, "SELECT count(*) FROM T"));
}

TEST_F(SqlTest, NamesFromOutsideAreChecked)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // letters, digits after the first character, underscores and non-ASCII bytes pass.
    EXPECT_TRUE(nSQLite3Database::IsPlainName("GUID"));
    EXPECT_TRUE(nSQLite3Database::IsPlainName("_Entities"));
    EXPECT_TRUE(nSQLite3Database::IsPlainName("n\xc3\xa4me2"));
    // refused are the empty name, a leading digit, spaces, quotes and punctuation, brackets, and
    // an sqlite_ prefix in any letter case.
    for (const char* bad : {"", "2x", "a b", "a'b", "a\"b", "T;DROP", "a-b", "a.b", "sqlite_master", "SQLITE_x", "[x]"})
    {
        EXPECT_FALSE(nSQLite3Database::IsPlainName(bad)) << bad;
    }

    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // text that is not a plain name fails as "not a valid"; a plain name that does not exist fails
    // with no table or no column, and each message names the method.
    const Case cases[] = {
        {"table name", [db] { db->GetRow("T WHERE 1; DROP TABLE T", "GUID", "x"); }, "GetRow\\(\\): 'T WHERE 1; DROP"},
        {"missing table", [db] { db->HasRow("Nope", "1"); }, "HasRow\\(\\): no table 'Nope'"},
        {"missing column", [db] { db->GetRow("T", "Nope", "x"); }, "GetRow\\(\\): table 'T' has no column 'Nope'"},
        {"row column", [db] { db->InsertRow("T", Row({{"GUID", "g"}, {"Nope", "x"}})); }, "InsertRow\\(\\): table 'T' has no column 'Nope'"},
        {"update column", [db] { db->UpdateRow("T", "GUID", "g", Row({{"A=1,B", "x"}})); }, "UpdateRow\\(\\): 'A=1,B' is not a valid"},
        {"new column", [db] { db->AddColumn("T", Names({"C", "D' TEXT, 'E"})); }, "AddColumn\\(\\): 'D' TEXT, 'E' is not a valid"},
        {"new table", [db] { db->CreateTable("X(Y); --", Names({"A"}), ""); }, "CreateTable\\(\\): 'X\\(Y\\); --' is not a valid"},
        {"index column", [db] { db->CreateIndex("T", Names({"Nope"})); }, "CreateIndex\\(\\): table 'T' has no column 'Nope'"},
        {"internal table", [db] { db->DeleteRow("sqlite_master", ""); }, "DeleteRow\\(\\): 'sqlite_master' is not a valid"},
    };
    for (const Case& c : cases)
    {
        EXPECT_OSTREL_FATAL(c.call(), c.message) << c.what;
    }
}

TEST_F(SqlTest, FailedStatementsAreFatalWithTheirMessage)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // the row has two column names but one value.
    nSqlRow mismatched(Names({"A", "B"}), Names({"1"}));
    // InsertRow reaches SQLite and fails there, while UpdateRow stops earlier at its size
    // assertion.
    EXPECT_OSTREL_FATAL(db->InsertRow("T", mismatched),
                        "nSQLite3Database::InsertRow\\(\\): sqlite3_exec\\(\\) failed with '1 values for 2 columns'");
    EXPECT_OSTREL_FATAL(db->UpdateRow("T", "GUID", "g", mismatched),
                        "expression: row.GetColumns\\(\\).Size\\(\\) == row.GetValues\\(\\).Size\\(\\)");
    EXPECT_OSTREL_FATAL(db->DeleteRow("T", "A === 'x'"),
                        "nSQLite3Database::DeleteRow\\(\\): sqlite3_exec\\(\\) failed with 'near \"=\": syntax error'");
    // a where clause carrying a second statement is refused by the query.
    EXPECT_OSTREL_FATAL(db->HasRow("T", "A='x'; DELETE FROM T"),
                        "nSQLite3Query::Execute\\(\\): sqlite3_get_table\\(\\) failed with 'text holds more than one statement'");
    // no index exists, so dropping T_Index fails in SQLite.
    EXPECT_OSTREL_FATAL(db->DropIndex("T"), "nSQLite3Query::Execute\\(\\): sqlite3_get_table\\(\\) failed with 'no such index: T_Index'");
    EXPECT_OSTREL_FATAL(
        {
            db->BeginTransaction();
            db->BeginTransaction();
        },
        "nSQLite3Database::BeginTransaction\\(\\): sqlite3_exec\\(\\) failed with 'cannot start a transaction within a transaction'");
    EXPECT_OSTREL_FATAL(db->EndTransaction(), "nSQLite3Database::EndTransaction\\(\\): sqlite3_exec\\(\\) failed with");
}

TEST_F(SqlTest, ClosedDatabaseIsRefused)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // after unload the calls below must fail at their assertions, not reach SQLite.
    db->Unload();
    EXPECT_FALSE(db->IsLoaded());
    EXPECT_OSTREL_FATAL(db->HasTable("T"), "expression: this->IsLoaded\\(\\)");
    EXPECT_OSTREL_FATAL(db->GetRow("T", "GUID", "x"), "expression: this->IsLoaded\\(\\)");
    // BeginTransaction checks the handle itself rather than IsLoaded.
    EXPECT_OSTREL_FATAL(db->BeginTransaction(), "expression: this->sqliteHandle");
    EXPECT_OSTREL_FATAL(db->DropTable(""), "expression: this->IsLoaded\\(\\)");
    // loading again reopens the same file
    ASSERT_TRUE(db->Load());
    EXPECT_TRUE(db->HasTable("T"));
    // once loaded, the empty name trips DropTable's next check, the name assertion.
    EXPECT_OSTREL_FATAL(db->DropTable(""), "expression: tableName.IsValid\\(\\)");
}

TEST_F(SqlTest, TransactionGroupsWrites)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // the fifty inserts are committed together at EndTransaction.
    db->BeginTransaction();
    for (int i = 0; i < 50; i++)
    {
        db->InsertRow("T", Row({{"GUID", "g" + std::to_string(i)}, {"A", std::to_string(i)}}));
    }
    db->EndTransaction();
    EXPECT_EQ("50", Select(db, "SELECT count(*) FROM T"));
    // a transaction left open when the database closes is dropped
    db->BeginTransaction();
    db->DeleteRow("T", "");
    // unloading with the delete still uncommitted drops it, so all 50 rows are back after Load.
    db->Unload();
    ASSERT_TRUE(db->Load());
    EXPECT_EQ("50", Select(db, "SELECT count(*) FROM T"));
}
