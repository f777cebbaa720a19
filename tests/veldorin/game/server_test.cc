//------------------------------------------------------------------------------
//  Game::Server and the manager base: order, activation, start, load, save.
//------------------------------------------------------------------------------
#include "support/veldorin/gametest.h"

#include "attr/attributes.h"
#include "support/ostrel2/ntestgfxserver.h"
#include "support/testenv.h"

using gametest::Ping;
using gametest::TestManager;

namespace
{
// Builds a TestManager that writes its notes into the given log with its name as the prefix, such
// as "m1.Activate". The manager is not added to the server; the test does that.
Ptr<TestManager> MakeManager(const char* name, gametest::Log* log)
{
    Ptr<TestManager> manager = TestManager::Create();
    manager->name = name;
    manager->log = log;
    return manager;
}

// The value shows up in each handler's note, so a ping of 3 is logged as "m1:ping3".
Ptr<Ping> MakePing(int value)
{
    Ptr<Ping> ping = Ping::Create();
    ping->value = value;
    return ping;
}

/// the world over the gfx double, its display open; the double's shape
/// calls join the fixture's log in their order
class GameDrawTest : public GameTest
{
protected:
    // The gfx double is chosen before the engine starts, and the display must open before any
    // frame can be drawn. The echo lambda captures nothing, so it reaches the fixture's log
    // through the static shapeLog, which is set before echo is installed. Only notes that start
    // with "Shape" (5 characters), "BeginShapes" (11) or "EndShapes" (9) are kept, and every other
    // gfx note is dropped.
    void StartEngine() override
    {
        this->world.Engine().UseGfxDouble();
        this->world.StartEngine({nServerTable::Resource, nServerTable::Sql, nServerTable::Gfx});
        ASSERT_TRUE(this->world.Engine().OpenDisplay());
        shapeLog = &this->log;
        nTestGfxServer::echo = [](const std::string& note) {
            if (0 == note.compare(0, 5, "Shape") || 0 == note.compare(0, 11, "BeginShapes") ||
                0 == note.compare(0, 9, "EndShapes"))
            {
                shapeLog->push_back(note);
            }
        };
    }
    // echo and shapeLog are cleared before the base teardown, so notes the double writes while the
    // engine shuts down no longer reach the fixture's log.
    void TearDown() override
    {
        nTestGfxServer::echo = nullptr;
        shapeLog = nullptr;
        GameTest::TearDown();
    }
    /// the game server's debug drawing inside a scene
    void RenderDebug()
    {
        // The debug drawing runs inside a full frame and scene, in the order BeginFrame,
        // BeginScene, draw, EndScene, PresentScene, EndFrame. A failing ASSERT_TRUE here returns
        // from this helper only, not from the test.
        nGfxServer2* gfx = nGfxServer2::Instance();
        ASSERT_TRUE(gfx->BeginFrame());
        ASSERT_TRUE(gfx->BeginScene());
        this->gameServer->RenderDebug();
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
    }

    // This is static because the captureless echo lambda can only reach static or global state.
    static gametest::Log* shapeLog;
};
gametest::Log* GameDrawTest::shapeLog = nullptr;
}

TEST_F(GameTest, ManagersRunInOrderAndHearBroadcastsOnlyWhileAdded)
{
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    Ptr<TestManager> m2 = MakeManager("m2", &this->log);
    // Ping 1 goes out before either manager is added, so nothing notes it, and the log after the
    // adds holds only the two activations, in the order they were added.
    MakePing(1)->BroadcastSync();
    this->gameServer->AddManager(m1);
    this->gameServer->AddManager(m2);
    EXPECT_EQ("m1.Activate m2.Activate", this->TakeLog());

    // the entity manager, added first, runs the physics step
    this->gameServer->OnFrame();
    EXPECT_EQ("physics m1.Frame m2.Frame", this->TakeLog());

    MakePing(2)->BroadcastSync();
    EXPECT_EQ("m1:ping2 m2:ping2", this->TakeLog());
    // An async broadcast is queued, not delivered. The next OnFrame hands it out, and each manager
    // handles it right after its own Frame note.
    MakePing(3)->BroadcastAsync();
    EXPECT_EQ("", this->TakeLog());
    this->gameServer->OnFrame();
    EXPECT_EQ("physics m1.Frame m1:ping3 m2.Frame m2:ping3", this->TakeLog());

    // Removing a manager deactivates it at once. From then on it hears no broadcasts, so ping 4
    // reaches m2 only.
    this->gameServer->RemoveManager(m1);
    EXPECT_EQ("m1.Deactivate", this->TakeLog());
    EXPECT_FALSE(m1->IsActive());
    MakePing(4)->BroadcastSync();
    EXPECT_EQ("m2:ping4", this->TakeLog());

    // not attached: nothing happens
    this->gameServer->RemoveManager(m1);
    EXPECT_EQ("", this->TakeLog());
    // Three managers remain: the fixture's entity manager and factory manager, plus m2.
    EXPECT_EQ(3, this->gameServer->GetNumManagers());
}

