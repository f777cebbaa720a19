//------------------------------------------------------------------------------
//  Application::App: opening on the program's data tree, closing, and a
//  start the checks refuse.
//------------------------------------------------------------------------------
#include "audio/server.h"
#include "db/server.h"
#include "file/nfileserver2.h"
#include "game/server.h"
#include "graphics/server.h"
#include "gui/nguiserver.h"
#include "input/axissource.h"
#include "input/keysource.h"
#include "input/mousesource.h"
#include "input/server.h"
#include "kernel/nstartupchecker.h"
#include "loader/server.h"
#include "managers/entitymanager.h"
#include "managers/envquerymanager.h"
#include "managers/factorymanager.h"
#include "managers/focusmanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "navigation/server.h"
#include "script/server.h"
#include "support/workbook.h"
#include "ui/server.h"
#include "vfx/server.h"
#include "veldorin/application/openapp.h"

namespace
{
/// the class names of the game server's managers, in order
std::string ManagerNames(Game::Server* gameServer)
{
    std::string names;
    for (int i = 0; i < gameServer->GetNumManagers(); i++)
    {
        // The separator is added only between names, so a server with no managers gives an empty
        // string and three managers give "A B C" with no leading or trailing space.
        names += (names.empty() ? "" : " ") + std::string(gameServer->GetManagerAt(i)->GetRtti()->GetName().Get());
    }
    return names;
}
}

// Opens with a command line that sets width, fullscreen, feature set and render path, and checks
// the layers' Open order, the first state, the managers, the time sources and what each layer
// received.
TEST_F(OpenApp, OpenBuildsTheSystemInOrderAndEntersTheFirstState)
{
    this->MakeApp("-w 800 -fullscreen -featureset dx9 -renderpath paths:custom.xml");
    // The log runs only around Open, so the order checked below holds just the calls Open made,
    // not those of set-up or of the later queries.
    recorders::CallLog::Start();
    ASSERT_TRUE(this->app->Open());
    // Only the Open calls are compared, so this asserts the order in which the layers opened:
    // physics before graphics, input third and the navigation server last.
    EXPECT_EQ("Physics::Server::Open Graphics::Server::Open Input::Server::Open Audio::Server::Open "
              "VFX::Server::Open nGuiServer::Open UI::Server::Open UI::Window::Open Navigation::Server::Open",
              CallsWith({"::Open"}));
    recorders::CallLog::Stop();

    // the first state was entered inside Open: a new game on the menu level
    EXPECT_TRUE(this->app->IsOpen());
    EXPECT_STREQ("stageMenu", this->app->GetCurrentState().Get());
    // The state was set by name in SetupStateHandlers; here the running handler must be the very
    // object that was registered there.
    EXPECT_EQ(this->app->GetMenuHandler(), this->app->GetCurrentStateHandler());
    EXPECT_TRUE(Db::Server::Instance()->IsOpen());
    // The set-up manager's level comes from the handler's level name, which is also "stageMenu".
    EXPECT_STREQ("stageMenu", Managers::SetupManager::Instance()->GetCurrentLevel().Get());
    EXPECT_TRUE(Navigation::Server::Instance()->IsOpen());

    // the time manager first, then the framework's managers, then the test's;
    // the new game attached the factory manager again, which moved it last
    EXPECT_EQ("Managers::TimeManager Managers::EntityManager Managers::EnvQueryManager Managers::FocusManager "
              "Managers::SaveGameManager Managers::SetupManager apptest::RecordingManager Managers::FactoryManager",
              ManagerNames(this->app->GetGameServer()));
    Managers::TimeManager* timeManager = Managers::TimeManager::Instance();
    // Five sources are attached, but the loop below names only the first four, by position.
    ASSERT_EQ(5, timeManager->GetNumTimeSources());
    const char* sources[] = {"Game::SystemTimeSource", "Game::GameTimeSource", "Game::InputTimeSource",
                             "Game::GuiTimeSource"};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_STREQ(sources[i], timeManager->GetTimeSourceAt(i)->GetRtti()->GetName().Get());
    }

    // the layers got the parsed display mode and options
    Graphics::Server* graphics = this->app->GetGraphicsServer();
    // The width follows "-w 800", while the command line gives no height; the 768 checked next
    // comes out of the display mode set-up.
    EXPECT_EQ(800, graphics->GetDisplayMode().GetWidth());
    EXPECT_EQ(768, graphics->GetDisplayMode().GetHeight());
    EXPECT_EQ(nDisplayMode2::Fullscreen, graphics->GetDisplayMode().GetType());
    // The title is vendor, name and version joined by " - ": kVendor "t81m6 software", kApp "App
    // Test" and kVersion "1.0.0" give exactly this string.
    EXPECT_STREQ("t81m6 software - App Test - 1.0.0", graphics->GetDisplayMode().GetWindowTitle().Get());
    EXPECT_STREQ("dx9", graphics->GetFeatureSet().Get());
    // The render path is the one from "-renderpath", not the "paths:test.xml" that the start-up
    // script selects.
    EXPECT_STREQ("paths:custom.xml", graphics->GetRenderPath().Get());
    nGuiServer* gui = nGuiServer::Instance();
    EXPECT_TRUE(gui->IsOpen());
    EXPECT_STREQ("/res/gui", gui->GetRootPath());
    // The GUI's size is the display mode's 800 by 768, as floats.
    EXPECT_EQ(800.0f, gui->GetDisplaySize().x);
    EXPECT_EQ(768.0f, gui->GetDisplaySize().y);
    EXPECT_EQ(2, this->app->GetLoaderServer()->GetNumLoaders());
    EXPECT_TRUE(this->app->GetLoaderServer()->IsOpen());
    EXPECT_TRUE(this->app->GetScriptServer()->IsOpen());
    EXPECT_TRUE(this->app->GetUiServer()->IsOpen());
}

