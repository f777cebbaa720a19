/*
 * Drives the database's script commands by name through Call, with string arguments, and checks
 * the text each one answers. The first test runs one table of cases in order, so each step sees
 * the tables and rows left by the ones before it. The other tests check that mismatched name and
 * value lists print a message and write nothing, and that bad statements or names are fatal.
 */
#include "sqltest.h"

#include "support/cmdcall.h"
#include "support/testenv.h"

using cmdcall::Call;
using sqltest::Select;

TEST_F(SqlTest, ScriptCommandsWorkOnTheDatabase)
{
    // newdatabase answers the pool path built from the file's base name; a second call for the
    // same open file answers "null".
    EXPECT_EQ("/sys/share/rsrc/db/world", Call(sqlServer, "newdatabase", {"export:db/world.db3"}));
    nSqlDatabase* db = static_cast<nSqlDatabase*>(ks->Lookup("/sys/share/rsrc/db/world"));
    ASSERT_NE(nullptr, db);
    // kept in world, the member the lifecycle test clears after releasing its database.
    this->world = db;
    EXPECT_EQ("null", Call(sqlServer, "newdatabase", {"export:db/world.db3"}));

    struct Case
    {
        const char* cmd;
        std::vector<std::string> in;
        const char* out;
    };
    // "A\tB  GUID" shows that tabs and repeated spaces both split names, and getrow's "O'Brien g1"
    // gives values in column order with the null B left out.
    const Case cases[] = {
        {"hastable", {"T"}, "false"},
        {"createtable", {"T", "A\tB  GUID", "GUID"}, ""},
        {"createtable", {"U", "X", ""}, ""},
        {"hastable", {"T"}, "true"},
        {"gettables", {}, "T U"},
        {"getcolumns", {"T"}, "A B GUID"},
        {"insertrow", {"T", "GUID A", "g1 O'Brien"}, ""},
        {"insertrow", {"T", "GUID B", "g2 b2"}, ""},
        {"hasrow", {"T", "GUID", "g1"}, "true"},
        {"hasrow", {"T", "A", "O'Brien"}, "true"},
        {"hasrow", {"T", "GUID", "g9"}, "false"},
        {"getrow", {"T", "GUID", "g1"}, "O'Brien g1"},
        {"getrow", {"T", "GUID", "g9"}, ""},
        {"updaterow", {"T", "GUID", "g2", "A B", "a2 new"}, ""},
        {"getrow", {"T", "GUID", "g2"}, "a2 new g2"},
        {"updatetable", {"T", "B C"}, ""},
        {"getcolumns", {"T"}, "A B GUID C"},
        {"hasindex", {"T"}, "false"},
        {"createindex", {"T", "GUID C"}, ""},
        {"hasindex", {"T"}, "true"},
        {"deleteindex", {"T"}, ""},
        {"hasindex", {"T"}, "false"},
        {"deleterow", {"T", "GUID", "g1"}, ""},
        {"hasrow", {"T", "GUID", "g1"}, "false"},
        {"execute", {"INSERT INTO U (X) VALUES ('x')"}, "NOT IMPLEMENTED YET"},
        {"renametable", {"U", "V"}, ""},
        {"gettables", {}, "T V"},
        {"deletetable", {"V"}, ""},
        {"gettables", {}, "T"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.out, Call(db, c.cmd, c.in)) << c.cmd;
    }
    // g1 is deleted and g2's A and B were rewritten, so one row is left.
    EXPECT_EQ("a2,new,g2", Select(db, "SELECT * FROM T"));
}

TEST_F(SqlTest, MismatchedRowListsInScriptWriteNothing)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    Call(db, "insertrow", {"T", "GUID A", "g1 a1"});
    const std::string before = Select(db, "SELECT * FROM T");

    // the commands answer "" whether or not they write, so only the printed message tells a
    // refused call apart.
    testing::internal::CaptureStdout();
    EXPECT_EQ("", Call(db, "updaterow", {"T", "GUID", "g1", "A B", "only-one"}));
    EXPECT_EQ("", Call(db, "updaterow", {"T", "GUID", "g1", "A", "one two"}));
    EXPECT_EQ("", Call(db, "insertrow", {"T", "GUID A B", "g2 a2"}));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("nsqldatabase updaterow: 2 column names but 1 values, nothing written"));
    EXPECT_NE(std::string::npos, output.find("nsqldatabase updaterow: 1 column names but 2 values, nothing written"));
    EXPECT_NE(std::string::npos, output.find("nsqldatabase insertrow: 3 column names but 2 values, nothing written"));
    // compared with the snapshot taken before the three calls, which shows none of them wrote a
    // cell.
    EXPECT_EQ(before, Select(db, "SELECT * FROM T"));
}

TEST_F(SqlTest, ScriptErrorsInStatementsAreFatal)
{
    nSqlDatabase* db = this->OpenWorld();
    this->MakeTable(db);
    // the message is a pattern, so parentheses are escaped.
    EXPECT_OSTREL_FATAL(Call(db, "execute", {"SELEC 1"}), "nSQLite3Query::Execute\\(\\): sqlite3_get_table\\(\\) failed with");
    // a column argument holding SQL is refused as a name before any statement runs.
    EXPECT_OSTREL_FATAL(Call(db, "getrow", {"T", "GUID=GUID OR 1", "x"}), "GetRow\\(\\): 'GUID=GUID OR 1' is not a valid");
}
