//------------------------------------------------------------------------------
//  Managers::FactoryManager: the blueprints file, entities by category,
//  template and instance rows of the world database, GUIDs.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "attr/attributes.h"
#include "db/reader.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "application/frameworkclasses.h"
#include "foundation/factory.h"
#include "game/entity.h"
#include "game/property.h"
#include "kernel/nkernelserver.h"
#include "managers/factorymanager.h"
#include "message/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlrow.h"
#include "support/sqlkernel.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

//------------------------------------------------------------------------------
//  Property classes the test blueprints name.
//------------------------------------------------------------------------------
namespace Properties
{
// A minimal property exists only so blueprint names resolve. Its RTTI name is what PropertyClasses
// reports.
class FactoryTestAProperty : public Game::Property
{
    VL_DECLARE_FACTORY(FactoryTestAProperty)
public:
    virtual ~FactoryTestAProperty() {}
};

class FactoryTestBProperty : public Game::Property
{
    VL_DECLARE_FACTORY(FactoryTestBProperty)
public:
    virtual ~FactoryTestBProperty() {}
};

/// attached in the live pool only
class FactoryTestLiveProperty : public Game::Property
{
    VL_DECLARE_FACTORY(FactoryTestLiveProperty)
public:
    virtual ~FactoryTestLiveProperty() {}
    // Reports only the live pool, so an entity built for the sleeping pool is made without this
    // property.
    int GetActiveEntityPools() const override { return Game::Entity::LivePool; }
};
}
VL_IMPLEMENT_FACTORY(Properties::FactoryTestAProperty, Game::Property)
VL_IMPLEMENT_FACTORY(Properties::FactoryTestBProperty, Game::Property)
VL_IMPLEMENT_FACTORY(Properties::FactoryTestLiveProperty, Game::Property)

namespace
{
/// the test's own creatable classes, once per process
void RegisterTestClasses()
{
    // Framework classes are registered first. The test properties are registered only when
    // AddModule accepts the module, which is what lets SetUp call this before every test.
    Foundation::Factory* factory = Foundation::Factory::Instance();
    FrameworkClasses(factory);
    if (factory->AddModule("factorymanagertest"))
    {
        Properties::FactoryTestAProperty::RegisterWithFactory(factory);
        Properties::FactoryTestBProperty::RegisterWithFactory(factory);
        Properties::FactoryTestLiveProperty::RegisterWithFactory(factory);
    }
}
}

namespace
{
// Ship appears twice, and both the Comment element and the Other element are passed over, leaving
// five blueprints: Ship, Rock, Ship, Turret, Broken. Turret names Ship as its C++ class, and
// Broken names a property class that is never registered.
const char* const StandardBluePrints =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<BluePrints>\n"
    "  <Entity type=\"Ship\" cppclass=\"Entity\">\n"
    "    <Property type=\"FactoryTestBProperty\"/>\n"
    "    <Comment type=\"ignored\"/>\n"
    "    <Property type=\"FactoryTestAProperty\"/>\n"
    "    <Property type=\"FactoryTestLiveProperty\"/>\n"
    "  </Entity>\n"
    "  <Other type=\"Ignored\" cppclass=\"Entity\"/>\n"
    "  <Entity type=\"Rock\" cppclass=\"Entity\"/>\n"
    "  <Entity type=\"Ship\" cppclass=\"Entity\">\n"
    "    <Property type=\"FactoryTestAProperty\"/>\n"
    "  </Entity>\n"
    "  <Entity type=\"Turret\" cppclass=\"Ship\"/>\n"
    "  <Entity type=\"Broken\" cppclass=\"Entity\">\n"
    "    <Property type=\"NoSuchProperty\"/>\n"
    "  </Entity>\n"
    "</BluePrints>\n";

/// one row of "_Entities"; empty cells stay NULL
struct Row
{
    // An empty string means "leave this cell unset", so the column stays NULL in the inserted row.
    std::string type, category, guid, id, name, level;
};

// Accepts only the 36-character 8-4-4-4-12 layout: dashes at 8, 13, 18 and 23, lowercase hex
// digits elsewhere. An uppercase digit fails, which is how the lowercase rule is checked.
bool IsGuid(const nString& s)
{
    const std::string text(s.Get());
    if (text.size() != 36)
    {
        return false;
    }
    for (size_t i = 0; i < text.size(); i++)
    {
        const bool dash = (i == 8) || (i == 13) || (i == 18) || (i == 23);
        const char c = text[i];
        if (dash ? (c != '-') : !(((c >= '0') && (c <= '9')) || ((c >= 'a') && (c <= 'f'))))
        {
            return false;
        }
    }
    return true;
}

/// the entity's property classes in order, joined with blanks
std::string PropertyClasses(Game::Entity* entity)
{
    // Names come from each property's RTTI, so they carry the "Properties::" prefix even though
    // the blueprints list bare class names.
    std::string text;
    for (int i = 0; i < entity->GetNumProperties(); i++)
    {
        text += i ? " " : "";
        text += entity->GetPropertyAt(i)->GetRtti()->GetName().Get();
    }
    return text;
}

class FactoryManagerTest : public ::testing::Test
{
protected:
    // Each test gets a fresh temp directory assigned as "data:", so the blueprints file is
    // whatever that test writes there. The database server is only configured here; OpenWorld
    // opens it.
    void SetUp() override
    {
        RegisterTestClasses();
        this->ks = sqlkernel::NewKernel();
        this->dataDir = testenv::MakeTempDir("data");
        nFileServer2::Instance()->SetAssign("data", this->dataDir.c_str());
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->app = new Application::App;
        this->app->SetState("Game");
        this->dbServer = Db::Server::Create();
        this->dbServer->SetDatabaseFilename("export:db/world.db3");
    }

