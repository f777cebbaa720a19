//------------------------------------------------------------------------------
//  Managers::SaveGameManager: new game on a fresh copy of the exported world,
//  continuing, saving and loading through database file copies, and the
//  start level.
//------------------------------------------------------------------------------
#include "attr/attributes.h"
#include "file/nfileserver2.h"
#include "support/forkchild.h"
#include "support/fsynccount.h"
#include "support/testenv.h"
#include "ui/progressbarwindow.h"
#include "support/veldorin/loadertest.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace
{
/// the steps of the save-game sequences, and the marks of what runs between
const std::vector<std::string> kSteps = {
    "Closing Database...",   "Deleting Database...",      "Copy Database File...",
    "Open Database...",      "On Load Before...",         "OnLoadBefore",
    "Setup World...",        "Query Database...",         "Level Loader Done...",
    "Starting Game World...", "After Start Game World...", "On Load After...",
    "OnLoadAfter"};

/// the level steps that every world set-up shows in the middle
const char* const kSetupSteps = "On Load Before...\nOnLoadBefore\nSetup World...\nQuery Database...\n"
                                "Level Loader Done...\nStarting Game World...\nAfter Start Game World...\n"
                                "On Load After...\nOnLoadAfter";

/// ends the process as a kill does once the log shows its text
class KillAt : public nDefaultLogHandler
{
public:
    explicit KillAt(const char* text) : text(text) {}
    void Print(const char* msg, va_list args) override
    {
        char line[1024];
        vsnprintf(line, sizeof(line), msg, args);
        if (*this->text && strstr(line, this->text))
        {
            raise(SIGKILL);
        }
    }

private:
    const char* text;
};
}

class SaveGameManagerTest : public LoaderTest
{
protected:
    /// what a state handler does when its state is left
    void LeaveState() { this->setupManager->CleanupWorld(); }
    std::string Steps() { return loadertest::Filter(this->TakeLog(), kSteps); }
    std::string NameOf(const char* guid) const
    {
        Game::Entity* entity = this->FindByGuid(guid);
        return entity ? entity->GetString(Attr::Name).Get() : "(none)";
    }
    std::string WorkingDb() const
    {
        return this->userDir + "/t81m6 software/Kryvane Episode I/profiles/default/world.db3";
    }
};

TEST_F(SaveGameManagerTest, NewGameCopiesTheExportedWorldAndStartsTheStartLevel)
{
    const std::string exported = testenv::ReadFile(this->exportDir + "/db/world.db3");
    EXPECT_FALSE(this->saveGameManager->CurrentGameExists());
    ASSERT_TRUE(this->saveGameManager->NewGame());
    EXPECT_EQ(std::string("Copy Database File...\nOpen Database...\n") + kSetupSteps, this->Steps());

    EXPECT_TRUE(this->saveGameManager->CurrentGameExists());
    EXPECT_STREQ("user:t81m6 software/Kryvane Episode I/profiles/default/world.db3",
                 this->dbServer->GetDatabaseFilename().Get());
    EXPECT_TRUE(this->dbServer->IsOpen());
    EXPECT_STREQ("stage1", this->setupManager->GetCurrentLevel().Get());
    EXPECT_EQ("g1,g2,g6,g7,-", this->Guids());
    EXPECT_TRUE(this->gameServer->IsStarted());
    EXPECT_FALSE(this->loaderServer->GetProgressWindow()->IsOpen());
    // the factory manager was activated again, last, on the new database
    EXPECT_EQ(this->factoryManager.get(), this->gameServer->GetManagerAt(this->gameServer->GetNumManagers() - 1));

    // the second new game starts over from the exported world
    this->FindByGuid("g1")->SetString(Attr::Name, "Changed");
    this->LeaveState();
    ASSERT_TRUE(this->saveGameManager->NewGame());
    EXPECT_EQ(std::string("Closing Database...\nCopy Database File...\nOpen Database...\n") + kSetupSteps,
              this->Steps());
    EXPECT_EQ("Red", this->NameOf("g1"));
    EXPECT_EQ(exported, testenv::ReadFile(this->exportDir + "/db/world.db3"));
}

TEST_F(SaveGameManagerTest, AGivenStartLevelIsUsedWithoutAskingTheDatabase)
{
    this->MakeWorld(false);
    this->saveGameManager->SetStartLevel("stage2");
    ASSERT_TRUE(this->saveGameManager->NewGame());
    EXPECT_STREQ("stage2", this->setupManager->GetCurrentLevel().Get());
    EXPECT_EQ("g8", this->Guids());
}

TEST_F(SaveGameManagerTest, AWorldWithoutStartLevelIsFatal)
{
    EXPECT_OSTREL_FATAL(
        {
            this->MakeWorld(false);
            this->saveGameManager->NewGame();
        },
        "No start level defined!.Check db/levels.xml and do a complete batchexport!");
}

