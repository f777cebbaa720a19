//------------------------------------------------------------------------------
//  The game state handler's frame and entry, the GUI state handler, and the
//  program's own start-up script ending the main loop.
//------------------------------------------------------------------------------
#include "application/guistatehandler.h"
#include "attr/attributes.h"
#include "db/server.h"
#include "foundation/server.h"
#include "game/server.h"
#include "gfx2/nd3d9server.h"
#include "graphics/server.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/ntimeserver.h"
#include "managers/setupmanager.h"
#include "navigation/server.h"
#include "script/nscriptserver.h"
#include "sql/nsqlite3query.h"
#include "ui/server.h"
#include "veldorin/application/openapp.h"

#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
/// the calls of one whole game frame, the debug drawings switched off
const char* const GameFrame =
    "TimeSource::UpdateTime nDShowServer::Trigger Input::Server::Trigger nGuiServer::Trigger UI::Server::Trigger "
    "Audio::Server::BeginScene Navigation::Server::BeginFrame Physics::Server::Trigger RecordingManager::OnFrame "
    "Audio::Server::OnFrame "
    "VFX::Server::HandlePendingMessages nParticleServer::Trigger nParticleServer2::Trigger "
    "Graphics::Server::Trigger Graphics::Server::BeginRender nSceneServer::BeginScene UI::Server::Render "
    "Graphics::Server::Render nSceneServer::EndScene nSceneServer::RenderScene Graphics::Server::EndRender "
    "nSceneServer::PresentScene VFX::Server::OnFrame";

// Records only the calls made during this one OnFrame and returns them joined by single spaces,
// the form GameFrame spells them in. The state name the frame answers goes to result when one is
// given.
std::string RunFrame(Application::StateHandler* handler, nString* result = nullptr)
{
    recorders::CallLog::Start();
    const nString next = handler->OnFrame();
    recorders::CallLog::Stop();
    if (result)
    {
        *result = next;
    }
    return recorders::CallLog::Joined();
}

// The script's own result is dropped; the tests only look at what the script changes in the next
// frame.
void RunScript(const char* text)
{
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run(text, result);
}

/// notes the events its window passes back
class NotingGuiHandler : public Application::GuiStateHandler
{
    VL_DECLARE_CLASS(NotingGuiHandler)
public:
    // Event names are appended with no separator, so a single "start" event leaves exactly
    // "start".
    void OnEvent(UI::Event* e) override { this->events += e->GetEventName().Get(); }
    std::string events;
};

/// notes the load hooks around the world's set-up
class NotingGameHandler : public Application::GameStateHandler
{
    VL_DECLARE_CLASS(NotingGameHandler)
public:
    // Recording into the shared call log places the hooks in order among the servers' calls.
    void OnLoadBefore() override { recorders::CallLog::Record("OnLoadBefore"); }
    void OnLoadAfter() override { recorders::CallLog::Record("OnLoadAfter"); }
};

/// enters its state with a limit on the size of written files: a full disk
class FullDiskGameHandler : public Application::GameStateHandler
{
    VL_DECLARE_CLASS(FullDiskGameHandler)
public:
    // SIGXFSZ is ignored so a write past the limit fails with an error instead of ending the test
    // process. The limit applies only while the base class enters the state and is restored
    // afterwards, so the rest of the test writes freely. Only the soft limit is changed and the
    // hard one kept, which lets the saved soft limit be set back.
    void OnStateEnter(const nString& prevState) override
    {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit full = saved;
        full.rlim_cur = this->limit;
        setrlimit(RLIMIT_FSIZE, &full);
        Application::GameStateHandler::OnStateEnter(prevState);
        setrlimit(RLIMIT_FSIZE, &saved);
    }
    // RLIM_INFINITY, the default, enters with no size limit.
    rlim_t limit = RLIM_INFINITY;
};

/// the exported world grows far larger than the working one, so the
/// returned file-size limit stops its copy while the working world's own
/// writes fit
rlim_t FillTheExportedWorld(const std::string& project)
{
    // Inserts one row of hex(zeroblob(300000)), a 600000-character text, into the exported world
    // database, then returns its file size less one byte, so a full copy of that file runs one
    // byte over the limit.
    const std::string exportedFile = project + "/export/db/world.db3";
    sqlite3* db = nullptr;
    sqlite3_open(exportedFile.c_str(), &db);
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS Filler(Data TEXT); INSERT INTO Filler "
                                          "SELECT hex(zeroblob(300000));", nullptr, nullptr, nullptr));
    sqlite3_close(db);
    struct stat exported = {};
    stat(exportedFile.c_str(), &exported);
    return rlim_t(exported.st_size - 1);
}

