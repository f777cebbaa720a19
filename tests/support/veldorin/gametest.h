#ifndef TESTS_VELDORIN_GAME_GAMETEST_H
#define TESTS_VELDORIN_GAME_GAMETEST_H
//------------------------------------------------------------------------------
//  Shared pieces of the game and entity manager tests: a fixture with the
//  servers a running world needs (kernel, SQL, message server, application,
//  physics, database, game server with entity and factory managers), and
//  properties, managers and a physics server that write every call into one
//  log, so a test reads the exact order of events.
//
//  Log entries: "<property>.<Hook>" for hooks ("e1.a.Begin"), "<property>:
//  ping<value>" for handled messages, "<property>.~" when a property is
//  destroyed, "physics" for the physics step.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "db/server.h"
#include "foundation/ptr.h"
#include "game/entity.h"
#include "game/manager.h"
#include "game/property.h"
#include "game/server.h"
#include "kernel/nkernelserver.h"
#include "managers/entitymanager.h"
#include "managers/factorymanager.h"
#include "message/msg.h"
#include "message/server.h"
#include "physics/server.h"
#include "support/veldorin/testworld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gametest
{
typedef std::vector<std::string> Log;

/// the test message; receivers log its value
class Ping : public Message::Msg
{
    VL_DECLARE_CLASS(Ping)
    VL_DECLARE_MSGID
public:
    virtual ~Ping() {}
    int value = 0;
};

class TestProperty : public Game::Property
{
    VL_DECLARE_CLASS(TestProperty)
public:
    virtual ~TestProperty();

    bool Accepts(Message::Msg* msg) override;
    void HandleMessage(Message::Msg* msg) override;
    int GetActiveEntityPools() const override { return this->pools; }
    bool IsActiveInState(const nString& stateName) const override;
    void SetupDefaultAttributes() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnLoad() override { this->Record("Load"); }
    void OnStart() override { this->Record("Start"); }
    void OnSave() override { this->Record("Save"); }
    /// logs, then works off the queue unless handleQueue is off
    void OnBeginFrame() override;
    void OnMoveBefore() override { this->Record("MoveBefore"); }
    void OnMoveAfter() override { this->Record("MoveAfter"); }
    void OnRender() override { this->Record("Render"); }
    void OnRenderDebug() override { this->Record("RenderDebug"); }

    std::string name;
    Log* log = 0;
    int pools = Game::Entity::LivePool | Game::Entity::SleepingPool;
    bool acceptsPing = true;
    bool handleQueue = true;
    /// attached only in this application state (any state when empty)
    std::string onlyInState;
    /// runs after a hook was logged, with the hook's name
    std::function<void(const std::string& hook)> onHook;

private:
    void Record(const char* hook);
};

class TestManager : public Game::Manager
{
    VL_DECLARE_CLASS(TestManager)
public:
    virtual ~TestManager() {}

    bool Accepts(Message::Msg* msg) override { return msg->CheckId(Ping::Id); }
    void HandleMessage(Message::Msg* msg) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;
    void OnLoad() override { this->Record("Load"); }
    void OnSave() override { this->Record("Save"); }
    void OnStart() override { this->Record("Start"); }
    void OnRenderDebug() override { this->Record("RenderDebug"); }

    std::string name;
    Log* log = 0;

private:
    void Record(const char* hook);
};

/// logs every physics step
class RecordingPhysics : public Physics::Server
{
public:
    explicit RecordingPhysics(Log* l) : log(l) {}
    void Trigger() override { this->log->push_back("physics"); }

private:
    Log* log;
};

/// the log joined with blanks
std::string Join(const Log& log);
}

class GameTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// the physics server of the world: records its steps into the log
    virtual Physics::Server* NewPhysics();
    /// the engine under the world (the resource and SQL servers)
    virtual void StartEngine() { this->world.StartKernel(); }

    /// an entity named so, with one TestProperty per given name (the
    /// property is called "<entity>.<name>"), not attached
    Ptr<Game::Entity> MakeEntity(const char* name, const std::vector<std::string>& props = {"a"},
                                 int pool = Game::Entity::LivePool);
    /// the entity's property of that index
    gametest::TestProperty* Prop(Game::Entity* entity, int index);
    /// MakeEntity, attached to the entity manager
    Ptr<Game::Entity> Attach(const char* name, const std::vector<std::string>& props = {"a"});
    /// opens the database with an "_Entities" table of the columns _Type,
    /// _Category, GUID and Name, one row per entry
    void OpenWorld(const std::vector<std::vector<std::string>>& rows);
    /// the rows of a SELECT as "cell,cell|cell,cell", NULL as "~"
    std::string Select(const char* sql);
    /// the log since the last call, joined with blanks
    std::string TakeLog();

    gametest::Log log;
    testworld::World world;
    Application::App* app = nullptr;
    Ptr<Message::Server> msgServer;
    Ptr<Physics::Server> physics;
    Ptr<Db::Server> dbServer;
    Ptr<Game::Server> gameServer;
    Ptr<Managers::EntityManager> entityManager;
    Ptr<Managers::FactoryManager> factoryManager;
};

#endif