    // An active manager is deactivated before it is released, and the database is closed only if a
    // test opened it. The kernel is deleted last, after everything built on it.
    void TearDown() override
    {
        if (this->factory.isvalid())
        {
            if (this->factory->IsActive())
            {
                this->factory->OnDeactivate();
            }
            this->factory = 0;
        }
        if (this->dbServer->IsOpen())
        {
            this->dbServer->Close();
        }
        this->dbServer = 0;
        delete this->app;
        this->msgServer->Close();
        this->msgServer = 0;
        delete this->ks;
    }

    // Must run before MakeFactory, because the blueprints are read when the manager is created.
    void WriteBluePrints(const char* text)
    {
        ASSERT_TRUE(testenv::WriteFile(this->dataDir + "/tables/blueprints.xml", text));
    }

    /// constructs the manager and returns what it logged
    std::string MakeFactory()
    {
        // The manager reports problems by printing, so tests compare the captured text exactly. An
        // empty string means nothing was logged.
        testing::internal::CaptureStdout();
        this->factory = Managers::FactoryManager::Create();
        return testing::internal::GetCapturedStdout();
    }

    /// opens the world with these rows and the current level "stage1"
    void OpenWorld(const std::vector<Row>& rows)
    {
        // _Entities gets six text columns with GUID as the key. The global CurrentLevel "stage1"
        // is the level that entities made from templates receive.
        ASSERT_TRUE(this->dbServer->Open());
        nArray<nString> columns;
        for (const char* name : {"_Type", "_Category", "GUID", "Id", "Name", "_Level"})
        {
            columns.Append(name);
        }
        ASSERT_TRUE(this->dbServer->GetSqlDatabase()->CreateTable("_Entities", columns, "GUID"));
        this->AddRows(rows);
        this->dbServer->SetGlobalAttr(Db::Attribute(Attr::CurrentLevel, nString("stage1")));
    }

    // Also called after Activate to add rows the template cache has not yet seen.
    void AddRows(const std::vector<Row>& rows)
    {
        for (const Row& r : rows)
        {
            nSqlRow row;
            const std::pair<const char*, const std::string*> cells[] = {
                {"_Type", &r.type}, {"_Category", &r.category}, {"GUID", &r.guid},
                {"Id", &r.id},      {"Name", &r.name},          {"_Level", &r.level}};
            for (const auto& cell : cells)
            {
                if (!cell.second->empty())
                {
                    row.Set(cell.first, cell.second->c_str());
                }
            }
            this->dbServer->GetSqlDatabase()->InsertRow("_Entities", row);
        }
    }

    /// activation as the game server does it; returns what it logged
    std::string Activate()
    {
        // A manager that is already active is deactivated first, so a second call rebuilds the
        // template cache as a fresh activation would.
        testing::internal::CaptureStdout();
        if (this->factory->IsActive())
        {
            this->factory->OnDeactivate();
        }
        this->factory->OnActivate();
        return testing::internal::GetCapturedStdout();
    }

