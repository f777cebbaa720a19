/*
 * Supplies the doubles and the fixture for game-layer tests, all of which write into one shared
 * log of strings. TestProperty and TestManager add an entry for each hook the game layer calls on
 * them, and for each Ping message they handle. GameTest::SetUp starts the engine, points the
 * "data" assign at a temporary folder holding a Ship blueprint, and opens a world with the
 * message, database and physics layers plus the entity and factory managers. MakeEntity, Attach
 * and OpenWorld build entities and database rows. TakeLog returns the log and empties it, so a
 * test can check the order of calls between its steps.
 */
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "file/nfileserver2.h"
#include "sql/nsqldatabase.h"
#include "support/sqlkernel.h"
#include "support/testenv.h"

VL_IMPLEMENT_CLASS(gametest::Ping, Message::Msg)
VL_IMPLEMENT_MSGID(gametest::Ping)
VL_IMPLEMENT_CLASS(gametest::TestProperty, Game::Property)
VL_IMPLEMENT_CLASS(gametest::TestManager, Game::Manager)

namespace gametest
{
TestProperty::~TestProperty()
{
    // Records "~" so a test sees when the property is destroyed.
    this->Record("~");
}

// Entries read "name.hook": a property named "ship.a" and the hook "Activate" give
// "ship.a.Activate". With no log, no entry is made, but onHook still runs.
void TestProperty::Record(const char* hook)
{
    if (this->log)
    {
        this->log->push_back(this->name + "." + hook);
    }
    if (this->onHook)
    {
        this->onHook(hook);
    }
}

bool TestProperty::Accepts(Message::Msg* msg)
{
    // Only Ping messages are taken, and only when acceptsPing is set.
    return this->acceptsPing && msg->CheckId(Ping::Id);
}

void TestProperty::HandleMessage(Message::Msg* msg)
{
    Game::Property::HandleMessage(msg);
    // The base class handles the message first, then an entry such as "ship.a:ping7" is logged for
    // value 7. The cast relies on Accepts admitting only Ping.
    this->log->push_back(this->name + ":ping" + std::to_string(static_cast<Ping*>(msg)->value));
}

bool TestProperty::IsActiveInState(const nString& stateName) const
{
    // An empty onlyInState means the property is active in every state.
    return this->onlyInState.empty() || (this->onlyInState == stateName.Get());
}

void TestProperty::SetupDefaultAttributes()
{
    this->Record("Setup");
}

void TestProperty::OnActivate()
{
    Game::Property::OnActivate();
    this->Record("Activate");
}

void TestProperty::OnDeactivate()
{
    Game::Property::OnDeactivate();
    this->Record("Deactivate");
}

void TestProperty::OnBeginFrame()
{
    this->Record("Begin");
    // The base class's frame-begin handling runs only when handleQueue is set. "Begin" is logged
    // either way.
    if (this->handleQueue)
    {
        Game::Property::OnBeginFrame();
    }
}

void TestManager::Record(const char* hook)
{
    if (this->log)
    {
        this->log->push_back(this->name + "." + hook);
    }
}

void TestManager::HandleMessage(Message::Msg* msg)
{
    this->log->push_back(this->name + ":ping" + std::to_string(static_cast<Ping*>(msg)->value));
}

void TestManager::OnActivate()
{
    Game::Manager::OnActivate();
    // The base class runs first, so this entry follows whatever the base did.
    this->Record("Activate");
}

void TestManager::OnDeactivate()
{
    Game::Manager::OnDeactivate();
    this->Record("Deactivate");
}

void TestManager::OnFrame()
{
    // "Frame" is logged before the base class's frame work.
    this->Record("Frame");
    Game::Manager::OnFrame();
}

std::string Join(const Log& log)
{
    std::string text;
    for (const std::string& entry : log)
    {
        // Entries are separated by single spaces with no leading space. {"a", "b"} gives "a b",
        // and an empty log gives "".
        text += text.empty() ? "" : " ";
        text += entry;
    }
    return text;
}
}

