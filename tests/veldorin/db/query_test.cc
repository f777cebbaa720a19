//------------------------------------------------------------------------------
//  Db::Query: statement building, typed results and the unknown-column
//  failure.
//------------------------------------------------------------------------------
#include "dbtest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "db/query.h"
#include "support/testenv.h"

#include <functional>

using Db::Attribute;

// Each case gives a fresh query on _Entities some attributes, runs one builder and compares the
// text exactly, including the double space before each condition and the trailing space after it.
TEST_F(DbTest, SelectAndDeleteStatementsKeepTheirSpacing)
{
    // setup adds result or where attributes to the query, select picks the select builder over the
    // delete builder, and statement is the exact text expected.
    struct Case
    {
        std::function<void(Db::Query*)> setup;
        bool select;
        const char* statement;
    };
    // The last two cases use the delete builder. In the second, a value written to widen the
    // condition stays one quoted literal, because each quote inside it is doubled.
    const Case cases[] = {
        {[](Db::Query*) {}, true, "SELECT * FROM _Entities"},
        {[](Db::Query* q) {
             // Result attributes replace the * with their names, joined by commas without spaces,
             // in the order they were added.
             q->AddResultAttr(Attr::GUID);
             q->AddResultAttr(Attr::Name);
         },
         true, "SELECT GUID,Name FROM _Entities"},
        {[](Db::Query* q) {
             // Conditions are joined with AND, and each one is written as a space, the negation
             // slot and then (Name='value').
             q->AddWhereAttr(Attribute(Attr::_Type, nString("INSTANCE")));
             q->AddWhereAttr(Attribute(Attr::_Level, nString("stage1")));
         },
         true, "SELECT * FROM _Entities WHERE  (_Type='INSTANCE') AND  (_Level='stage1') "},
        {[](Db::Query* q) {
             // Passing true as the second argument puts NOT in the negation slot. The quote in
             // it's is doubled, giving 'it''s'.
             q->AddWhereAttr(Attribute(Attr::Name, nString("it's")), true);
             // Non-string values go in as quoted text: true as 'true' and 1.5f as '1.500000' with
             // six decimals.
             q->AddWhereAttr(Attribute(Attr::StartLevel, true));
             q->AddWhereAttr(Attribute(Attr::Time, 1.5f));
         },
         true, "SELECT * FROM _Entities WHERE NOT (Name='it''s') AND  (StartLevel='true') AND  (Time='1.500000') "},
        {[](Db::Query* q) { q->AddWhereAttr(Attribute(Attr::GUID, nString("x"))); }, false,
         "DELETE FROM _Entities WHERE  (GUID='x') "},
        {[](Db::Query* q) { q->AddWhereAttr(Attribute(Attr::GUID, nString("x' OR '1'='1"))); }, false,
         "DELETE FROM _Entities WHERE  (GUID='x'' OR ''1''=''1') "},
    };
    for (const Case& c : cases)
    {
        Ptr<Db::Query> query = Db::Query::Create();
        query->SetTableName("_Entities");
        // setup must run before the builder, because the builder turns the attributes added so far
        // into text.
        c.setup(query);
        if (c.select)
        {
            query->BuildSelectStatement();
        }
        else
        {
            query->BuildDeleteStatement();
        }
        EXPECT_STREQ(c.statement, query->GetSqlStatement().Get());
    }
}

// Builders and Execute assert their preconditions as fatal errors. The expected text is a regular
// expression, which is why the parentheses are escaped.
TEST_F(DbTest, StatementsNeedTableConditionsAndText)
{
    Ptr<Db::Query> query = Db::Query::Create();
    // No table name has been set yet.
    EXPECT_OSTREL_FATAL(query->BuildSelectStatement(), "this->tableName.IsValid\\(\\)");
    // No builder has run, so the query has no statement text to execute.
    EXPECT_OSTREL_FATAL(query->Execute(true), "this->sqlStatement.IsValid\\(\\)");
    query->SetTableName("_Entities");
    // a delete without conditions would empty the table
    EXPECT_OSTREL_FATAL(query->BuildDeleteStatement(), "this->whereAttrs.Size\\(\\) > 0");
}