TEST_F(GameTest, FindManagerTakesTheFirstOfTheClassOrItsSubclasses)
{
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    Ptr<TestManager> m2 = MakeManager("m2", &this->log);
    this->gameServer->AddManager(m1);
    this->gameServer->AddManager(m2);
    // A lookup by the base class returns the first manager that matches. That is the entity
    // manager, because the fixture added it first.
    EXPECT_EQ(this->entityManager.get(), this->gameServer->FindManager(&Game::Manager::RTTI));
    // Both m1 and m2 are TestManagers, and the one added earlier wins.
    EXPECT_EQ(m1.get(), this->gameServer->FindManager(&TestManager::RTTI));
    EXPECT_TRUE(this->gameServer->HasManager(&Managers::FactoryManager::RTTI));
    // Property is not a manager class, so no manager matches it.
    EXPECT_FALSE(this->gameServer->HasManager(&Game::Property::RTTI));
}

TEST_F(GameTest, StartStartsManagersThenEntities)
{
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    this->gameServer->AddManager(m1);
    Ptr<Game::Entity> e1 = this->Attach("e1");
    Ptr<Game::Entity> e2 = this->Attach("e2");
    // This drops the activation notes from the adds and attaches, so only Start's notes are
    // checked.
    this->TakeLog();

    // Start starts the managers in the order they were added, then the entities.
    EXPECT_TRUE(this->gameServer->Start());
    EXPECT_TRUE(this->gameServer->IsStarted());
    EXPECT_EQ("m1.Start e1.a.Start e2.a.Start", this->TakeLog());

    // while started: a new manager waits for the next start, a new entity
    // starts at once
    Ptr<TestManager> m2 = MakeManager("m2", &this->log);
    // While the server runs, an added manager is only activated. An attached entity is set up,
    // activated and started at once.
    this->gameServer->AddManager(m2);
    this->Attach("e3");
    EXPECT_EQ("m2.Activate e3.a.Setup e3.a.Activate e3.a.Start", this->TakeLog());

    // Stop calls no hook on managers or entities.
    this->gameServer->Stop();
    EXPECT_EQ("", this->TakeLog());
    // A second Start starts every manager again, m2 included, then every entity.
    this->gameServer->Start();
    EXPECT_EQ("m1.Start m2.Start e1.a.Start e2.a.Start e3.a.Start", this->TakeLog());
}

TEST_F(GameTest, LoadCallsEntitiesThenManagersAndPrintsEachStep)
{
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    this->gameServer->AddManager(m1);
    this->Attach("e1");
    this->Attach("e2");
    this->TakeLog();

    // Load prints its steps to stdout, so stdout is captured to check them. Each manager line uses
    // the class name, so the two fixture managers appear here even though they write nothing to
    // the test log.
    testing::internal::CaptureStdout();
    this->gameServer->Load();
    EXPECT_EQ("Calling OnLoad() on loaded entities...\n"
              "Calling OnLoad() on manager 'Managers::EntityManager'\n"
              "Calling OnLoad() on manager 'Managers::FactoryManager'\n"
              "Calling OnLoad() on manager 'gametest::TestManager'\n"
              "Game::Server::Load() done!\n",
              testing::internal::GetCapturedStdout());
    // The entities load before the managers, the reverse of Start.
    EXPECT_EQ("e1.a.Load e2.a.Load m1.Load", this->TakeLog());
}