TEST_F(OpenApp, TheDefaultInputMappingsComeInOrderWithTheServersAsMouseSinks)
{
    this->OpenDefault();
    Input::Server* input = this->app->GetInputServer();
    // name, source kind, whether it reads the typed characters
    const struct
    {
        const char* name;
        const Foundation::Rtti* kind;
        bool characters;
    } expected[] = {
        {"mousePosition", &Input::MouseSource::RTTI, false}, {"mouseLMB", &Input::ButtonSource::RTTI, false},
        {"mouseRMB", &Input::ButtonSource::RTTI, false},     {"mouseMMB", &Input::ButtonSource::RTTI, false},
        {"mouseWheelDown", &Input::ButtonSource::RTTI, false}, {"mouseWheelUp", &Input::ButtonSource::RTTI, false},
        {"mouseLeft", &Input::AxisSource::RTTI, false},      {"mouseRight", &Input::AxisSource::RTTI, false},
        {"mouseUp", &Input::AxisSource::RTTI, false},        {"mouseDown", &Input::AxisSource::RTTI, false},
        {"textinput", &Input::KeySource::RTTI, true},        {"ctrl", &Input::KeySource::RTTI, false},
        {"shift", &Input::KeySource::RTTI, false},           {"space", &Input::KeySource::RTTI, false},
        {"tab", &Input::KeySource::RTTI, false},             {"escape", &Input::KeySource::RTTI, false},
    };
    // The table holds sixteen rows and the loop reads it by the mapping's index, so a different
    // count stops the test before the loop can read past the table.
    ASSERT_EQ(16, input->GetNumMappings());
    for (int i = 0; i < 16; i++)
    {
        Input::Mapping* mapping = input->GetMappingAt(i);
        EXPECT_STREQ(expected[i].name, mapping->GetName().Get());
        // Fatal here because the next check calls GetRtti on the source, which needs one to be
        // present.
        ASSERT_TRUE(mapping->HasInputSource()) << expected[i].name;
        EXPECT_EQ(expected[i].kind, mapping->GetInputSource()->GetRtti()) << expected[i].name;
        // Only rows that expect a key source are read for the character flag; "textinput" is the
        // one row expected to read typed characters.
        if (expected[i].kind == &Input::KeySource::RTTI)
        {
            Input::KeySource* key = static_cast<Input::KeySource*>(mapping->GetInputSource());
            EXPECT_EQ(expected[i].characters, key->IsCharacterSource()) << expected[i].name;
        }
    }
    // the window's buttons in the engine's numbering, the escape key by code
    EXPECT_EQ(1, static_cast<Input::ButtonSource*>(input->GetMapping("mouseRMB")->GetInputSource())->GetButton());
    EXPECT_EQ(12, static_cast<Input::KeySource*>(input->GetMapping("escape")->GetInputSource())->GetKey());
    // the input server keeps the mouse position; the UI listens before it
    Input::Chain* chain = input->GetMapping("mousePosition")->GetInputChain();
    ASSERT_EQ(2, chain->GetNumEntries());
    // The casts make both sides Message::Port pointers, the type the chain stores, so the
    // comparison is between the same base parts. Higher priority comes first: 100 for the UI, 0
    // for the input server.
    EXPECT_EQ(static_cast<Message::Port*>(this->app->GetUiServer()), chain->GetSinkAt(0));
    EXPECT_EQ(100, chain->GetPriorityAt(0));
    EXPECT_EQ(static_cast<Message::Port*>(input), chain->GetSinkAt(1));
    EXPECT_EQ(0, chain->GetPriorityAt(1));
}

