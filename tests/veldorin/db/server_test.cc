//------------------------------------------------------------------------------
//  Db::Server: opening, global attributes, transactions and the query
//  builders.
//------------------------------------------------------------------------------
#include "dbtest.h"

#include "attr/attributes.h"
#include "db/writer.h"
#include "foundation/factory.h"
#include "support/testenv.h"

#include <functional>

using Db::Attribute;

namespace
{
// what labels the case in failure output, build makes the query from the server, and statement is
// its exact expected text.
struct BuilderCase
{
    const char* what;
    std::function<Ptr<Db::Query>(Db::Server*)> build;
    const char* statement;
};
}

// Every server builder must give exactly the listed SQL. Each quote inside an argument is doubled,
// so it's becomes 'it''s' and 'Ship' becomes '''Ship'''.
TEST_F(DbTest, BuildersProduceTheirExactStatementsWithQuotesDoubled)
{
    // The level builders write _Entities bare, while the category, template and instance builders
    // put the table name in quotes. a''b grows to a''''b because both of its quotes are doubled.
    const BuilderCase cases[] = {
        {"levels", [](Db::Server* s) { return s->CreateLevelsQuery(); },
         "SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='.Levels'"},
        {"level", [](Db::Server* s) { return s->CreateLevelQuery("stage1"); },
         "SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='.Levels' AND Id='stage1'"},
        {"level quoted", [](Db::Server* s) { return s->CreateLevelQuery("it's"); },
         "SELECT * FROM _Entities WHERE _Type='TEMPLATE' AND _Category='.Levels' AND Id='it''s'"},
        {"categories", [](Db::Server* s) { return s->CreateCategoriesQuery(); }, "SELECT * FROM '_Categories'"},
        {"category", [](Db::Server* s) { return s->CreateCategoryQuery("Sh'ip"); },
         "SELECT * FROM '_Categories' WHERE Name='Sh''ip'"},
        {"level category guids", [](Db::Server* s) { return s->CreateLevelCategoryGuidsQuery("st'1", "'Ship'"); },
         "SELECT GUID FROM '_Entities' WHERE _Type='INSTANCE' AND _Level='st''1' AND _Category='''Ship'''"},
        {"level category", [](Db::Server* s) { return s->CreateLevelCategoryQuery("stage1", "a''b"); },
         "SELECT * FROM '_Entities' WHERE _Type='INSTANCE' AND _Level='stage1' AND _Category='a''''b'"},
        {"category templates", [](Db::Server* s) { return s->CreateCategoryTemplatesQuery("Ship'"); },
         "SELECT * FROM '_Entities' WHERE _Type='TEMPLATE' AND _Category='Ship'''"},
        {"template", [](Db::Server* s) { return s->CreateTemplateQuery("Sh'ip", "fi'ghter"); },
         "SELECT * FROM '_Entities' WHERE _Type='TEMPLATE' AND _Category='Sh''ip' AND Id='fi''ghter'"},
        {"instance", [](Db::Server* s) { return s->CreateInstanceQuery("x' OR '1'='1"); },
         "SELECT * FROM '_Entities' WHERE _Type='INSTANCE' AND GUID='x'' OR ''1''=''1'"},
        {"text", [](Db::Server* s) { return s->CreateQuery("SELECT Name FROM _Entities"); },
         "SELECT Name FROM _Entities"},
        {"empty", [](Db::Server* s) { return s->CreateQuery(); }, ""},
    };
    for (const BuilderCase& c : cases)
    {
        // builders need no open database: they only prepare the statement
        Ptr<Db::Query> query = c.build(this->server.get());
        EXPECT_STREQ(c.statement, query->GetSqlStatement().Get()) << c.what;
    }
}

