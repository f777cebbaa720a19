//------------------------------------------------------------------------------
//  The object model linked with nothing above its own group: entities,
//  properties, managers and the game server over the message and database
//  layers, with a stand-in for the application. The program links every
//  object file of the group, so a call from the object model into a layer
//  above it (the managers, the loader, the application) fails to link here
//  even when no test reaches it.
//------------------------------------------------------------------------------
#include "standinapp.h"

#include "attr/attributes.h"
#include "db/server.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "game/property.h"
#include "game/server.h"
#include "message/msg.h"
#include "message/server.h"
#include "sql/nsqldatabase.h"
#include "support/sqlkernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> Log;

// A blank goes only between entries, so an empty log joins to "" and one entry joins to itself.
std::string Join(const Log& log)
{
    std::string text;
    for (const std::string& entry : log)
    {
        text += (text.empty() ? "" : " ") + entry;
    }
    return text;
}

class Ping : public Message::Msg
{
    VL_DECLARE_CLASS(Ping)
    VL_DECLARE_MSGID
public:
    virtual ~Ping() {}
    int value = 0;
};

/// notes its hooks ("<name>.Start") and the pings it handles ("<name>:ping1")
class NotingProperty : public Game::Property
{
    VL_DECLARE_CLASS(NotingProperty)
public:
    virtual ~NotingProperty() {}
    // Only Pings are accepted, so HandleMessage casts to Ping without a check.
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Ping::Id); }
    void HandleMessage(Message::Msg* msg) override
    {
        // The base handler runs before the note is written.
        Game::Property::HandleMessage(msg);
        this->Note(":ping" + std::to_string(static_cast<Ping*>(msg)->value));
    }
    // An empty onlyInState accepts every state. Otherwise the state name must match exactly, so
    // "Game" does not match "Menu" or the empty state.
    bool IsActiveInState(const nString& stateName) const override
    {
        return this->onlyInState.empty() || (this->onlyInState == stateName.Get());
    }
    void OnActivate() override
    {
        // The base OnActivate runs first, then the ".Activate" note is written. OnDeactivate
        // follows the same order.
        Game::Property::OnActivate();
        this->Note(".Activate");
    }
    void OnDeactivate() override
    {
        Game::Property::OnDeactivate();
        this->Note(".Deactivate");
    }
    // Start, Load and Save only write notes and do not call the base class.
    void OnStart() override { this->Note(".Start"); }
    void OnLoad() override { this->Note(".Load"); }
    void OnSave() override { this->Note(".Save"); }

    std::string name;
    Log* log = nullptr;
    /// attached in this application state only (in any when empty)
    std::string onlyInState;

private:
    // log must be set before any hook runs. MakeProperty sets it.
    void Note(const std::string& what) { this->log->push_back(this->name + what); }
};

/// notes its hooks and pings as the property does
class NotingManager : public Game::Manager
{
    VL_DECLARE_CLASS(NotingManager)
public:
    virtual ~NotingManager() {}
    // This is the same filter as the property's. The manager's handler writes the note without
    // calling a base handler.
    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Ping::Id); }
    void HandleMessage(Message::Msg* msg) override
    {
        this->Note(":ping" + std::to_string(static_cast<Ping*>(msg)->value));
    }
    void OnFrame() override { this->Note(".Frame"); }
    void OnStart() override { this->Note(".Start"); }
    void OnLoad() override { this->Note(".Load"); }
    void OnSave() override { this->Note(".Save"); }

    std::string name;
    Log* log = nullptr;

private:
    void Note(const std::string& what) { this->log->push_back(this->name + what); }
};
}

// These register the three classes with their base classes and give Ping the message id that
// Accepts checks for.
VL_IMPLEMENT_CLASS(Ping, Message::Msg)
VL_IMPLEMENT_MSGID(Ping)
VL_IMPLEMENT_CLASS(NotingProperty, Game::Property)
VL_IMPLEMENT_CLASS(NotingManager, Game::Manager)