TEST_F(OpenApp, MissingTablesAreWarningsAndPresentOnesOpenTheBanks)
{
    // No table files exist in the default project, so the first run opens without a wave bank or
    // an effect bank.
    this->OpenDefault();
    EXPECT_EQ(nullptr, this->app->GetAudioServer()->GetWaveBank());
    EXPECT_EQ(nullptr, this->app->GetVfxServer()->GetEffectBank());
    // The log is read only after the application is closed and deleted, so it covers the whole
    // run, Close included.
    this->app->Close();
    delete this->app;
    // Cleared so the fixture's pointer no longer refers to the deleted application.
    this->app = nullptr;
    std::string log = testenv::ReadFile(apptest::LogPath());
    EXPECT_NE(std::string::npos, log.find("Warning: tables:sound.xml doesn't exist!\n"));
    EXPECT_NE(std::string::npos, log.find("Warning: data:tables/effects.xml doesn't exist!\n"));
    EXPECT_NE(std::string::npos, log.find("Graphics::Server::Open(): Warning, data:tables/anims.xml doesn't exist!\n"));

    // tables of their titles only: empty banks
    const std::string sounds = workbook::Workbook({{"sound", {{"Name", "File", "Volume", "Ambient", "Stream", "Loop",
                                                               "Pri", "Category", "Tracks", "MinDist", "MaxDist"}}}});
    const std::string effects = workbook::Workbook({{"effects", {{"Name", "File", "Timeout", "Hotspot"}}}});
    const std::string anims = workbook::Workbook({{"anims", {{"Animation", "default"}, {"Idle", ""}}}});
    // The files land at these paths inside the project, which the application reaches as
    // "data:tables/…", as the file names checked below show.
    this->MakeApp("", false,
                  {{"data/tables/sound.xml", sounds},
                   {"data/tables/effects.xml", effects},
                   {"data/tables/anims.xml", anims}});
    ASSERT_TRUE(this->app->Open());
    ASSERT_NE(nullptr, this->app->GetAudioServer()->GetWaveBank());
    EXPECT_STREQ("data:tables/sound.xml", this->app->GetAudioServer()->GetWaveBank()->GetFilename().Get());
    ASSERT_NE(nullptr, this->app->GetVfxServer()->GetEffectBank());
    EXPECT_STREQ("data:tables/effects.xml", this->app->GetVfxServer()->GetEffectBank()->GetFilename().Get());
    this->app->Close();
    delete this->app;
    this->app = nullptr;
    log = testenv::ReadFile(apptest::LogPath());
    // This passes only if the second run's log does not keep the first run's warnings, and none of
    // the three tables is reported missing.
    EXPECT_EQ(std::string::npos, log.find("doesn't exist"));
}