    nKernelServer* ks = nullptr;
    std::string dataDir;
    Ptr<Message::Server> msgServer;
    Application::App* app = nullptr;
    Ptr<Db::Server> dbServer;
    Ptr<Managers::FactoryManager> factory;
};
}

//------------------------------------------------------------------------------
//  The blueprints file
//------------------------------------------------------------------------------
TEST_F(FactoryManagerTest, BluePrintsAreReadInFileOrderAndLookupsUseTheFirst)
{
    this->WriteBluePrints(StandardBluePrints);
    // A valid file logs nothing, even though it contains elements that are passed over.
    EXPECT_EQ("", this->MakeFactory());

    // Five blueprints: Ship, Rock, the second Ship, Turret and Broken, in file order.
    ASSERT_EQ(5, this->factory->GetNumBluePrints());
    const Managers::FactoryManager::BluePrint& ship = this->factory->GetBluePrintAt(0);
    EXPECT_STREQ("Ship", ship.type.Get());
    EXPECT_STREQ("Entity", ship.cppClass.Get());
    ASSERT_EQ(3, ship.properties.Size());
    EXPECT_STREQ("FactoryTestBProperty", ship.properties[0].Get());
    EXPECT_STREQ("FactoryTestAProperty", ship.properties[1].Get());
    EXPECT_STREQ("FactoryTestLiveProperty", ship.properties[2].Get());
    // Index 1 is Rock, which lists no properties.
    EXPECT_EQ(0, this->factory->GetBluePrintAt(1).properties.Size());

    // The first Ship wins (0, not 2). Matching is case-sensitive, and an empty name gives -1.
    EXPECT_EQ(0, this->factory->FindBluePrintIndex("Ship"));
    EXPECT_EQ(1, this->factory->FindBluePrintIndex("Rock"));
    EXPECT_EQ(-1, this->factory->FindBluePrintIndex("ship"));
    EXPECT_EQ(-1, this->factory->FindBluePrintIndex(""));
}

TEST_F(FactoryManagerTest, ARootOtherThanBluePrintsIsRefused)
{
    // letter case counts
    this->WriteBluePrints("<blueprints><Entity type=\"Ship\" cppclass=\"Entity\"/></blueprints>");
    // Two lines: one from the parser and one from the manager, which names the path through the
    // data: assign.
    EXPECT_EQ("FactoryManager::ParseBluePrints(): not a valid blueprints file!\n"
              "Managers::FactoryManager: Error parsing data:tables/blueprints.xml!\n",
              this->MakeFactory());
    EXPECT_EQ(0, this->factory->GetNumBluePrints());
}

TEST_F(FactoryManagerTest, ADocumentWithoutElementsIsRefused)
{
    // A comment-only document has no root element and gets the same two messages as a wrong root.
    this->WriteBluePrints("<?xml version=\"1.0\"?>\n<!-- nothing here -->\n");
    EXPECT_EQ("FactoryManager::ParseBluePrints(): not a valid blueprints file!\n"
              "Managers::FactoryManager: Error parsing data:tables/blueprints.xml!\n",
              this->MakeFactory());
}

TEST_F(FactoryManagerTest, AMissingFileGivesNoBluePrintsAndNoMessage)
{
    // A missing file is silent and leaves zero blueprints. The failure surfaces later, when a
    // category lookup logs and returns null.
    EXPECT_EQ("", this->MakeFactory());
    EXPECT_EQ(0, this->factory->GetNumBluePrints());

    testing::internal::CaptureStdout();
    Ptr<Game::Entity> entity = this->factory->CreateEntityByCategory("Ship", Game::Entity::LivePool);
    EXPECT_EQ("Managers::FactoryManager::CreateEntityByCategory(Ship): category not found in blueprints.xml!\n",
              testing::internal::GetCapturedStdout());
    EXPECT_FALSE(entity.isvalid());
}

TEST_F(FactoryManagerTest, AMissingAttributeIsTheStreamsFatalError)
{
    // A missing cppclass attribute is fatal from the XML stream instead of being logged like a bad
    // root.
    this->WriteBluePrints("<BluePrints><Entity type=\"Ship\"/></BluePrints>");
    EXPECT_OSTREL_FATAL(Managers::FactoryManager::Create(), "attribute 'cppclass' doesn't exist");
}