namespace
{
/// a kernel with the SQL server, the message server and the game server;
/// the test holds the entities, as the entity manager above would
class ObjectModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The kernel is created first and deleted last in TearDown.
        this->ks = sqlkernel::NewKernel();
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->gameServer = Game::Server::Create();
        ASSERT_TRUE(this->gameServer->Open());
        // The server works on the test's own array for Start, Load and Save, since no entity
        // manager exists here.
        this->gameServer->SetEntities(&this->entities);
    }

    void TearDown() override
    {
        // Active entities are deactivated before the array is cleared, and their properties write
        // Deactivate notes that no test reads.
        for (int i = 0; i < this->entities.Size(); i++)
        {
            if (this->entities[i]->IsActive())
            {
                this->entities[i]->OnDeactivate();
            }
        }
        this->entities.Clear();
        // Close is fatal while the server is started, so the server is stopped first.
        if (this->gameServer->IsStarted())
        {
            this->gameServer->Stop();
        }
        this->gameServer->Close();
        this->gameServer = nullptr;
        // The database server exists only when a test opened one.
        if (this->dbServer.isvalid())
        {
            this->dbServer->Close();
            this->dbServer = nullptr;
        }
        this->msgServer->Close();
        this->msgServer = nullptr;
        delete this->ks;
    }

    // The default "" lets the property attach in every application state.
    Ptr<NotingProperty> MakeProperty(const std::string& name, const char* onlyInState = "")
    {
        Ptr<NotingProperty> prop = NotingProperty::Create();
        prop->name = name;
        prop->log = &this->log;
        prop->onlyInState = onlyInState;
        return prop;
    }

    /// an entity with one property per name ("<entity>.<name>"), activated
    /// and held
    Ptr<Game::Entity> Attach(const std::string& name, const std::vector<std::string>& props = {"a"})
    {
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->SetString(Attr::Name, name.c_str());
        for (const std::string& prop : props)
        {
            // Each property is named "<entity>.<name>", so entity "e" with props {"a","b"} logs as
            // "e.a" and "e.b".
            entity->AttachProperty(this->MakeProperty(name + "." + prop));
        }
        // The entity is activated only after all its properties are attached, so each property
        // writes an Activate note, in attach order.
        entity->OnActivate();
        // Holding the entity here puts it in the array the server was handed.
        this->entities.Append(entity);
        return entity;
    }

    Ptr<NotingManager> AddManager(const std::string& name)
    {
        Ptr<NotingManager> manager = NotingManager::Create();
        manager->name = name;
        manager->log = &this->log;
        // The manager is activated when added. NotingManager writes no note for that.
        this->gameServer->AddManager(manager);
        return manager;
    }

    static Ptr<Ping> MakePing(int value)
    {
        Ptr<Ping> ping = Ping::Create();
        ping->value = value;
        return ping;
    }

    // Returns the joined log and empties it, so each check sees only the notes written since the
    // last call.
    std::string TakeLog()
    {
        const std::string text = Join(this->log);
        this->log.clear();
        return text;
    }

    nKernelServer* ks = nullptr;
    // The properties' attach check sees whatever state is set here.
    StandInApp app;
    Ptr<Message::Server> msgServer;
    Ptr<Game::Server> gameServer;
    Ptr<Db::Server> dbServer;
    nArray<Ptr<Game::Entity>> entities;
    Log log;
};
}

TEST_F(ObjectModelTest, PropertiesAttachOnlyInTheStatesTheyAskFor)
{
    struct Case
    {
        const char* appState;
        const char* onlyInState;
        bool attached;
    };
    const Case cases[] = {
        {"Game", "", true},
        {"Game", "Game", true},
        {"Menu", "Game", false},
        // before the first state
        {"", "Game", false},
        {"", "", true},
    };
    for (const Case& c : cases)
    {
        this->app.state = c.appState;
        // A fresh entity is made for each case, so the property count reflects that case alone.
        Ptr<Game::Entity> entity = Game::Entity::Create();
        entity->AttachProperty(this->MakeProperty("p", c.onlyInState));
        // A property refused by IsActiveInState is not attached at all, which leaves the count at
        // 0.
        EXPECT_EQ(c.attached ? 1 : 0, entity->GetNumProperties())
            << "state '" << c.appState << "', property for '" << c.onlyInState << "'";
    }
}