TEST_F(OpenApp, CloseDetachesTheManagersThenClosesTheLayersInReverse)
{
    this->OpenDefault();
    // the test's manager goes with the game server: by then the framework's
    // six are detached and the layers are still open
    std::string attachedAtDeactivation;
    bool guiOpenAtDeactivation = false;
    // The lambda captures the locals by reference and runs inside the deactivation during Close,
    // so it records what is still attached and open at that moment.
    this->manager->onDeactivate = [&]() {
        attachedAtDeactivation = ManagerNames(Game::Server::Instance());
        guiOpenAtDeactivation = nGuiServer::Instance()->IsOpen();
    };
    recorders::CallLog::Start();
    this->app->Close();
    recorders::CallLog::Stop();
    // Three of the framework's managers are checked as already detached when the test's manager is
    // deactivated.
    EXPECT_EQ(std::string::npos, attachedAtDeactivation.find("Managers::EntityManager"));
    EXPECT_EQ(std::string::npos, attachedAtDeactivation.find("Managers::FactoryManager"));
    EXPECT_EQ(std::string::npos, attachedAtDeactivation.find("Managers::SaveGameManager"));
    EXPECT_TRUE(guiOpenAtDeactivation);
    // the menu state is left first: its world clean-up closes the navigation
    EXPECT_EQ("Navigation::Server::Close RecordingManager::OnDeactivate nGuiServer::Close UI::Server::Close "
              "VFX::Server::Close Audio::Server::Close Graphics::Server::Close Physics::Server::Close "
              "Input::Server::Close",
              CallsWith({"::Close", "OnDeactivate"}));
    // After Close the application holds no servers or managers, no state handlers and no current
    // state.
    EXPECT_FALSE(this->app->IsOpen());
    EXPECT_EQ(nullptr, this->app->GetFoundationServer());
    EXPECT_EQ(nullptr, this->app->GetGameServer());
    EXPECT_EQ(nullptr, this->app->GetEntityManager());
    EXPECT_EQ(nullptr, this->app->GetScriptServer());
    EXPECT_EQ(0, this->app->GetNumStateHandlers());
    EXPECT_TRUE(this->app->GetCurrentState().IsEmpty());
}

TEST_F(OpenApp, ARefusedStartSetsNothingUpAndLeavesNothingBehind)
{
    this->MakeApp();
    {
        // another instance holds the single-instance lock
        nStartupChecker other;
        // False here means no instance was running, and from this call on `other` holds the lock
        // that makes the application's Open fail.
        ASSERT_FALSE(other.CheckAlreadyRunning(apptest::kVendor, apptest::kApp, "", "", ""));
        EXPECT_FALSE(this->app->Open());
        EXPECT_FALSE(this->app->IsOpen());
        EXPECT_EQ(nullptr, this->app->GetScriptServer());
        EXPECT_EQ(nullptr, this->app->GetGameServer());
        // The application is deleted inside the block, while `other` still exists; the fresh
        // application below is created only after `other` has left scope with the block.
        delete this->app;
        this->app = nullptr;
    }
    // the kernel went with the application: a new one starts from scratch
    this->MakeApp();
    EXPECT_TRUE(this->app->Open());
}

TEST_F(OpenApp, OpenTwiceIsAnAssertion)
{
    this->OpenDefault();
    // A second Open on an open application fails the assertion "!this->isOpen" and does not open
    // anything again.
    EXPECT_OSTREL_FATAL(this->app->Open(), "!this->isOpen");
}
