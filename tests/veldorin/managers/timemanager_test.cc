//------------------------------------------------------------------------------
//  Managers::TimeManager and the time sources: the clamped frame time, pause
//  and scale of a clock, saving and loading the clocks with the world.
//------------------------------------------------------------------------------
#include "db/server.h"
#include "game/gametimesource.h"
#include "game/inputtimesource.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "managers/timemanager.h"
#include "message/server.h"
#include "sql/nsqldatabase.h"
#include "sql/nsqlquery.h"
#include "support/sqlkernel.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace
{
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        this->ks = sqlkernel::NewKernel();
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->dbServer = Db::Server::Create();
        // Only the filename is set here; tests that need the database open it themselves.
        this->dbServer->SetDatabaseFilename("export:db/world.db3");

        // the clock answers exactly what the test sets
        this->clock = nTimeServer::Instance();
        // With the clock stopped, its reading changes only through SetTime, and 100.0 is the
        // reading the first frame's difference is taken from.
        this->clock->StopTime();
        this->clock->SetTime(100.0);

        this->timeManager = Managers::TimeManager::Create();
        this->timeManager->OnActivate();
        this->gameTime = Game::GameTimeSource::Create();
        this->inputTime = Game::InputTimeSource::Create();
        // Game time is attached first and input time second; the order-of-attachment and save
        // tests depend on this order.
        this->timeManager->AttachTimeSource(this->gameTime);
        this->timeManager->AttachTimeSource(this->inputTime);
    }

    void TearDown() override
    {
        // Skipped when a test has already deactivated the manager.
        if (this->timeManager->IsActive())
        {
            this->timeManager->OnDeactivate();
        }
        this->gameTime = 0;
        this->inputTime = 0;
        this->timeManager = 0;
        if (this->dbServer->IsOpen())
        {
            this->dbServer->Close();
        }
        this->dbServer = 0;
        this->msgServer->Close();
        this->msgServer = 0;
        // The kernel is deleted last, after every server and clock above has been released.
        delete this->ks;
    }

    /// one frame whose clock reading is t
    void FrameAt(double t)
    {
        // The frame time a source gets is the difference between this reading and the one at the
        // previous update.
        this->clock->SetTime(t);
        this->timeManager->Update();
    }

    nKernelServer* ks = nullptr;
    nTimeServer* clock = nullptr;
    Ptr<Message::Server> msgServer;
    Ptr<Db::Server> dbServer;
    Ptr<Managers::TimeManager> timeManager;
    Ptr<Game::GameTimeSource> gameTime;
    Ptr<Game::InputTimeSource> inputTime;
};
}

TEST_F(TimeManagerTest, FrameTimeIsTheClockDifferenceClampedToItsBounds)
{
    struct Case
    {
        double clockStep;
        double frameTime;
    };
    const Case cases[] = {
        {0.02, 0.02},
        // a clock that did not move, or moved back, still advances a little
        {0.0, double(0.0001f)},
        {-1.0, double(0.0001f)},
        // a stall yields one bounded step
        {3.0, 0.25},
        {0.25, 0.25},
    };
    // The sum starts at the clock's initial reading, so the first case's step of 0.02 is the whole
    // difference.
    double t = 100.0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clockStep);
        t += c.clockStep;
        this->FrameAt(t);
        EXPECT_NEAR(c.frameTime, this->gameTime->GetFrameTime(), 1e-9);
        EXPECT_NEAR(c.frameTime, this->inputTime->GetFrameTime(), 1e-9);
    }
    EXPECT_EQ(5, this->gameTime->GetFrameId());
    // Game time sums the clamped frame times, about 0.5202, not the raw clock movement of 0.02 + 0
    // - 1 + 3 + 0.25 = 2.27; the minimum is a float, hence double(0.0001f).
    EXPECT_NEAR(0.02 + 0.0001f + 0.0001f + 0.25 + 0.25, this->gameTime->GetTime(), 1e-9);
}