// The built statements run against MakeWorld's rows plus two categories, and the expected counts
// fix which rows each filter selects.
TEST_F(DbTest, BuiltQueriesFindTheirRowsAndQuotedArgumentsMatchNothingElse)
{
    this->OpenServer();
    this->MakeWorld();
    this->MakeTable("_Categories", {"Name"}, {{"Ship"}, {"Tree"}});

    Ptr<Db::Query> level = this->server->CreateLevelQuery("stage1");
    ASSERT_TRUE(level->Execute(true));
    ASSERT_EQ(1, level->GetNumRows());
    // The stage1 level template has StartLevel set to true.
    EXPECT_TRUE(level->GetAttr(Attr::StartLevel, 0).GetBool());

    Ptr<Db::Query> guids = this->server->CreateLevelCategoryGuidsQuery("stage1", "Ship");
    ASSERT_TRUE(guids->Execute(true));
    ASSERT_EQ(2, guids->GetNumRows());
    // This query selects GUID alone, so it has a single column, listed in row order g1 then g2.
    EXPECT_EQ(1, guids->GetNumColumns());
    EXPECT_STREQ("g1", guids->GetString(Attr::GUID, 0).Get());
    EXPECT_STREQ("g2", guids->GetString(Attr::GUID, 1).Get());

    struct Count
    {
        Ptr<Db::Query> query;
        int rows;
    };
    // Each entry pairs a query with the number of rows it must return. The last two pass quoted
    // text which, once doubled, matches no stored value.
    const Count counts[] = {
        {this->server->CreateLevelsQuery(), 2},
        {this->server->CreateCategoriesQuery(), 2},
        {this->server->CreateCategoryQuery("Tree"), 1},
        {this->server->CreateLevelCategoryQuery("stage2", "Ship"), 1},
        {this->server->CreateCategoryTemplatesQuery("Ship"), 1},
        {this->server->CreateTemplateQuery("Ship", "fighter"), 1},
        {this->server->CreateInstanceQuery("g3"), 1},
        // an argument that tries to widen the condition stays one value
        {this->server->CreateInstanceQuery("x' OR '1'='1"), 0},
        {this->server->CreateLevelQuery("' OR _Type='INSTANCE"), 0},
    };
    for (const Count& c : counts)
    {
        // The statement text goes into the failure message, so a failing entry shows which query
        // it was.
        ASSERT_TRUE(c.query->Execute(true)) << c.query->GetSqlStatement().Get();
        EXPECT_EQ(c.rows, c.query->GetNumRows()) << c.query->GetSqlStatement().Get();
    }
}

// Builders that take names assert that each one is non-empty. The level and category builders
// share one check, so either empty argument fails it.
TEST_F(DbTest, BuildersRefuseEmptyArguments)
{
    struct Case
    {
        std::function<void(Db::Server*)> build;
        const char* expression;
    };
    const Case cases[] = {
        {[](Db::Server* s) { s->CreateLevelCategoryGuidsQuery("", "Ship"); },
         "levelName.IsValid\\(\\) && categoryName.IsValid\\(\\)"},
        {[](Db::Server* s) { s->CreateLevelCategoryQuery("stage1", ""); },
         "levelName.IsValid\\(\\) && categoryName.IsValid\\(\\)"},
        {[](Db::Server* s) { s->CreateCategoryTemplatesQuery(""); }, "categoryName.IsValid\\(\\)"},
        {[](Db::Server* s) { s->CreateTemplateQuery("", "fighter"); }, "categoryName.IsValid\\(\\)"},
        {[](Db::Server* s) { s->CreateInstanceQuery(""); }, "guid.IsValid\\(\\)"},
    };
    for (const Case& c : cases)
    {
        EXPECT_OSTREL_FATAL(c.build(this->server.get()), c.expression);
    }
}

// A global attribute set while open is stored in GlobalAttributes and read back after reopening.
// The table keeps one row, with one column per attribute.
TEST_F(DbTest, CurrentLevelSurvivesCloseAndReopenInExactlyOneRow)
{
    this->OpenServer();
    EXPECT_FALSE(this->server->HasGlobalAttr(Attr::CurrentLevel));
    this->server->SetGlobalAttr(Attribute(Attr::CurrentLevel, nString("stage1")));
    this->ReopenServer();
    EXPECT_STREQ("stage1", this->server->GetGlobalAttr(Attr::CurrentLevel).GetString().Get());
    // The table holds one row with the single value stage1.
    EXPECT_EQ("stage1", this->Select("SELECT * FROM GlobalAttributes"));

    // a second save replaces the row instead of adding one; quotes survive
    this->server->SetGlobalAttr(Attribute(Attr::CurrentLevel, nString("it's stage2")));
    // A second attribute adds a column, so the one row then holds CurrentLevel and Time.
    this->server->SetGlobalAttr(Attribute(Attr::Time, 12.5f));
    this->ReopenServer();
    EXPECT_STREQ("it's stage2", this->server->GetGlobalAttr(Attr::CurrentLevel).GetString().Get());
    EXPECT_EQ(12.5f, this->server->GetGlobalAttr(Attr::Time).GetFloat());
    EXPECT_EQ("it's stage2,12.500000", this->Select("SELECT * FROM GlobalAttributes"));
    EXPECT_EQ(2, this->server->GetSqlDatabase()->GetColumns("GlobalAttributes").Size());
}