//------------------------------------------------------------------------------
//  Entities by category
//------------------------------------------------------------------------------
TEST_F(FactoryManagerTest, EntitiesOfOneCategoryGetTheirBluePrintAndDistinctGuids)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();

    Ptr<Game::Entity> a = this->factory->CreateEntityByCategory("Ship", Game::Entity::LivePool);
    Ptr<Game::Entity> b = this->factory->CreateEntityByCategory("Ship", Game::Entity::LivePool);
    ASSERT_TRUE(a.isvalid());
    ASSERT_TRUE(b.isvalid());
    for (Game::Entity* entity : {a.get(), b.get()})
    {
        EXPECT_EQ("Properties::FactoryTestBProperty Properties::FactoryTestAProperty "
                  "Properties::FactoryTestLiveProperty",
                  PropertyClasses(entity));
        EXPECT_STREQ("Ship", entity->GetString(Attr::_Category).Get());
        // Each entity gets its own freshly made GUID and its own dispatcher. The comparisons after
        // the loop check that the two differ.
        EXPECT_TRUE(IsGuid(entity->GetString(Attr::GUID))) << entity->GetString(Attr::GUID).Get();
        EXPECT_EQ(Game::Entity::LivePool, entity->GetEntityPool());
        // made, not attached
        EXPECT_FALSE(entity->IsActive());
    }
    EXPECT_NE(a->GetString(Attr::GUID), b->GetString(Attr::GUID));
    EXPECT_NE(a->GetDispatcher(), b->GetDispatcher());
}

TEST_F(FactoryManagerTest, APropertyOfAnotherPoolIsLeftOut)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    // The live-only property is dropped for the sleeping pool, while the other two keep their
    // blueprint order.
    Ptr<Game::Entity> sleeper = this->factory->CreateEntityByCategory("Ship", Game::Entity::SleepingPool);
    ASSERT_TRUE(sleeper.isvalid());
    EXPECT_EQ("Properties::FactoryTestBProperty Properties::FactoryTestAProperty", PropertyClasses(sleeper));
    EXPECT_EQ(Game::Entity::SleepingPool, sleeper->GetEntityPool());
}

TEST_F(FactoryManagerTest, GuidsAreLowerCaseAndUnique)
{
    std::vector<std::string> seen;
    // 64 GUIDs are sorted, then adjacent_find looks for equal neighbours. Finding none means all
    // 64 are distinct.
    for (int i = 0; i < 64; i++)
    {
        const nString guid = Managers::FactoryManager::CreateGuidString();
        ASSERT_TRUE(IsGuid(guid)) << guid.Get();
        seen.push_back(guid.Get());
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.end(), std::adjacent_find(seen.begin(), seen.end()));
}

TEST_F(FactoryManagerTest, BadCategoriesAndClassesAreNamedAndGiveNull)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    struct Case
    {
        const char* category;
        const char* message;
    };
    // An empty category is printed as "()". For Turret the message names the C++ class "Ship"
    // rather than the category, since only "Entity" is accepted as an entity class.
    const Case cases[] = {
        {"Dragon", "Managers::FactoryManager::CreateEntityByCategory(Dragon): category not found in blueprints.xml!\n"},
        {"", "Managers::FactoryManager::CreateEntityByCategory(): category not found in blueprints.xml!\n"},
        // an entity class other than "Entity" stops the blueprint at once
        {"Turret", "Managers::FactoryManager::CreateEntity(): unknown entity class name 'Ship'!\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.category);
        testing::internal::CaptureStdout();
        Ptr<Game::Entity> entity = this->factory->CreateEntityByCategory(c.category, Game::Entity::LivePool);
        EXPECT_EQ(c.message, testing::internal::GetCapturedStdout());
        EXPECT_FALSE(entity.isvalid());
    }
    // Direct creation with the class name "Entity" succeeds.
    EXPECT_TRUE(this->factory->CreateEntity("Entity").isvalid());
}