TEST_F(TimeManagerTest, PausesNestAndContinueNeverGoesBelowRunning)
{
    this->FrameAt(100.1);
    const double before = this->gameTime->GetTime();

    this->gameTime->Pause();
    this->gameTime->Pause();
    // Two pauses and one continue leave the counter at 1, so the clock stays paused.
    this->gameTime->Continue();
    this->FrameAt(100.2);
    EXPECT_TRUE(this->gameTime->IsPaused());
    EXPECT_DOUBLE_EQ(before, this->gameTime->GetTime());
    // a paused clock still counts frames and records what it was handed,
    // but game logic reads no time passing
    EXPECT_EQ(2, this->gameTime->GetFrameId());
    // The raw frame time is 100.2 - 100.1 = 0.1 although none of it was added.
    EXPECT_NEAR(0.1, this->gameTime->GetRawFrameTime(), 1e-9);
    EXPECT_DOUBLE_EQ(0.0, this->gameTime->GetFrameTime());
    // the other clock is not affected
    EXPECT_NEAR(0.2, this->inputTime->GetTime(), 1e-9);

    this->gameTime->Continue();
    // Three continues against two pauses leave the counter at 0, not -1, so a single later pause
    // would pause again.
    this->gameTime->Continue();
    EXPECT_EQ(0, this->gameTime->GetPauseCounter());
    this->FrameAt(100.3);
    // Only the frame after continuing, 0.1, is added to the time frozen before the pause.
    EXPECT_NEAR(before + 0.1, this->gameTime->GetTime(), 1e-9);
}

TEST_F(TimeManagerTest, FactorScalesTheTimeButNotTheFrameCount)
{
    // With factor 0.5, two frames of 0.2 add 0.1 each, giving 0.2; the input clock runs unscaled
    // to 0.4, and both frames are still counted.
    this->gameTime->SetFactor(0.5f);
    this->FrameAt(100.2);
    this->FrameAt(100.4);
    EXPECT_NEAR(0.2, this->gameTime->GetTime(), 1e-9);
    EXPECT_NEAR(0.4, this->inputTime->GetTime(), 1e-9);
    EXPECT_EQ(2, this->gameTime->GetFrameId());
}

TEST_F(TimeManagerTest, ResetAndAttachStartTheClockFromZero)
{
    this->FrameAt(100.1);
    this->gameTime->Pause();
    this->timeManager->ResetTimeSources();
    EXPECT_EQ(0.0, this->gameTime->GetTime());
    EXPECT_EQ(0.0, this->inputTime->GetTime());
    // a reset keeps the pause; attaching again clears it
    EXPECT_TRUE(this->gameTime->IsPaused());
    // Removing and attaching again moves the game clock to the end of the list, behind the input
    // clock.
    this->timeManager->RemoveTimeSource(this->gameTime);
    this->timeManager->AttachTimeSource(this->gameTime);
    EXPECT_FALSE(this->gameTime->IsPaused());
    // the order of attachment is kept
    EXPECT_EQ(this->inputTime.get(), this->timeManager->GetTimeSourceAt(0));
    EXPECT_EQ(this->gameTime.get(), this->timeManager->GetTimeSourceAt(1));
}

TEST_F(TimeManagerTest, SourcesAreFoundByTheirClassName)
{
    // Only the full qualified class name matches; an unknown or unqualified name gives null.
    EXPECT_EQ(this->gameTime.get(), this->timeManager->GetTimeSourceByClassName("Game::GameTimeSource"));
    EXPECT_EQ(this->inputTime.get(), this->timeManager->GetTimeSourceByClassName("Game::InputTimeSource"));
    EXPECT_EQ(nullptr, this->timeManager->GetTimeSourceByClassName("Game::GuiTimeSource"));
    EXPECT_EQ(nullptr, this->timeManager->GetTimeSourceByClassName("GameTimeSource"));
}

TEST_F(TimeManagerTest, DeactivationDetachesEverySource)
{
    this->timeManager->OnDeactivate();
    // Deactivation empties the list; the fixture's pointer is then the only reference left.
    EXPECT_EQ(0, this->timeManager->GetNumTimeSources());
    // the sources live on as long as someone holds them
    EXPECT_EQ(1, this->gameTime->GetRefCount());
}

