//------------------------------------------------------------------------------
//  Managers::SetupManager: the current level, and setting up and cleaning
//  up the world around a level or an empty one.
//------------------------------------------------------------------------------
#include "attr/attributes.h"
#include "graphics/level.h"
#include "support/veldorin/loadertest.h"

// The fixture opens the exported world after the loader set-up, so every test can read and write
// the current level at once.
class SetupManagerTest : public LoaderTest
{
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        this->OpenExportedWorld();
    }
};

// Closing and reopening shows the level is kept in the database file rather than only in the
// manager: the last of the two values set, "Bob's Level", is the one read back, and its quote
// survives being stored.
TEST_F(SetupManagerTest, TheCurrentLevelIsAGlobalAttributeOfTheDatabase)
{
    for (const char* level : {"stage2", "Bob's Level"})
    {
        this->setupManager->SetCurrentLevel(level);
        EXPECT_STREQ(level, this->setupManager->GetCurrentLevel().Get());
    }
    this->dbServer->Close();
    this->OpenExportedWorld();
    EXPECT_STREQ("Bob's Level", this->setupManager->GetCurrentLevel().Get());
}

TEST_F(SetupManagerTest, AnUnknownLevelIsFatal)
{
    // Only levels found in the world database can be set. The second call matches no row and fails
    // with the name unchanged in the message; a name spliced into the query text would match every
    // row instead.
    EXPECT_OSTREL_FATAL(this->setupManager->SetCurrentLevel("nowhere"),
                        "SetupManager::SetCurrentLevel\\(\\): level 'nowhere' not found in world database!");
    // a quote in the name does not break the query
    EXPECT_OSTREL_FATAL(this->setupManager->SetCurrentLevel("x' OR '1'='1"),
                        "SetupManager::SetCurrentLevel\\(\\): level 'x' OR '1'='1' not found in world database!");
}

TEST_F(SetupManagerTest, SetupWorldLoadsTheLevelAndCleanupWritesItBack)
{
    this->setupManager->SetCurrentLevel("stage1");
    this->setupManager->SetupWorld();
    // Only these four marks are compared, and they must appear in this order: the game server
    // finishes loading before the world is started.
    EXPECT_EQ("Level Loader Done...\nGame::Server::Load() done!\nStarting Game World...\nAfter Start Game World...",
              loadertest::Filter(this->TakeLog(), {"Level Loader Done...", "Game::Server::Load() done!",
                                                   "Starting Game World...", "After Start Game World..."}));
    EXPECT_TRUE(this->gameServer->IsStarted());
    EXPECT_TRUE(this->navServer->IsOpen());
    EXPECT_EQ("g1,g2,g6,g7,-", this->Guids());

    // The entity is changed only in memory; the query after cleanup shows that CleanupWorld writes
    // entity state back to the _Entities table.
    this->FindByGuid("g2")->SetString(Attr::Name, "Written");
    this->setupManager->CleanupWorld();
    // Cleanup stops the game, removes every entity, drops the physics and graphics levels and
    // closes the navigation server.
    EXPECT_FALSE(this->gameServer->IsStarted());
    EXPECT_EQ("", this->Guids());
    EXPECT_FALSE(this->physicsServer->GetLevel());
    EXPECT_FALSE(this->graphicsServer->GetLevel());
    EXPECT_FALSE(this->navServer->IsOpen());
    EXPECT_EQ("Written", this->Select("SELECT Name FROM _Entities WHERE GUID='g2'"));
    // the merged scenery has no row of its own to write
    EXPECT_EQ("19", this->Select("SELECT COUNT(*) FROM _Entities"));

    // the world can be set up again from the clean state
    this->setupManager->SetupWorld();
    // A second set-up after cleanup yields the same entities as the first.
    EXPECT_EQ("g1,g2,g6,g7,-", this->Guids());
}

TEST_F(SetupManagerTest, AnEmptyWorldHasLevelsOverTheWorldBoxAndNoEntities)
{
    // The world box is 1000 units wide and deep and 200 high, centred on the origin: -500 to 500
    // in x and z, -100 to 100 in y.
    const bbox3& box = this->setupManager->GetWorldBox();
    EXPECT_EQ(vector3(-500.0f, -100.0f, -500.0f), box.minCorner);
    EXPECT_EQ(vector3(500.0f, 100.0f, 500.0f), box.maxCorner);

    this->setupManager->SetupEmptyWorld();
    EXPECT_TRUE(this->physicsServer->GetLevel());
    // Asserted rather than expected because the next line dereferences the level.
    ASSERT_TRUE(this->graphicsServer->GetLevel());
    EXPECT_TRUE(this->graphicsServer->GetLevel()->GetRootCell());
    EXPECT_TRUE(this->navServer->IsOpen());
    EXPECT_TRUE(this->gameServer->IsStarted());
    EXPECT_EQ("", this->Guids());
    this->setupManager->CleanupWorld();
    EXPECT_FALSE(this->graphicsServer->GetLevel());
}

TEST_F(SetupManagerTest, SettingUpOverEntitiesIsAnAssertion)
{
    this->setupManager->SetCurrentLevel("stage1");
    this->setupManager->SetupWorld();
    // Stopping the game leaves the entities loaded, so both set-up calls break their precondition
    // that the entity manager holds none.
    this->gameServer->Stop();
    EXPECT_OSTREL_FATAL(this->setupManager->SetupWorld(), "EntityManager::Instance\\(\\)->GetNumEntities\\(\\) == 0");
    EXPECT_OSTREL_FATAL(this->setupManager->SetupEmptyWorld(),
                        "EntityManager::Instance\\(\\)->GetNumEntities\\(\\) == 0");
}