// A new-game state on the menu level that ends in "Exit"; the returned pointer lets the test set
// its file-size limit later.
Ptr<FullDiskGameHandler> AddNewGameState(Application::App* app, const char* name)
{
    Ptr<FullDiskGameHandler> handler = FullDiskGameHandler::Create();
    handler->SetName(name);
    handler->SetExitState("Exit");
    handler->SetSetupMode(Application::GameStateHandler::NewGame);
    handler->SetLevelName("stageMenu");
    app->AddStateHandler(handler);
    return handler;
}
}

VL_IMPLEMENT_CLASS(FullDiskGameHandler, Application::GameStateHandler)
VL_IMPLEMENT_CLASS(NotingGuiHandler, Application::GuiStateHandler)
VL_IMPLEMENT_CLASS(NotingGameHandler, Application::GameStateHandler)

TEST_F(OpenApp, OneFrameRunsItsStepsInOrderAndStays)
{
    // With nothing asking to leave, the frame answers "stageMenu" and the state stays.
    this->OpenDefault();
    nString next;
    EXPECT_EQ(GameFrame, RunFrame(this->app->GetMenuHandler(), &next));
    EXPECT_STREQ("stageMenu", next.Get());
}

TEST_F(OpenApp, DebugSwitchesDrawBetweenRenderAndEndRender)
{
    this->OpenDefault();
    Application::GameStateHandler* handler = this->app->GetMenuHandler();
    // All four switches on, so every debug drawing is expected between RenderScene and EndRender,
    // in this order.
    handler->SetGraphicsVisualizationEnabled(true);
    handler->SetPhysicsVisualizationEnabled(true);
    handler->SetFOVVisualizationEnabled(true);
    handler->SetGameEntityVisualizationEnabled(true);
    const std::string frame = RunFrame(handler);
    EXPECT_NE(std::string::npos,
              frame.find("Graphics::Server::Render nSceneServer::EndScene nSceneServer::RenderScene "
                         "Graphics::Server::RenderDebug Physics::Server::RenderDebug "
                         "Navigation::Server::RenderDebug RecordingManager::OnRenderDebug Graphics::Server::EndRender"))
        << frame;

    // Physics off, then graphics and game entities as well: only the field of view is left, and
    // only Navigation::Server::RenderDebug is expected.
    handler->SetPhysicsVisualizationEnabled(false);

    // only the field of view
    handler->SetGraphicsVisualizationEnabled(false);
    handler->SetGameEntityVisualizationEnabled(false);
    EXPECT_NE(std::string::npos,
              RunFrame(handler).find("Graphics::Server::Render nSceneServer::EndScene nSceneServer::RenderScene "
                                     "Navigation::Server::RenderDebug Graphics::Server::EndRender"));
}

TEST_F(OpenApp, EnteringTheStateSwitchesPhysicsAndGraphicsVisualizationOff)
{
    this->OpenDefault();
    Application::GameStateHandler* handler = this->app->GetMenuHandler();
    handler->SetPhysicsVisualizationEnabled(true);
    handler->SetGraphicsVisualizationEnabled(true);
    handler->SetFOVVisualizationEnabled(true);
    handler->SetGameEntityVisualizationEnabled(true);
    // leaves and enters again: a second new game on the menu level
    handler->SetLevelName("stageMenu");
    // Setting the current state again leaves and re-enters it. The expectations: physics and
    // graphics drawing are switched off, the field-of-view and entity switches are kept, and the
    // level name is cleared once used.
    this->app->SetState("stageMenu");
    EXPECT_FALSE(handler->GetPhysicsVisualizationEnabled());
    EXPECT_FALSE(handler->GetGraphicsVisualizationEnabled());
    EXPECT_TRUE(handler->GetFOVVisualizationEnabled());
    EXPECT_TRUE(handler->GetGameEntityVisualizationEnabled());
    EXPECT_TRUE(handler->GetLevelName().IsEmpty());
    EXPECT_STREQ("stageMenu", this->app->GetCurrentState().Get());
}