TEST_F(TimeManagerTest, SaveAndLoadRestoreTimeFactorAndFrameId)
{
    ASSERT_TRUE(this->dbServer->Open());
    // Factor 2 turns two frames of 0.125 into game time 0.5, while input time reaches 0.25.
    this->gameTime->SetFactor(2.0f);
    this->FrameAt(100.125);
    this->FrameAt(100.25);
    this->timeManager->OnSave();

    // Ordering by rowid gives insertion order: one row per attached source, in attachment order,
    // keyed by class name.
    nSqlQuery* query = this->dbServer->GetSqlDatabase()->CreateQuery(
        "SELECT TimeSourceId FROM TimeSources ORDER BY rowid");
    ASSERT_TRUE(query->Execute(true));
    ASSERT_EQ(2, query->GetNumRows());
    EXPECT_STREQ("Game::GameTimeSource", query->GetRow(0).GetValue("TimeSourceId").Get());
    EXPECT_STREQ("Game::InputTimeSource", query->GetRow(1).GetValue("TimeSourceId").Get());
    // The query is released by its caller.
    query->Release();

    // the clocks move on, get paused and rescaled after the save
    this->gameTime->SetFactor(1.0f);
    this->gameTime->Pause();
    this->FrameAt(100.3);
    this->inputTime->Pause();

    // Loading restores time, factor and frame id as saved and discards the later pause, factor
    // change and frame.
    this->timeManager->OnLoad();
    EXPECT_DOUBLE_EQ(0.5, this->gameTime->GetTime());
    EXPECT_FLOAT_EQ(2.0f, this->gameTime->GetFactor());
    EXPECT_EQ(2, this->gameTime->GetFrameId());
    EXPECT_DOUBLE_EQ(0.25, this->inputTime->GetTime());
    // a loaded clock runs and has no frame time yet
    EXPECT_FALSE(this->gameTime->IsPaused());
    EXPECT_FALSE(this->inputTime->IsPaused());
    EXPECT_EQ(0.0, this->gameTime->GetRawFrameTime());
}

TEST_F(TimeManagerTest, LoadSkipsRowsOfMissingSourcesAndAWorldWithoutClocks)
{
    ASSERT_TRUE(this->dbServer->Open());
    // no table yet: nothing happens
    this->FrameAt(100.1);
    // Before the first save there is no TimeSources table, so loading leaves the game time at 0.1.
    this->timeManager->OnLoad();
    EXPECT_NEAR(0.1, this->gameTime->GetTime(), 1e-9);

    this->timeManager->OnSave();
    Ptr<Game::InputTimeSource> input = this->inputTime;
    this->timeManager->RemoveTimeSource(input);
    this->FrameAt(100.2);
    input->Pause();
    // The game time set to 0.2 by the last frame returns to the saved 0.1; the row of the detached
    // input clock is skipped.
    this->timeManager->OnLoad();
    EXPECT_NEAR(0.1, this->gameTime->GetTime(), 1e-6);
    // the detached source was not touched
    EXPECT_TRUE(input->IsPaused());
}

TEST_F(TimeManagerTest, MisuseEndsTheProgram)
{
    // Each misuse trips an assertion: attaching a source twice or attaching null, removing a
    // source that is not attached, looking up an empty name, a second instance of a singleton, and
    // loading from a null reader.
    EXPECT_OSTREL_FATAL(this->timeManager->AttachTimeSource(this->gameTime),
                        "!this->timeSourceArray.Find\\(timeSource\\)");
    EXPECT_OSTREL_FATAL(this->timeManager->AttachTimeSource(nullptr), "timeSource");
    EXPECT_OSTREL_FATAL(
        {
            this->timeManager->RemoveTimeSource(this->gameTime);
            this->timeManager->RemoveTimeSource(this->gameTime);
        },
        "-1 != index");
    EXPECT_OSTREL_FATAL(this->timeManager->GetTimeSourceByClassName(""), "n.IsValid");
    EXPECT_OSTREL_FATAL(Game::GameTimeSource::Create(), "0 == Singleton");
    EXPECT_OSTREL_FATAL(Managers::TimeManager::Create(), "0 == Singleton");
    EXPECT_OSTREL_FATAL(this->gameTime->OnLoad(nullptr), "0 != dbReader");
}