TEST_F(FactoryManagerTest, AnUnregisteredPropertyIsNamedInTheError)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    // The blueprint's property name gets the "Properties::" prefix before lookup, and an unknown
    // class is fatal, not logged. CreateProperty with a bare registered name works.
    EXPECT_OSTREL_FATAL(this->factory->CreateEntityByCategory("Broken", Game::Entity::LivePool),
                        "no property class 'Properties::NoSuchProperty' registered");
    EXPECT_TRUE(this->factory->CreateProperty("FactoryTestAProperty").isvalid());
}

//------------------------------------------------------------------------------
//  Templates
//------------------------------------------------------------------------------
TEST_F(FactoryManagerTest, AnEntityFromATemplateIsANewInstanceOfTheCurrentLevel)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    // Two Ship templates share the Id "fighter", a Rock template uses the same Id, and the
    // instance row uses "bomber".
    this->OpenWorld({{"TEMPLATE", "Ship", "t-1", "fighter", "Fighter", ""},
                     {"TEMPLATE", "Ship", "t-2", "fighter", "Second", ""},
                     {"TEMPLATE", "Rock", "t-3", "fighter", "Boulder", ""},
                     {"INSTANCE", "Ship", "i-1", "bomber", "Bomber", "stage0"}});
    EXPECT_EQ("", this->Activate());

    // Lookup is by category and Id, and the first row, t-1, wins over t-2. The result is an
    // instance of the current level "stage1" with a new GUID and the Ship blueprint's properties.
    Ptr<Game::Entity> entity = this->factory->CreateEntityByTemplate("Ship", "fighter", Game::Entity::LivePool);
    ASSERT_TRUE(entity.isvalid());
    // the first matching row, all its values, as an instance
    EXPECT_STREQ("Fighter", entity->GetString(Attr::Name).Get());
    EXPECT_STREQ("fighter", entity->GetString(Attr::Id).Get());
    EXPECT_STREQ("Ship", entity->GetString(Attr::_Category).Get());
    EXPECT_STREQ("INSTANCE", entity->GetString(Attr::_Type).Get());
    EXPECT_STREQ("stage1", entity->GetString(Attr::_Level).Get());
    EXPECT_TRUE(IsGuid(entity->GetString(Attr::GUID)));
    EXPECT_EQ("Properties::FactoryTestBProperty Properties::FactoryTestAProperty "
              "Properties::FactoryTestLiveProperty",
              PropertyClasses(entity));

    // The same Id under another category selects that category's row.
    Ptr<Game::Entity> rock = this->factory->CreateEntityByTemplate("Rock", "fighter", Game::Entity::LivePool);
    ASSERT_TRUE(rock.isvalid());
    EXPECT_STREQ("Boulder", rock->GetString(Attr::Name).Get());

    // instance rows are no templates
    testing::internal::CaptureStdout();
    // The category and Id match, but an instance row is never used as a template.
    EXPECT_FALSE(this->factory->CreateEntityByTemplate("Ship", "bomber", Game::Entity::LivePool).isvalid());
    EXPECT_EQ("Managers::FactoryManager::CreateEntityByTemplate(): no template entity with category='Ship' and "
              "template='bomber' in database!\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(FactoryManagerTest, TheTemplateCacheIsASnapshotOfTheLastActivation)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    this->OpenWorld({{"TEMPLATE", "Ship", "t-1", "fighter", "Fighter", ""}});
    this->Activate();
    // This row is added after activation, so it stays invisible until the next Activate rebuilds
    // the cache.
    this->AddRows({{"TEMPLATE", "Ship", "t-2", "scout", "Scout", ""}});

    testing::internal::CaptureStdout();
    EXPECT_FALSE(this->factory->CreateEntityByTemplate("Ship", "scout", Game::Entity::LivePool).isvalid());
    // The captured failure message is discarded; only the null result matters here.
    testing::internal::GetCapturedStdout();

    this->Activate();
    EXPECT_TRUE(this->factory->CreateEntityByTemplate("Ship", "scout", Game::Entity::LivePool).isvalid());
}

