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

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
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
    /// the program's next start in a child: it continues the game it finds
    /// ("<level> <guids>") or says "no game"; a failed start ends the child
    /// with the fatal error's exit code
    forkchild::Outcome NextStart()
    {
        return forkchild::Run([this] {
            forkchild::Quiet();
            if (!this->saveGameManager->CurrentGameExists())
            {
                return std::string("no game");
            }
            this->saveGameManager->ContinueGame();
            return std::string(this->setupManager->GetCurrentLevel().Get()) + " " + this->Guids();
        });
    }
    /// a new game at stage2 in a child killed after the delay (not killed
    /// when it is negative); the child's exit code, or -1 when killed
    int KilledNewGame(std::chrono::microseconds delay)
    {
        fflush(stdout);
        fflush(stderr);
        const pid_t pid = fork();
        if (0 == pid)
        {
            forkchild::Quiet();
            this->saveGameManager->SetStartLevel("stage2");
            _exit(this->saveGameManager->NewGame() ? 0 : 1);
        }
        if (delay.count() >= 0)
        {
            std::this_thread::sleep_for(delay);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

TEST_F(SaveGameManagerTest, ANewGameKilledAtAnyStepLeavesTheGameBeforeOrOneThatContinues)
{
    // a game at stage1 is there; a new one at stage2 is killed at each step
    // (the child ends without closing anything, as a killed game does), or
    // once started; the next start continues one of them
    ASSERT_TRUE(this->saveGameManager->NewGame());
    this->LeaveState();
    this->dbServer->Close();
    const struct
    {
        const char* killedAt;
        const char* continued;
    } cases[] = {
        {"Copy Database File...", "stage1 g1,g2,g6,g7,-"},
        {"Open Database...", "stage2 g8"},
        {"On Load Before...", "stage2 g8"},
        {"Query Database...", "stage2 g8"},
        {"", "stage2 g8"},
        {"Copy Database File...", "stage2 g8"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.killedAt);
        const forkchild::Outcome killed = forkchild::Run([this, &c] {
            KillAt killer(c.killedAt);
            nKernelServer::Instance()->SetLogHandler(&killer);
            this->saveGameManager->SetStartLevel("stage2");
            return std::string(this->saveGameManager->NewGame() ? "started" : "failed");
        });
        ASSERT_EQ(*c.killedAt ? "" : "started", killed.report);
        const forkchild::Outcome next = this->NextStart();
        EXPECT_TRUE(next.exited && 0 == next.exitCode) << "a failed start";
        EXPECT_EQ(c.continued, next.report);
    }
}

TEST_F(SaveGameManagerTest, ANewGameKilledAtAnyMomentLeavesAGameThatStarts)
{
    // the kill program: new games killed at moments spread over one new
    // game's time, each followed by the next start, which continues the
    // game it finds; no start may fail
    ASSERT_TRUE(this->saveGameManager->NewGame());
    this->LeaveState();
    this->dbServer->Close();
    const std::string gameBefore = testenv::ReadFile(this->WorkingDb());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, this->KilledNewGame(std::chrono::microseconds(-1))) << "a new game that is not killed";
    const auto newGameTime = std::chrono::steady_clock::now() - start;

    const int runs = 100;
    int failed = 0;
    int before = 0;
    int started = 0;
    for (int run = 0; run < runs; run++)
    {
        this->KilledNewGame(std::chrono::duration_cast<std::chrono::microseconds>(newGameTime * run / runs));
        const forkchild::Outcome next = this->NextStart();
        const bool ok = next.exited && 0 == next.exitCode;
        failed += ok ? 0 : 1;
        before += (ok && next.report == "stage1 g1,g2,g6,g7,-") ? 1 : 0;
        started += (ok && next.report == "stage2 g8") ? 1 : 0;
        EXPECT_TRUE(ok && (next.report == "stage1 g1,g2,g6,g7,-" || next.report == "stage2 g8"))
            << "run " << run << ": " << next.report;
        if (next.report == "stage2 g8")
        {
            // the game before is stage1 again for the next kill
            ASSERT_TRUE(testenv::WriteFile(this->WorkingDb(), gameBefore));
        }
    }
    printf("[ kills    ] %d new games killed within %.0f ms: %d next starts failed, %d continued the game "
           "before, %d the new one\n",
           runs, std::chrono::duration<double, std::milli>(newGameTime).count(), failed, before, started);
    EXPECT_EQ(0, failed);
}

TEST_F(SaveGameManagerTest, AProfileThatCannotBeWrittenFailsTheNewGameAsAFullDiskDoes)
{
    // the documents folder cannot be made (a read-only home, or a file in
    // its path, which stops root as well) or cannot take a file; nothing
    // is written relative to the working folder, and the program goes on
    const std::string base = testenv::MakeTempDir("unusable");
    ASSERT_TRUE(testenv::WriteFile(base + "/file", "x"));
    ASSERT_EQ(0, mkdir((base + "/readonly").c_str(), 0555));
    const std::string working = testenv::MakeTempDir("working");
    const struct
    {
        const char* what;
        std::string user;
        bool needsPermissions;  // root writes anywhere
    } cases[] = {
        {"a file in the path", base + "/file/Documents", false},
        {"a read-only folder", base + "/readonly", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && geteuid() == 0)
        {
            continue;
        }
        nFileServer2::Instance()->SetAssign("user", c.user.c_str());
        const forkchild::Outcome outcome = forkchild::Run([&] {
            if (chdir(working.c_str()) != 0)
            {
                return std::string("no working folder");
            }
            const bool ok = this->saveGameManager->NewGame();
            return std::string(ok ? "started|" : "failed|") + this->saveGameManager->GetFailure().Get();
        });
        EXPECT_TRUE(outcome.exited && 0 == outcome.exitCode) << "the program goes on";
        EXPECT_EQ("failed|Managers::SaveGameManager: could not start a new game, 'user:t81m6 software/Kryvane "
                  "Episode I/profiles/default/world.db3' could not be written!\n",
                  outcome.report);
        EXPECT_TRUE(std::filesystem::is_empty(working)) << "nothing in the working folder";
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