// Each cell is parsed by the attribute type of its column. Row 0 holds well-formed text and row 1
// malformed or empty text.
TEST_F(DbTest, ResultCellsTakeTheirColumnsTypeAndNullCellsStayEmpty)
{
    this->OpenServer();
    this->MakeTable("T", {"GUID", "AnimIndex", "Time", "Moving", "Center", "LightColor", "Transform", "Name"},
                    {
                        {"a", "-7", "2.25", "yes", "1,2.5,-3", "0.1 0.2 0.3 0.4",
                         "1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1", ""},
                        {"b", "12abc", "x", "off", "", "", "", "O'Brien"},
                    });
    Ptr<Db::Query> query = this->server->CreateQuery("SELECT * FROM T");
    ASSERT_TRUE(query->Execute(true));
    ASSERT_EQ(2, query->GetNumRows());
    ASSERT_EQ(8, query->GetNumColumns());

    EXPECT_EQ(-7, query->GetInt(Attr::AnimIndex, 0));
    EXPECT_EQ(2.25f, query->GetFloat(Attr::Time, 0));
    // 'yes' reads as true here, and 'off' in row 1 reads as false.
    EXPECT_TRUE(query->GetBool(Attr::Moving, 0));
    // Vector3 text is split on commas, so '1,2.5,-3' gives z = -3.
    EXPECT_EQ(-3.0f, query->GetVector3(Attr::Center, 0).z);
    // Vector4 text is split on spaces, so the fourth value of '0.1 0.2 0.3 0.4' gives w = 0.4.
    EXPECT_EQ(0.4f, query->GetVector4(Attr::LightColor, 0).w);
    // The sixteen values fill the matrix row by row, so 5, 6, 7 land in m[3][0], m[3][1] and
    // m[3][2], and m[3][1] is 6.
    EXPECT_EQ(6.0f, query->GetMatrix44(Attr::Transform, 0).m[3][1]);
    // Malformed text still reads: '12abc' gives its leading 12, and 'x' gives 0.0.
    EXPECT_EQ(12, query->GetInt(Attr::AnimIndex, 1));
    EXPECT_EQ(0.0f, query->GetFloat(Attr::Time, 1));
    EXPECT_FALSE(query->GetBool(Attr::Moving, 1));
    // The apostrophe comes back unchanged.
    EXPECT_STREQ("O'Brien", query->GetString(Attr::Name, 1).Get());

    // NULL cells: no value, no id
    EXPECT_FALSE(query->HasAttrValue(Attr::Name, 0));
    // An empty cell gives an attribute that is both invalid and empty, not a string attribute
    // holding no text.
    EXPECT_FALSE(query->GetAttr(Attr::Name, 0).IsValid());
    EXPECT_TRUE(query->GetAttr(Attr::Name, 0).IsEmpty());
    EXPECT_FALSE(query->HasAttrValue(Attr::Center, 1));
    // Id is not a column of T at all, and GetAttr returns an invalid attribute for it as well.
    EXPECT_FALSE(query->GetAttr(Attr::Id, 0).IsValid());
    // only row 0 decides whether a column is there
    EXPECT_TRUE(query->HasColumn(Attr::Center));
    // Name is empty in row 0, so no Name column is reported, although row 1 holds O'Brien.
    EXPECT_FALSE(query->HasColumn(Attr::Name));
    // Typed getters assert on an invalid attribute, so a cell that may be empty needs HasAttrValue
    // first.
    EXPECT_OSTREL_FATAL(query->GetString(Attr::Name, 0), "programmer says: Attribute is in result table at given "
                                                          "rowindex\nexpression: attribute.IsValid\\(\\)");
}

// Result columns come in the order the select names them, and each Execute reads the table again,
// so later changes show.
TEST_F(DbTest, ResultColumnsFollowTheSelectAndEveryExecuteRebuilds)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Query> query = this->server->CreateQuery();
    query->SetTableName("_Entities");
    query->AddResultAttr(Attr::Name);
    query->AddResultAttr(Attr::GUID);
    query->AddWhereAttr(Attribute(Attr::_Level, nString("stage1")));
    query->BuildSelectStatement();
    ASSERT_TRUE(query->Execute(true));
    ASSERT_EQ(2, query->GetNumRows());
    // GetCell takes the column first and the row second. Column 0 is Name because Name was added
    // first, and column 1 of row 1 holds the GUID g2.
    EXPECT_TRUE(query->GetCell(0, 1).GetAttributeID() == Attr::Name);
    EXPECT_STREQ("g2", query->GetCell(1, 1).GetString().Get());
    // AnimIndex exists in the table but was not selected, so the result has no such column.
    EXPECT_FALSE(query->HasColumn(Attr::AnimIndex));

    // The row is deleted through SQL directly, not through the query. Running the same statement
    // again finds one row.
    this->Sql()->DeleteRow("_Entities", "GUID", "g1");
    ASSERT_TRUE(query->Execute(true));
    ASSERT_EQ(1, query->GetNumRows());
    EXPECT_STREQ("Blue", query->GetString(Attr::Name, 0).Get());

    // the same name twice gives two columns with the value
    Ptr<Db::Query> twice = this->server->CreateQuery("SELECT Name, GUID, Name FROM _Entities WHERE GUID='g3'");
    // Repeated names are not merged: three columns come back, and column 2 holds Name again.
    ASSERT_TRUE(twice->Execute(true));
    ASSERT_EQ(3, twice->GetNumColumns());
    EXPECT_STREQ("Green", twice->GetCell(2, 0).GetString().Get());
}