TEST_F(FactoryManagerTest, AnEmptyTemplateSetIsLoggedAndLeavesAnEmptyCache)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    // A world with only instance rows logs once on activation and leaves an empty cache. Lookups
    // then fail with the ordinary message, not an assertion.
    this->OpenWorld({{"INSTANCE", "Ship", "i-1", "", "Lonely", "stage1"}});
    EXPECT_EQ("FactoryManager::OnActivate(): no templates found in world database!\n", this->Activate());

    testing::internal::CaptureStdout();
    EXPECT_FALSE(this->factory->CreateEntityByTemplate("Ship", "fighter", Game::Entity::LivePool).isvalid());
    EXPECT_EQ("Managers::FactoryManager::CreateEntityByTemplate(): no template entity with category='Ship' and "
              "template='fighter' in database!\n",
              testing::internal::GetCapturedStdout());
}

TEST_F(FactoryManagerTest, WithoutAnOpenWorldThereIsNoTemplateCache)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    EXPECT_EQ("", this->Activate());
    // With no open database the cache is never built, so the lookup fails the assertion naming
    // cachedTemplateQuery. An empty category fails its own check.
    EXPECT_OSTREL_FATAL(this->factory->CreateEntityByTemplate("Ship", "fighter", Game::Entity::LivePool),
                        "cachedTemplateQuery");
    EXPECT_OSTREL_FATAL(this->factory->CreateEntityByTemplate("", "fighter", Game::Entity::LivePool),
                        "categoryName.IsValid");
}

TEST_F(FactoryManagerTest, ACopyOfATemplateEntityKeepsItsValuesButIsANewInstance)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    this->OpenWorld({{"TEMPLATE", "Ship", "t-1", "fighter", "Fighter", "templates"}});
    this->Activate();

    // The original is built in memory, and its Name and MaxVelocity differ from, or are absent in,
    // the database row. The copy's values therefore come from this entity, not from the table.
    Ptr<Game::Entity> original = Game::Entity::Create();
    original->SetString(Attr::_Category, "Ship");
    original->SetString(Attr::Id, "fighter");
    original->SetString(Attr::_Type, "TEMPLATE");
    original->SetString(Attr::_Level, "templates");
    original->SetString(Attr::GUID, "t-1");
    original->SetString(Attr::Name, "Renamed");
    original->SetFloat(Attr::MaxVelocity, 12.5f);

    Ptr<Game::Entity> copy = this->factory->CreateEntityByTemplateEntity(original);
    ASSERT_TRUE(copy.isvalid());
    // The copy keeps the values but becomes an INSTANCE of "stage1" with a new GUID, in the live
    // pool.
    EXPECT_STREQ("Renamed", copy->GetString(Attr::Name).Get());
    EXPECT_FLOAT_EQ(12.5f, copy->GetFloat(Attr::MaxVelocity));
    EXPECT_STREQ("INSTANCE", copy->GetString(Attr::_Type).Get());
    EXPECT_STREQ("stage1", copy->GetString(Attr::_Level).Get());
    EXPECT_TRUE(IsGuid(copy->GetString(Attr::GUID)));
    EXPECT_EQ(Game::Entity::LivePool, copy->GetEntityPool());
}

//------------------------------------------------------------------------------
//  Instances
//------------------------------------------------------------------------------
TEST_F(FactoryManagerTest, AKeyMustNameExactlyOneInstanceRow)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    // "Twin" names two instance rows. "Solo" names one template row and one instance row in
    // stage2.
    this->OpenWorld({{"INSTANCE", "Ship", "i-1", "", "Twin", "stage1"},
                     {"INSTANCE", "Ship", "i-2", "", "Twin", "stage1"},
                     {"TEMPLATE", "Ship", "t-1", "fighter", "Solo", ""},
                     {"INSTANCE", "Rock", "i-3", "", "Solo", "stage2"}});
    struct Case
    {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"Twin", "Managers::FactoryManager::CreateEntityByKeyAttr(): more then one entry with key 'Name=Twin' in "
                 "world database!\n"},
        {"Nobody", "Managers::FactoryManager::CreateEntityByKeyAttr(): no key 'Name=Nobody' in world database!\n"},
        // the template row of that name does not count
        {"Solo", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        Ptr<Game::Entity> entity =
            this->factory->CreateEntityByKeyAttr(Db::Attribute(Attr::Name, nString(c.name)), Game::Entity::LivePool);
        EXPECT_EQ(c.message, testing::internal::GetCapturedStdout());
        // The entity is valid exactly when no message is expected, the empty-string case.
        EXPECT_EQ(0 == *c.message, entity.isvalid());
    }

    // Lookup by GUID ignores the current level and the pool default: a stage2 row comes back into
    // the sleeping pool, keeping its own GUID.
    Ptr<Game::Entity> rock = this->factory->CreateEntityByGuid("i-3", Game::Entity::SleepingPool);
    ASSERT_TRUE(rock.isvalid());
    // the row's own GUID and values, not a new GUID
    EXPECT_STREQ("i-3", rock->GetString(Attr::GUID).Get());
    EXPECT_STREQ("Solo", rock->GetString(Attr::Name).Get());
    EXPECT_STREQ("stage2", rock->GetString(Attr::_Level).Get());
    EXPECT_EQ(Game::Entity::SleepingPool, rock->GetEntityPool());
}