TEST_F(OpenApp, AScriptExitRendersTheWholeFrameThenAnswersTheExitState)
{
    this->OpenDefault();
    Application::GameStateHandler* handler = this->app->GetMenuHandler();
    nString next;
    // The exit is asked for before the frame, yet the whole frame still runs; only the answer
    // becomes the exit state.
    RunScript("exit");
    EXPECT_EQ(GameFrame, RunFrame(handler, &next));
    EXPECT_STREQ("Exit", next.Get());
    // asked once, answered once
    RunFrame(handler, &next);
    EXPECT_STREQ("stageMenu", next.Get());

    // The exit state is a setting, so a second exit answers the new name.
    handler->SetExitState("Quit");
    RunScript("exit");
    RunFrame(handler, &next);
    EXPECT_STREQ("Quit", next.Get());
}

TEST_F(OpenApp, TheFrameTimeIsClampedToAStepAboveZeroAndAQuarterSecond)
{
    this->OpenDefault();
    Application::GameStateHandler* handler = this->app->GetMenuHandler();
    Graphics::Server* graphics = this->app->GetGraphicsServer();
    nTimeServer* timeServer = nTimeServer::Instance();
    // The clock is stopped, so the first frame sets a base and the second sees no elapsed time,
    // which is raised to 0.0001f; it is compared as double(0.0001f) because the step is a float.
    timeServer->StopTime();
    handler->OnFrame();
    // a clock that stood still
    handler->OnFrame();
    EXPECT_DOUBLE_EQ(double(0.0001f), graphics->GetFrameTime());
    // a long stall
    timeServer->SetTime(timeServer->GetTime() + 3.0);
    handler->OnFrame();
    EXPECT_DOUBLE_EQ(0.25, graphics->GetFrameTime());
    timeServer->SetTime(timeServer->GetTime() + 0.02);
    handler->OnFrame();
    // the clock counts whole nanoseconds, so two set times differ by up to a tick
    EXPECT_NEAR(0.02, graphics->GetFrameTime(), 2e-9);
    timeServer->StartTime();
}

TEST_F(OpenApp, TheProgramsStartupScriptRunsUntilTheWindowCloses)
{
    // The second argument of MakeApp keeps the program's own start-up script, which ends the main
    // loop as the header describes.
    this->MakeApp("", true);
    ASSERT_TRUE(this->app->Open());
    // the player closes the window during the first frame
    nWin32WindowHandler& window = nD3D9Server::Instance()->GetWindowHandler();
    ASSERT_TRUE(window.IsWindowOpen());
    // The close request is queued before Run, so the first frame's message handling finds it.
    window.GetMessageQueue().CloseRequest(window.GetHwnd());
    recorders::CallLog::Start();
    this->app->Run();
    recorders::CallLog::Stop();
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
    // one whole frame, then the world's clean-up
    const std::string calls = recorders::CallLog::Joined();
    // The log must start with one full frame, and no second TimeSource::UpdateTime may follow it,
    // so exactly one frame ran.
    EXPECT_EQ(0u, calls.find(GameFrame)) << calls;
    EXPECT_EQ(std::string::npos, calls.find("TimeSource::UpdateTime", 1)) << calls;
    // leaving the state tore the world down
    EXPECT_FALSE(Navigation::Server::Instance()->IsOpen());
    // After the loop, the per-frame query variable is expected to equal the SQLite query counter.
    nEnv* queries = static_cast<nEnv*>(nKernelServer::Instance()->Lookup("/sys/var/profVeldoDBQuerysPerFrame"));
    ASSERT_NE(nullptr, queries);
    EXPECT_EQ(nSQLite3Query::queryCount, queries->GetI());
}