// a query that ended leaves its grid to the next: the next one's NULL cells
// must still be empty, not what the last one read there
TEST_F(DbTest, GridsPassedOnBetweenQueriesHoldNothingOld)
{
    this->OpenServer();
    this->MakeTable("T", {"GUID", "Name", "AnimIndex"}, {{"a", "Red", "1"}, {"b", "Blue", "2"}, {"c", "Gray", "3"}});
    this->MakeTable("U", {"GUID", "Name"}, {{"x", ""}, {"y", "Green"}});
    {
        // first fills a three-row, three-column result and is released at the closing brace,
        // before second runs.
        Ptr<Db::Query> first = this->server->CreateQuery("SELECT * FROM T");
        ASSERT_TRUE(first->Execute(true));
        EXPECT_STREQ("Blue", first->GetString(Attr::Name, 1).Get());
        EXPECT_EQ(3, first->GetInt(Attr::AnimIndex, 2));
    }
    // second's result is smaller, two rows by two columns. Its empty Name in row 0 must not show
    // first's Red from the same position.
    Ptr<Db::Query> second = this->server->CreateQuery("SELECT * FROM U");
    ASSERT_TRUE(second->Execute(true));
    ASSERT_EQ(2, second->GetNumRows());
    ASSERT_EQ(2, second->GetNumColumns());
    EXPECT_FALSE(second->HasAttrValue(Attr::Name, 0));
    EXPECT_FALSE(second->GetCell(1, 0).IsValid());
    EXPECT_STREQ("Green", second->GetString(Attr::Name, 1).Get());
    // AnimIndex is not a column of U, so nothing from first's third column may appear here.
    EXPECT_FALSE(second->HasAttrValue(Attr::AnimIndex, 1));
}

TEST_F(DbTest, NoRowsAndFailedStatementsGiveAnEmptyResult)
{
    this->OpenServer();
    this->MakeWorld();
    Ptr<Db::Query> query = this->server->CreateQuery("SELECT * FROM _Entities WHERE GUID='none'");
    ASSERT_TRUE(query->Execute(true));
    EXPECT_EQ(0, query->GetNumRows());
    // With no rows there is no row 0 to take columns from, so the column count is 0 as well.
    EXPECT_EQ(0, query->GetNumColumns());
    EXPECT_FALSE(query->HasColumn(Attr::GUID));

    Ptr<Db::Query> broken = this->server->CreateQuery("SELECT * FROM NoSuchTable");
    // With false, a failing statement only returns false and leaves the result empty. With true,
    // the same failure is fatal and carries SQLite's message.
    EXPECT_FALSE(broken->Execute(false));
    EXPECT_EQ(0, broken->GetNumRows());
    EXPECT_OSTREL_FATAL(broken->Execute(true), "nSQLite3Query::Execute\\(\\): sqlite3_get_table\\(\\) failed with "
                                               "'no such table: NoSuchTable'");
}

// A result column whose name is no known attribute ends Execute fatally. The message names the
// table, the column and the statement.
TEST_F(DbTest, ResultColumnThatIsNoAttributeIsFatal)
{
    this->OpenServer();
    this->MakeTable("_Entities", {"GUID", "Bogus", "Unused"}, {{"g1", "x", ""}});
    Ptr<Db::Query> query = this->server->CreateQuery();
    query->SetTableName("_Entities");
    query->BuildSelectStatement();
    EXPECT_OSTREL_FATAL(query->Execute(true), "Query::Execute\\(\\): Error in table \"_Entities\", unknown "
                                              "attribute ID \"Bogus\"\n\\(SQL Statement: SELECT \\* FROM "
                                              "_Entities\\)");

    // a column that is NULL everywhere never reaches the lookup
    Ptr<Db::Query> unused = this->server->CreateQuery("SELECT GUID, Unused FROM _Entities");
    ASSERT_TRUE(unused->Execute(true));
    // Only GUID remains as a column, so Unused does not count as one.
    EXPECT_EQ(1, unused->GetNumColumns());
}

// No OpenServer call was made, so the server holds no database and Execute fails on a null
// reference.
TEST_F(DbTest, ExecuteNeedsAnOpenServer)
{
    Ptr<Db::Query> query = this->server->CreateQuery("SELECT * FROM _Entities");
    EXPECT_OSTREL_FATAL(query->Execute(true), "Null pointer access through nRef!");
}