TEST_F(ObjectModelTest, MessagesReachPropertiesThroughTheirEntityAndBroadcastsReachOnlyActiveOnes)
{
    this->AddManager("m");
    Ptr<Game::Entity> entity = this->Attach("e", {"a", "b"});
    EXPECT_EQ("e.a.Activate e.b.Activate", this->TakeLog());

    // A sync send reaches each of the entity's properties, in attach order, before it returns.
    entity->SendSync(MakePing(1));
    EXPECT_EQ("e.a:ping1 e.b:ping1", this->TakeLog());
    entity->SendAsync(MakePing(2));
    EXPECT_EQ("", this->TakeLog()) << "queued until the entity's next frame";
    // The entity's frame delivers the queued ping to both properties.
    entity->OnBeginFrame();
    EXPECT_EQ("e.a:ping2 e.b:ping2", this->TakeLog());

    // the manager and the entity's dispatcher are ports of the message server
    Message::Server::Instance()->BroadcastSync(MakePing(3));
    EXPECT_EQ("m:ping3 e.a:ping3 e.b:ping3", this->TakeLog());
    // Deactivation takes the properties off the message server, so ping 4 reaches the manager
    // only.
    entity->OnDeactivate();
    EXPECT_EQ("e.a.Deactivate e.b.Deactivate", this->TakeLog());
    Message::Server::Instance()->BroadcastSync(MakePing(4));
    EXPECT_EQ("m:ping4", this->TakeLog());
}

TEST_F(ObjectModelTest, TheServerStartsAndLoadsManagersAndTheEntitiesItWasHanded)
{
    this->AddManager("m1");
    this->AddManager("m2");
    this->Attach("e1");
    this->Attach("e2");
    this->TakeLog();

    ASSERT_TRUE(this->gameServer->Start());
    // The managers start first, then the entities of the array.
    EXPECT_EQ("m1.Start m2.Start e1.a.Start e2.a.Start", this->TakeLog());
    this->gameServer->OnFrame();
    // The server's frame reaches only the managers. The entities of the array get no frame note.
    EXPECT_EQ("m1.Frame m2.Frame", this->TakeLog());

    // the steps go to the progress display the layers above hand down
    Log steps;
    // With a handler set, Load reports each step to it instead of stdout. The manager lines name
    // the class, NotingManager, once per manager.
    this->gameServer->SetProgressHandler([&steps](const nString& text) { steps.push_back(text.Get()); });
    this->gameServer->Load();
    EXPECT_EQ("e1.a.Load e2.a.Load m1.Load m2.Load", this->TakeLog());
    EXPECT_EQ((Log{"Calling OnLoad() on loaded entities...", "Calling OnLoad() on manager 'NotingManager'",
                   "Calling OnLoad() on manager 'NotingManager'", "Game::Server::Load() done!"}),
              steps);
}

TEST_F(ObjectModelTest, SaveWritesTheEntitiesIntoTheWorldDatabase)
{
    this->dbServer = Db::Server::Create();
    // The database file is world.db3 under the export: path.
    this->dbServer->SetDatabaseFilename("export:db/world.db3");
    ASSERT_TRUE(this->dbServer->Open());
    nSqlDatabase* db = this->dbServer->GetSqlDatabase();
    nArray<nString> columns;
    for (const char* column : {"_Type", "_Category", "GUID", "Name"})
    {
        columns.Append(column);
    }
    // GUID is the primary key that Save matches the entity against.
    ASSERT_TRUE(db->CreateTable("_Entities", columns, "GUID"));
    nSqlRow row;
    row.Set("_Type", "INSTANCE");
    row.Set("_Category", "Ship");
    row.Set("GUID", "g1");
    row.Set("Name", "Red");
    db->InsertRow("_Entities", row);

    this->AddManager("m");
    Ptr<Game::Entity> entity = this->Attach("Crimson");
    entity->SetString(Attr::GUID, "g1");
    this->TakeLog();

    // Save returns true, the manager saves before the entity, and the entity's Name, "Crimson",
    // replaces "Red" in the g1 row.
    EXPECT_TRUE(this->gameServer->Save());
    EXPECT_EQ("m.Save Crimson.a.Save", this->TakeLog());
    EXPECT_EQ("INSTANCE,Ship,g1,Crimson", sqlkernel::Select(db, "SELECT * FROM _Entities"));
}