TEST_F(OpenApp, ALoadLevelEntryLoadsTheLevelInsideTheOpenWorld)
{
    this->OpenDefault();
    // A load-level state on the same level, entered while the menu's world is open.
    Ptr<NotingGameHandler> handler = NotingGameHandler::Create();
    handler->SetName("stage");
    handler->SetSetupMode(Application::GameStateHandler::LoadLevel);
    handler->SetLevelName("stageMenu");
    this->app->AddStateHandler(handler);
    // a value only this world database holds: a fresh copy would lose it
    Db::Server::Instance()->SetGlobalAttr(Db::Attribute(Attr::TestStringAttr, nString("kept")));

    // Only the navigation, window and load-hook calls are kept: navigation closes, a window opens,
    // the navigation opens again between the two load hooks, and the window closes.
    recorders::CallLog::Start();
    this->app->SetState("stage");
    recorders::CallLog::Stop();
    EXPECT_EQ("Navigation::Server::Close UI::Window::Open OnLoadBefore Navigation::Server::Open OnLoadAfter "
              "UI::Window::Close",
              CallsWith({"Navigation::", "UI::Window::", "OnLoad"}));
    // The value set before the switch survives, so the level was loaded into the open world
    // database rather than into a new copy.
    EXPECT_TRUE(handler->GetLevelName().IsEmpty());
    EXPECT_STREQ("stageMenu", Managers::SetupManager::Instance()->GetCurrentLevel().Get());
    ASSERT_TRUE(Db::Server::Instance()->HasGlobalAttr(Attr::TestStringAttr));
    EXPECT_STREQ("kept", Db::Server::Instance()->GetGlobalAttr(Attr::TestStringAttr).GetString().Get());
    EXPECT_TRUE(Game::Server::Instance()->IsStarted());
}

TEST_F(OpenApp, ANewGameThatCannotStartGoesBackWhereItCameFrom)
{
    this->OpenDefault();
    Ptr<FullDiskGameHandler> handler = AddNewGameState(this->app, "stage");
    Db::Server::Instance()->SetGlobalAttr(Db::Attribute(Attr::TestStringAttr, nString("kept")));
    const auto fillTheDisk = [&] { handler->limit = FillTheExportedWorld(this->project); };
    // The limit is taken after the export is filled, so copying the exported world fails on entry.
    fillTheDisk();

    recorders::CallLog::Start();
    this->app->SetState("stage");
    recorders::CallLog::Stop();
    // Only the navigation's close is expected: the old world was shut but no new one was opened.
    EXPECT_EQ("Navigation::Server::Close", CallsWith({"Navigation::"})) << "no world was set up";
    Db::Server* dbServer = Db::Server::Instance();
    ASSERT_TRUE(dbServer->HasGlobalAttr(Attr::TestStringAttr)) << "the working world is the one before";
    EXPECT_STREQ("kept", dbServer->GetGlobalAttr(Attr::TestStringAttr).GetString().Get());

    // the first frame runs no world and answers the state it came from
    nString next;
    // The failed state's frame records no calls and answers the state it came from; switching
    // there lets the menu start its own game, with exit status 0.
    EXPECT_EQ("", RunFrame(handler, &next));
    EXPECT_STREQ("stageMenu", next.Get());
    this->app->SetState(next);
    EXPECT_TRUE(Game::Server::Instance()->IsStarted()) << "the menu started its own new game";
    EXPECT_EQ(0, this->app->GetExitStatus()) << "the program goes on";

    // entered from itself it ends the program instead
    handler->limit = RLIM_INFINITY;
    handler->SetLevelName("stageMenu");
    this->app->SetState("stage");
    EXPECT_FALSE(Db::Server::Instance()->HasGlobalAttr(Attr::TestStringAttr)) << "a fresh copy";
    fillTheDisk();
    this->app->SetState("stage");
    EXPECT_STREQ("Exit", handler->OnFrame().Get());
    this->app->SetState("Exit");
    EXPECT_EQ(3, this->app->GetExitStatus()) << "a failed start, not a quit";
}