// A database without GlobalAttributes opens with no globals, and closing it with none set creates
// no table.
TEST_F(DbTest, DatabaseWithoutGlobalsOpensEmptyAndCloseWritesNothing)
{
    this->OpenServer();
    this->MakeWorld();
    EXPECT_FALSE(this->server->GetSqlDatabase()->HasTable("GlobalAttributes"));
    this->ReopenServer();
    EXPECT_FALSE(this->server->HasGlobalAttr(Attr::CurrentLevel));
    EXPECT_FALSE(this->server->GetSqlDatabase()->HasTable("GlobalAttributes"));

    // a table without its row holds no globals either
    this->MakeTable("GlobalAttributes", {"CurrentLevel"}, {});
    // The table with no row reopens without error and still yields no CurrentLevel.
    this->ReopenServer();
    EXPECT_FALSE(this->server->HasGlobalAttr(Attr::CurrentLevel));
}

TEST_F(DbTest, OpenFailsWhenTheDatabaseCannotBeOpened)
{
    // the SQL layer hands out one database per base name: "world" is taken
    nSqlDatabase* other = this->sqlServer->NewDatabase("export:other/world.db3");
    ASSERT_NE(nullptr, other);
    EXPECT_FALSE(this->server->Open());
    EXPECT_FALSE(this->server->IsOpen());
    // closed: transactions are ignored, everything else refuses
    this->server->BeginTransaction();
    this->server->EndTransaction();
    EXPECT_OSTREL_FATAL(this->server->GetGlobalAttr(Attr::CurrentLevel), "this->IsOpen\\(\\)");
    EXPECT_OSTREL_FATAL(this->server->SetGlobalAttr(Attribute(Attr::CurrentLevel, nString("x"))),
                        "this->IsOpen\\(\\)");
    EXPECT_OSTREL_FATAL(this->server->Close(), "this->IsOpen\\(\\)");
    // A failed Open leaves no database, so GetSqlDatabase goes through a null reference.
    EXPECT_OSTREL_FATAL(this->server->GetSqlDatabase(), "Null pointer access through nRef!");
    // Releasing the other database frees the name, and the next Open succeeds.
    other->Release();

    EXPECT_TRUE(this->server->Open());
    // Calling Open on a server that is already open is fatal.
    EXPECT_OSTREL_FATAL(this->server->Open(), "!this->IsOpen\\(\\)");
}

// The fixture's server is the singleton, and a second Create asserts. Server, Query and Entity can
// be created by name through the factory, and Reader and Writer cannot.
TEST_F(DbTest, OneServerAtATimeAndCreatableByName)
{
    EXPECT_EQ(this->server.get(), Db::Server::Instance());
    EXPECT_OSTREL_FATAL(Db::Server::Create(), "0 == Singleton");
    Foundation::Factory* factory = Foundation::Factory::Instance();
    for (const char* name : {"Db::Server", "Db::Query", "Db::Entity"})
    {
        EXPECT_TRUE(factory->Has(name)) << name;
    }
    EXPECT_FALSE(factory->Has("Db::Reader"));
    EXPECT_FALSE(factory->Has("Db::Writer"));
}

// Transactions nest. The server is still in the outer transaction after the writer closes, and the
// outer EndTransaction makes the writer's change visible.
TEST_F(DbTest, NestedTransactionsJoinTheOutermostOne)
{
    this->OpenServer();
    this->MakeWorld();
    this->server->BeginTransaction();
    // the writer brackets its own commit; inside ours that must not begin a
    // second SQL transaction
    Ptr<Db::Writer> writer = Db::Writer::Create();
    writer->SetTableName("_Entities");
    writer->Open();
    writer->BeginRow();
    writer->SetAttr(Attribute(Attr::GUID, nString("g1")));
    writer->SetAttr(Attribute(Attr::Name, nString("Changed")));
    writer->EndRow();
    writer->Close();
    EXPECT_TRUE(this->server->IsInTransaction());
    this->server->EndTransaction();
    EXPECT_FALSE(this->server->IsInTransaction());
    EXPECT_EQ("Changed", this->Select("SELECT Name FROM _Entities WHERE GUID='g1'"));
    // One EndTransaction more than BeginTransaction is fatal.
    EXPECT_OSTREL_FATAL(this->server->EndTransaction(), "EndTransaction\\(\\) without BeginTransaction\\(\\)");
}

// Reopening closes the server while a transaction is open. Both the deleted row and the new global
// survive, so Close committed them.
TEST_F(DbTest, CloseCommitsAnUnfinishedTransaction)
{
    this->OpenServer();
    this->MakeWorld();
    this->server->BeginTransaction();
    this->Sql()->DeleteRow("_Entities", "GUID", "g1");
    this->server->SetGlobalAttr(Attribute(Attr::CurrentLevel, nString("stage2")));
    this->ReopenServer();
    EXPECT_FALSE(this->server->IsInTransaction());
    EXPECT_EQ("", this->Select("SELECT GUID FROM _Entities WHERE GUID='g1'"));
    EXPECT_STREQ("stage2", this->server->GetGlobalAttr(Attr::CurrentLevel).GetString().Get());
}