TEST_F(SaveGameManagerTest, LeavingAndContinuingRestoresTheWorld)
{
    ASSERT_TRUE(this->saveGameManager->NewGame());
    this->FindByGuid("g1")->SetString(Attr::Name, "Changed");
    this->LeaveState();
    EXPECT_EQ("", this->Guids());
    this->TakeLog();

    ASSERT_TRUE(this->saveGameManager->ContinueGame());
    EXPECT_EQ(std::string("Closing Database...\nOpen Database...\n") + kSetupSteps, this->Steps());
    EXPECT_EQ("Changed", this->NameOf("g1"));
    EXPECT_STREQ("stage1", this->setupManager->GetCurrentLevel().Get());
}

TEST_F(SaveGameManagerTest, ANewGameKilledBeforeItsFirstSaveContinues)
{
    // killed once started, or while its first level loads; the child ends
    // without closing anything, as a killed game does
    for (const char* killedAt : {"", "Query Database..."})
    {
        SCOPED_TRACE(killedAt);
        const forkchild::Outcome killed = forkchild::Run([this, killedAt] {
            KillAt killer(killedAt);
            nKernelServer::Instance()->SetLogHandler(&killer);
            this->saveGameManager->SetStartLevel("stage2");
            return std::string(this->saveGameManager->NewGame() ? "started" : "failed");
        });
        ASSERT_EQ(*killedAt ? "" : "started", killed.report);
        ASSERT_TRUE(this->saveGameManager->CurrentGameExists());
        ASSERT_TRUE(this->saveGameManager->ContinueGame());
        EXPECT_STREQ("stage2", this->setupManager->GetCurrentLevel().Get());
        EXPECT_EQ("g8", this->Guids());
        this->LeaveState();
        this->dbServer->Close();
    }
}

TEST_F(SaveGameManagerTest, ContinuingWithoutAGameIsAnAssertion)
{
    EXPECT_OSTREL_FATAL(this->saveGameManager->ContinueGame(), "this->CurrentGameExists\\(\\)");
}

TEST_F(SaveGameManagerTest, SavedGamesAreCopiesOfTheWorkingDatabase)
{
    ASSERT_TRUE(this->saveGameManager->NewGame());
    this->FindByGuid("g1")->SetString(Attr::Name, "Saved");
    ASSERT_TRUE(this->saveGameManager->SaveGame("slot 1"));
    const std::string savePath = this->userDir + "/t81m6 software/Kryvane Episode I/profiles/default/save/slot 1";
    EXPECT_EQ(testenv::ReadFile(this->WorkingDb()), testenv::ReadFile(savePath));
    // saving again replaces the file
    this->FindByGuid("g2")->SetString(Attr::Name, "Saved too");
    ASSERT_TRUE(this->saveGameManager->SaveGame("slot 1"));
    EXPECT_EQ(testenv::ReadFile(this->WorkingDb()), testenv::ReadFile(savePath));

    this->FindByGuid("g1")->SetString(Attr::Name, "Later");
    this->LeaveState();
    this->TakeLog();
    ASSERT_TRUE(this->saveGameManager->LoadGame("slot 1"));
    // the saved game replaces the working database in one step: nothing is
    // deleted first
    EXPECT_EQ(std::string("Closing Database...\nCopy Database File...\n") + kSetupSteps, this->Steps());
    EXPECT_EQ("Saved", this->NameOf("g1"));
    EXPECT_EQ("Saved too", this->NameOf("g2"));
    EXPECT_FALSE(this->loaderServer->GetProgressWindow()->IsOpen());
}

TEST_F(SaveGameManagerTest, ANewGameDoesNotWaitForTheDiskASaveDoes)
{
    // the working copy is written unsynced anyway; a saved game is kept
    long before = fsynccount::Calls();
    ASSERT_TRUE(this->saveGameManager->NewGame());
    EXPECT_EQ(0, fsynccount::Calls() - before);
    before = fsynccount::Calls();
    ASSERT_TRUE(this->saveGameManager->SaveGame("slot 1"));
    EXPECT_LT(0, fsynccount::Calls() - before);
}

TEST_F(SaveGameManagerTest, AMissingOrBadSavedGameChangesNothing)
{
    ASSERT_TRUE(this->saveGameManager->NewGame());
    this->LeaveState();
    const std::string working = testenv::ReadFile(this->WorkingDb());
    this->TakeLog();
    for (const char* name : {"never saved", "../world.db3", "", ".."})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(this->saveGameManager->LoadGame(name));
        EXPECT_FALSE(this->loaderServer->GetProgressWindow()->IsOpen());
        EXPECT_TRUE(this->dbServer->IsOpen());
        EXPECT_EQ("", this->Steps());
    }
    EXPECT_EQ(working, testenv::ReadFile(this->WorkingDb()));

    // a name that leaves the save folder is not written either
    ASSERT_TRUE(this->saveGameManager->ContinueGame());
    EXPECT_FALSE(this->saveGameManager->SaveGame("../escaped"));
    EXPECT_NE(0, access((this->userDir + "/t81m6 software/Kryvane Episode I/profiles/default/escaped").c_str(), F_OK));
}