TEST_F(OpenApp, AFallbackThatCannotStartEitherEndsTheProgramAndTellsThePlayerOnce)
{
    this->OpenDefault();
    // Both states fail to start, so the fallback from stage to menu fails as well.
    Ptr<FullDiskGameHandler> menu = AddNewGameState(this->app, "menu");
    Ptr<FullDiskGameHandler> stage = AddNewGameState(this->app, "stage");
    this->app->SetState("menu");
    Db::Server::Instance()->SetGlobalAttr(Db::Attribute(Attr::TestStringAttr, nString("kept")));
    menu->limit = stage->limit = FillTheExportedWorld(this->project);

    // the main loop's transitions, a few more than an end needs
    testing::internal::CaptureStderr();
    std::string states = "stage";
    this->app->SetState("stage");
    // Mimics the main loop's transitions with a cap of eight frames, so a state that never reaches
    // "Exit" cannot loop forever; each change of state is appended to states.
    for (int frame = 0; (frame < 8) && (this->app->GetCurrentState() != "Exit"); frame++)
    {
        const nString next = this->app->GetCurrentStateHandler()->OnFrame();
        if (next != this->app->GetCurrentState())
        {
            states += std::string(" ") + next.Get();
            this->app->SetState(next);
        }
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ("stage menu Exit", states);
    EXPECT_EQ(3, this->app->GetExitStatus()) << "a failed start, not a quit";
    const std::string reason = "could not start a new game";
    // Searching again from just past the first hit finds no second copy, so the player is told
    // exactly once.
    const size_t first = told.find(reason);
    EXPECT_NE(std::string::npos, first) << told;
    EXPECT_EQ(std::string::npos, told.find(reason, first + 1)) << "told once\n" << told;
    ASSERT_TRUE(Db::Server::Instance()->HasGlobalAttr(Attr::TestStringAttr)) << "the working world is kept";
    EXPECT_STREQ("kept", Db::Server::Instance()->GetGlobalAttr(Attr::TestStringAttr).GetString().Get());
}

TEST_F(OpenApp, TheGuiStateShowsItsWindowAndPassesItsEventsBack)
{
    this->OpenDefault();
    Ptr<NotingGuiHandler> gui = NotingGuiHandler::Create();
    gui->SetName("mainMenu");
    gui->SetGuiResource("gui/mainmenu");
    this->app->AddStateHandler(gui);
    // Entering the GUI state is expected to open a window from the GUI resource and register it
    // with the UI server.
    this->app->SetState("mainMenu");

    UI::Window* window = gui->GetWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_STREQ("gui/mainmenu", window->GetResourceName().Get());
    EXPECT_TRUE(UI::Server::Instance()->HasWindow());
    Ptr<UI::Event> event = UI::Event::Create();
    event->SetEventName("start");
    // The window's event reaches the handler's OnEvent, which notes its name.
    window->HandleEvent(event);
    EXPECT_EQ("start", gui->events);

    // the windows' update runs once, at the end of the input step
    nString next;
    // The GUI frame has no navigation, physics or recording steps, and Audio::Server::OnFrame
    // comes last, after VFX::Server::OnFrame.
    EXPECT_EQ("TimeSource::UpdateTime nDShowServer::Trigger Input::Server::Trigger nGuiServer::Trigger "
              "UI::Server::Trigger Audio::Server::BeginScene VFX::Server::HandlePendingMessages nParticleServer::Trigger nParticleServer2::Trigger "
              "Graphics::Server::Trigger Graphics::Server::BeginRender nSceneServer::BeginScene "
              "UI::Server::Render Graphics::Server::Render nSceneServer::EndScene nSceneServer::RenderScene "
              "Graphics::Server::EndRender nSceneServer::PresentScene VFX::Server::OnFrame Audio::Server::OnFrame",
              RunFrame(gui, &next));
    EXPECT_STREQ("mainMenu", next.Get());
    RunScript("exit");
    RunFrame(gui, &next);
    EXPECT_STREQ("Exit", next.Get());

    // Leaving the GUI state drops its window, and the UI server then has none.
    this->app->SetState("stageMenu");
    EXPECT_EQ(nullptr, gui->GetWindow());
    EXPECT_FALSE(UI::Server::Instance()->HasWindow());
}

TEST_F(OpenApp, ClosingInAnEnteredStateLeavesItFirst)
{
    this->OpenDefault();
    Ptr<NotingGuiHandler> gui = NotingGuiHandler::Create();
    gui->SetName("mainMenu");
    gui->SetGuiResource("gui/mainmenu");
    this->app->AddStateHandler(gui);
    this->app->SetState("mainMenu");
    recorders::CallLog::Start();
    // Closing while the GUI state is entered must close its window first, as the first recorded
    // call, before any other layer shuts down.
    this->app->Close();
    recorders::CallLog::Stop();
    // the window went with the state, before the layers closed
    EXPECT_EQ(nullptr, gui->GetWindow());
    EXPECT_EQ(0u, std::string(recorders::CallLog::Joined()).find("UI::Window::Close"));
}