TEST_F(FactoryManagerTest, InstancesByAttributesLeaveOutExcludedAndUnbuildableRows)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    // A and B are stage1 ships, C has an unknown category, D belongs to stage2, and T is a stage1
    // template.
    this->OpenWorld({{"INSTANCE", "Ship", "i-1", "", "A", "stage1"},
                     {"INSTANCE", "Ship", "i-2", "", "B", "stage1"},
                     {"INSTANCE", "Dragon", "i-3", "", "C", "stage1"},
                     {"INSTANCE", "Rock", "i-4", "", "D", "stage2"},
                     {"TEMPLATE", "Ship", "t-1", "fighter", "T", "stage1"}});
    // Exclusion matches by GUID only. This in-memory entity carrying "i-2" is enough to keep row B
    // out.
    Ptr<Game::Entity> excluded = Game::Entity::Create();
    excluded->SetString(Attr::GUID, "i-2");
    nArray<Ptr<Game::Entity>> excludedSet;
    excludedSet.Append(excluded);
    nArray<Db::Attribute> attrs;
    attrs.Append(Db::Attribute(Attr::_Level, nString("stage1")));

    testing::internal::CaptureStdout();
    nArray<Ptr<Game::Entity>> found =
        this->factory->CreateEntitiesByAttrs(attrs, excludedSet, Game::Entity::SleepingPool, true);
    EXPECT_EQ("Managers::FactoryManager::CreateEntityByCategory(Dragon): category not found in blueprints.xml!\n",
              testing::internal::GetCapturedStdout());
    ASSERT_EQ(1, found.Size());
    EXPECT_STREQ("A", found[0]->GetString(Attr::Name).Get());
    EXPECT_STREQ("i-1", found[0]->GetString(Attr::GUID).Get());
}

TEST_F(FactoryManagerTest, AnEntityFromAReaderRowHasThatRowsValues)
{
    this->WriteBluePrints(StandardBluePrints);
    this->MakeFactory();
    this->OpenWorld({{"INSTANCE", "Ship", "i-1", "", "A", "stage1"}, {"INSTANCE", "Rock", "i-2", "", "B", "stage1"}});
    // Reader rows follow insertion order, so index 1 is "i-2", the Rock row. Its blueprint has no
    // properties, which is why the property list is empty.
    Ptr<Db::Reader> reader = Db::Reader::Create();
    reader->SetTableName("_Entities");
    ASSERT_TRUE(reader->Open());
    Ptr<Game::Entity> entity = this->factory->CreateEntityFromDbReader(reader, 1, Game::Entity::LivePool);
    ASSERT_TRUE(entity.isvalid());
    EXPECT_STREQ("i-2", entity->GetString(Attr::GUID).Get());
    EXPECT_STREQ("B", entity->GetString(Attr::Name).Get());
    EXPECT_EQ("", PropertyClasses(entity));
    reader->Close();
    // A null reader trips the assertion before any row is read.
    EXPECT_OSTREL_FATAL(this->factory->CreateEntityFromDbReader(nullptr, 0, Game::Entity::LivePool), "0 != dbReader");
}

TEST_F(FactoryManagerTest, OnlyOneManagerExists)
{
    this->MakeFactory();
    // Create registers the manager as the singleton, and a second Create is fatal. The class can
    // also be found in the factory by its full name.
    EXPECT_EQ(this->factory.get(), Managers::FactoryManager::Instance());
    EXPECT_OSTREL_FATAL(Managers::FactoryManager::Create(), "0 == Singleton");
    EXPECT_TRUE(Foundation::Factory::Instance()->Has("Managers::FactoryManager"));
}