TEST_F(GameTest, SaveWritesEntityRowsAndGlobalAttributes)
{
    // The rows give _Type, _Category, GUID and Name. Select joins columns with "," and rows with
    // "|".
    this->OpenWorld({{"INSTANCE", "Ship", "g1", "Red"}, {"INSTANCE", "Ship", "g2", "Blue"}});
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    this->gameServer->AddManager(m1);
    this->TakeLog();

    // with no entities: managers and globals only
    this->dbServer->SetGlobalAttr(Db::Attribute(Attr::CurrentLevel, nString("stage1")));
    this->gameServer->Save();
    EXPECT_EQ("m1.Save", this->TakeLog());
    EXPECT_EQ("stage1", this->Select("SELECT CurrentLevel FROM GlobalAttributes"));
    EXPECT_EQ("INSTANCE,Ship,g1,Red|INSTANCE,Ship,g2,Blue", this->Select("SELECT * FROM _Entities"));

    Ptr<Game::Entity> red = this->MakeEntity("Crimson");
    // GUID g1 matches the first row, so Save replaces its Name "Red" with the entity's "Crimson".
    red->SetString(Attr::GUID, "g1");
    this->entityManager->AttachEntity(red);
    // a GUID without a row and an entity without GUID write nothing
    Ptr<Game::Entity> stray = this->MakeEntity("Stray");
    stray->SetString(Attr::GUID, "g9");
    this->entityManager->AttachEntity(stray);
    this->Attach("NoGuid");
    this->dbServer->SetGlobalAttr(Db::Attribute(Attr::CurrentLevel, nString("stage2")));
    this->TakeLog();

    this->gameServer->Save();
    // The managers save before the entities. Every entity's Save hook runs, including the two that
    // write no row.
    EXPECT_EQ("m1.Save Crimson.a.Save Stray.a.Save NoGuid.a.Save", this->TakeLog());
    // No row appears for g9, and the g2 row is left unchanged.
    EXPECT_EQ("INSTANCE,Ship,g1,Crimson|INSTANCE,Ship,g2,Blue", this->Select("SELECT * FROM _Entities"));
    EXPECT_EQ("stage2", this->Select("SELECT CurrentLevel FROM GlobalAttributes"));
}

TEST_F(GameDrawTest, RenderDebugReachesActiveManagersAndLiveEntitiesInOneShapeBracket)
{
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    this->gameServer->AddManager(m1);
    Ptr<Game::Entity> e1 = this->Attach("e1");
    // The sleeper is attached but sits in the sleeping pool, so its property gets no RenderDebug
    // note.
    Ptr<Game::Entity> sleeper = this->MakeEntity("s", {"a"}, Game::Entity::SleepingPool);
    this->entityManager->AttachEntity(sleeper);
    // a drawer draws into the bracket the server opened
    this->Prop(e1, 0)->onHook = [](const std::string& hook) {
        if ("RenderDebug" == hook)
        {
            nGfxServer2::Instance()->DrawShape(nGfxServer2::Teapot, matrix44(), vector4(1, 1, 1, 1));
        }
    };
    this->TakeLog();

    this->RenderDebug();
    // A single BeginShapes/EndShapes pair surrounds all the drawing, and the entities draw before
    // the managers.
    EXPECT_EQ("BeginShapes e1.a.RenderDebug Shape 4 m1.RenderDebug EndShapes", this->TakeLog());
}

TEST_F(GameTest, CloseDeactivatesAndReleasesEveryManager)
{
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    this->gameServer->AddManager(m1);
    this->TakeLog();
    // Close deactivates every manager and drops all of them from the server.
    this->gameServer->Close();
    EXPECT_EQ("m1.Deactivate", this->TakeLog());
    EXPECT_EQ(0, this->gameServer->GetNumManagers());
    // A count of 1 means the server released m1 and only this test's pointer still holds it.
    EXPECT_EQ(1, m1->GetRefCount());
    EXPECT_FALSE(this->entityManager->IsActive());
    // The server is opened again, so it is left open as the fixture had it.
    this->gameServer->Open();
}

TEST_F(GameTest, GameServerMisuseIsFatal)
{
    // Each misuse ends the program with the text of the check it fails.
    EXPECT_OSTREL_FATAL(this->gameServer->Open(), "!this->isOpen");
    EXPECT_OSTREL_FATAL(this->gameServer->Stop(), "this->isStarted");
    EXPECT_OSTREL_FATAL(this->gameServer->AddManager(0), "expression: manager\n");
    // A second Game::Server cannot be created while one exists.
    EXPECT_OSTREL_FATAL(Game::Server::Create(), "0 == Singleton");
    Ptr<TestManager> m1 = MakeManager("m1", &this->log);
    // m1 was never added, so it is not active and cannot be deactivated.
    EXPECT_OSTREL_FATAL(m1->OnDeactivate(), "this->isActive");
    this->gameServer->AddManager(m1);
    EXPECT_OSTREL_FATAL(m1->OnActivate(), "!this->isActive");

    this->gameServer->Start();
    // Once the server is started, both a second Start and a Close are fatal.
    EXPECT_OSTREL_FATAL(this->gameServer->Start(), "!this->isStarted");
    EXPECT_OSTREL_FATAL(this->gameServer->Close(), "!this->isStarted");
}