void GameTest::SetUp()
{
    this->StartEngine();
    // the factory manager builds the database's "Ship" rows from this blueprint
    const std::string data = testenv::MakeTempDir("data");
    testenv::WriteFile(data + "/tables/blueprints.xml",
                       "<BluePrints><Entity type=\"Ship\" cppclass=\"Entity\"/></BluePrints>");
    // The assign is set before OpenGameFeatures opens the factory manager, which reads
    // tables/blueprints.xml from it.
    nFileServer2::Instance()->SetAssign("data", data.c_str());

    typedef Application::Subsystems S;
    // The recording physics server is installed before world.Open opens the physics layer.
    this->world.Subsystems().SetPhysicsServer(this->NewPhysics());
    this->world.Open(S::MessageLayer | S::DatabaseLayer | S::PhysicsLayer);
    this->world.OpenGameFeatures(S::EntityManagerBit | S::FactoryManagerBit);
    this->app = this->world.GetApp();
    this->msgServer = this->world.Subsystems().GetMessageServer();
    this->physics = this->world.Subsystems().GetPhysicsServer();
    this->dbServer = this->world.Subsystems().GetDbServer();
    // Only the file name is set here; OpenWorld opens the database.
    this->dbServer->SetDatabaseFilename("export:db/world.db3");
    this->gameServer = this->world.Subsystems().GetGameServer();
    this->entityManager = this->world.Subsystems().GetEntityManager();
    this->factoryManager = this->world.Subsystems().GetFactoryManager();
}

Physics::Server* GameTest::NewPhysics()
{
    return new gametest::RecordingPhysics(&this->log);
}

void GameTest::TearDown()
{
    // Entities are removed while the world is still open, before the cached pointers are dropped
    // and the world closes.
    this->entityManager->RemoveAllEntities();
    this->factoryManager = nullptr;
    this->entityManager = nullptr;
    this->gameServer = nullptr;
    this->dbServer = nullptr;
    this->physics = nullptr;
    this->msgServer = nullptr;
    this->app = nullptr;
    this->world.Close();
}

Ptr<Game::Entity> GameTest::MakeEntity(const char* name, const std::vector<std::string>& props, int pool)
{
    Ptr<Game::Entity> entity = Game::Entity::Create();
    entity->SetEntityPool(pool);
    entity->SetString(Attr::Name, name);
    for (const std::string& propName : props)
    {
        Ptr<gametest::TestProperty> prop = gametest::TestProperty::Create();
        // The property name joins the entity name and the property name: "ship" and "a" give
        // "ship.a".
        prop->name = std::string(name) + "." + propName;
        prop->log = &this->log;
        entity->AttachProperty(prop);
    }
    return entity;
}

gametest::TestProperty* GameTest::Prop(Game::Entity* entity, int index)
{
    // The cast holds for entities from MakeEntity, whose properties are all TestProperty.
    return static_cast<gametest::TestProperty*>(entity->GetPropertyAt(index));
}

Ptr<Game::Entity> GameTest::Attach(const char* name, const std::vector<std::string>& props)
{
    Ptr<Game::Entity> entity = this->MakeEntity(name, props);
    this->entityManager->AttachEntity(entity);
    return entity;
}

void GameTest::OpenWorld(const std::vector<std::vector<std::string>>& rows)
{
    // A failed ASSERT here returns from OpenWorld only, not from the calling test.
    ASSERT_TRUE(this->dbServer->Open());
    nSqlDatabase* db = this->dbServer->GetSqlDatabase();
    const char* columns[] = {"_Type", "_Category", "GUID", "Name"};
    nArray<nString> names;
    for (const char* column : columns)
    {
        names.Append(column);
    }
    ASSERT_TRUE(db->CreateTable("_Entities", names, "GUID"));
    for (const std::vector<std::string>& values : rows)
    {
        // Each row gives four values in column order. An empty string leaves that column unset.
        ASSERT_EQ(4u, values.size());
        nSqlRow row;
        for (size_t c = 0; c < values.size(); c++)
        {
            if (!values[c].empty())
            {
                row.Set(columns[c], values[c].c_str());
            }
        }
        db->InsertRow("_Entities", row);
    }
}

std::string GameTest::Select(const char* sql)
{
    return sqlkernel::Select(this->dbServer->GetSqlDatabase(), sql);
}

std::string GameTest::TakeLog()
{
    // The log is emptied after joining, so each call returns only the entries made since the
    // previous call.
    const std::string text = gametest::Join(this->log);
    this->log.clear();
    return text;
}
