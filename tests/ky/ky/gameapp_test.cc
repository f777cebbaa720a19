//------------------------------------------------------------------------------
//  GameApp: a start without arguments (the menu, the mouse log lines, the
//  volumes, the game's mappings and managers), the options, a level of the
//  command line, the restart text and the exit prompt under scripted keys,
//  and a refused second start.
//------------------------------------------------------------------------------
#include "ky/ky/gameapptest.h"

#include "application/gamestatehandler.h"
#include "attr/attributes.h"
#include "audio3/naudioserver3.h"
#include "game/server.h"
#include "gfx2/nd3d9server.h"
#include "gfx2/ngfxserver2.h"
#include "input/keysource.h"
#include "input/nkey.h"
#include "input/ninputserver.h"
#include "input/server.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nstartupchecker.h"
#include "ky/ggmanager.h"
#include "ky/levelmanager.h"
#include "ky/spaceshipphysicsproperty.h"
#include "managers/entitymanager.h"
#include "managers/focusmanager.h"
#include "managers/setupmanager.h"
#include "misc/nprefserver.h"
#include "platform/system/scopedenv.h"
#include "platform/window/virtualkey.h"
#include "platform/window/window.h"
#include "support/testenv.h"

#include <chrono>
#include <thread>

namespace
{
const char* const ExitPrompt = "Press 'Y' to exit game";

float Volume(const char* category)
{
    return nAudioServer3::Instance()->GetMasterVolume(nAudioServer3::StringToCategory(category));
}
}

TEST_F(GameAppTest, AStartWithoutArgumentsRunsTheMenuWithTheGamesMappingsManagersAndSettings)
{
    this->Open();
    EXPECT_EQ(this->app, GameApp::Instance());
    EXPECT_STREQ("stageMenu", this->app->GetCurrentState().Get());
    EXPECT_TRUE(this->app->GetRequestedState().IsEmpty());
    EXPECT_STREQ("stageMenu", Managers::SetupManager::Instance()->GetCurrentLevel().Get());
    ASSERT_EQ(1, this->app->GetNumStateHandlers());
    auto* menu = static_cast<Application::GameStateHandler*>(this->app->GetStateHandlerAt(0));
    EXPECT_STREQ("Exit", menu->GetExitState().Get());
    EXPECT_EQ(Application::GameStateHandler::NewGame, menu->GetSetupMode());

    // the game's 17 mappings after the framework's 16, each on its key
    const struct
    {
        const char* name;
        const char* key;
    } mappings[] = {
        {"moveLeft", "a"},      {"moveLeftAr", "left"},    {"moveRight", "d"},          {"moveRightAr", "right"},
        {"moveForward", "w"},   {"moveForwardAr", "up"},   {"moveBackward", "s"},       {"moveBackwardAr", "down"},
        {"rollLeft", "q"},      {"rollLeftAr", "delete"},  {"rollRight", "e"},          {"rollRightAr", "next"},
        {"fire", "space"},      {"zoomIn", "plus"},        {"zoomOut", "minus"},        {"exitmode", "esc"},
        {"yes", "y"},
    };
    Input::Server* input = this->app->GetInputServer();
    ASSERT_EQ(16 + 17, input->GetNumMappings());
    for (int i = 0; i < 17; i++)
    {
        Input::Mapping* mapping = input->GetMappingAt(16 + i);
        EXPECT_STREQ(mappings[i].name, mapping->GetName().Get());
        ASSERT_TRUE(mapping->HasInputSource()) << mappings[i].name;
        ASSERT_TRUE(mapping->GetInputSource()->IsA(&Input::KeySource::RTTI)) << mappings[i].name;
        EXPECT_EQ(nKeyFromName(mappings[i].key),
                  static_cast<Input::KeySource*>(mapping->GetInputSource())->GetKey())
            << mappings[i].name;
    }

    // the HUD, then the level manager, after the framework's managers
    Game::Server* game = this->app->GetGameServer();
    const int n = game->GetNumManagers();
    ASSERT_GE(n, 2);
    EXPECT_STREQ("Managers::FactoryManager", game->GetManagerAt(n - 3)->GetRtti()->GetName().Get());
    EXPECT_EQ(Managers::GGManager::Instance(), game->GetManagerAt(n - 2));
    EXPECT_EQ(Managers::LevelManager::Instance(), game->GetManagerAt(n - 1));
    EXPECT_TRUE(Managers::LevelManager::Instance()->IsActive());
    // no "-level": the current level name is empty and nothing is requested,
    // the menu's own set-up did not run: the stage counts as lost
    EXPECT_TRUE(Managers::LevelManager::Instance()->GetLevelName().IsEmpty());
    EXPECT_TRUE(Managers::LevelManager::Instance()->IsStageLost());

    EXPECT_TRUE(nPrefServer::Instance()->IsOpen());
    EXPECT_EQ(nGfxServer2::None, nGfxServer2::Instance()->GetCursorVisibility());
    // the window shows the game's icon, the picture the data tool made
    auto* hwnd = static_cast<nEnv*>(nKernelServer::Instance()->Lookup("/sys/env/hwnd"));
    const platform::window::Window* window = hwnd ? platform::window::Window::FromId(uint32_t(hwnd->GetI())) : nullptr;
    ASSERT_NE(nullptr, window);
    EXPECT_EQ("Icon", window->IconName());
    EXPECT_FLOAT_EQ(1.0f, nInputServer::Instance()->GetMouseFactor());
    EXPECT_FALSE(nInputServer::Instance()->GetInvertMouse());
    // muted until a stage loads; the volumes wait behind the mute
    nAudioServer3* audio = nAudioServer3::Instance();
    ASSERT_TRUE(audio->IsMuted());
    audio->Unmute();
    EXPECT_FLOAT_EQ(1.0f, Volume("music"));
    EXPECT_FLOAT_EQ(0.5f, Volume("effect"));

    this->Finish();
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("nInputServer::SetMouseFactor(1.000000)\nnInputServer::SetInvertMouse(false)\n"))
        << log;
    EXPECT_EQ(std::string::npos, log.find("GameApp:")) << log;
}

TEST_F(GameAppTest, OptionsSetTheMouseAndVolumesAndBadOnesAreReported)
{
    const struct
    {
        const char* cmdLine;
        float mouseFactor;
        bool invert;
        float music;
        float effect;
        const char* message;
    } cases[] = {
        {"-mousesens", 1.0f, false, 1.0f, 0.5f, nullptr},
        {"-mousesens 2.5 -w 800 -mouseinv", 2.5f, true, 1.0f, 0.5f, nullptr},
        {"-mouseinv -mousesens 0.5 -mousesens 4", 0.5f, true, 1.0f, 0.5f, nullptr},
        {"-mousesens 1.5x", 1.5f, false, 1.0f, 0.5f, nullptr},
        {"-mousesens fast", 0.0f, false, 1.0f, 0.5f, "GameApp: '-mousesens' wants a number, not 'fast': reading it as 0"},
        // the argument after an option is its value, the switch counts anyway
        {"-mousesens -mouseinv", 0.0f, true, 1.0f, 0.5f, "'-mousesens' wants a number, not '-mouseinv'"},
        {"-musicvol 0.25 -soundvol 0.75", 1.0f, false, 0.25f, 0.75f, nullptr},
        {"-soundvol loud -musicvol", 1.0f, false, 1.0f, 0.0f, "'-soundvol' wants a number, not 'loud'"},
        {"-Mouseinv stray", 1.0f, false, 1.0f, 0.5f,
         "GameApp: unknown command-line argument '-Mouseinv' ignored\n"
         "GameApp: unknown command-line argument 'stray' ignored\n"},
    };
    for (const auto& c : cases)
    {
        this->Open(c.cmdLine);
        EXPECT_FLOAT_EQ(c.mouseFactor, nInputServer::Instance()->GetMouseFactor()) << c.cmdLine;
        EXPECT_EQ(c.invert, nInputServer::Instance()->GetInvertMouse()) << c.cmdLine;
        nAudioServer3::Instance()->Unmute();
        EXPECT_FLOAT_EQ(c.music, Volume("music")) << c.cmdLine;
        EXPECT_FLOAT_EQ(c.effect, Volume("effect")) << c.cmdLine;
        this->Finish();
        const std::string log = Log();
        if (c.message)
        {
            EXPECT_NE(std::string::npos, log.find(c.message)) << c.cmdLine << "\n" << log;
        }
        else
        {
            EXPECT_EQ(std::string::npos, log.find("GameApp:")) << c.cmdLine << "\n" << log;
        }
    }
}

TEST_F(GameAppTest, ALevelOfTheCommandLineLoadsAfterTheFirstFrame)
{
    this->Open("-level test");
    EXPECT_STREQ("stageMenu", this->app->GetCurrentState().Get());
    EXPECT_STREQ("test", this->app->GetRequestedState().Get());
    EXPECT_STREQ("test", Managers::LevelManager::Instance()->GetLevelName().Get());
    auto* handler = static_cast<Application::GameStateHandler*>(this->app->FindStateHandlerByName("test"));
    ASSERT_NE(nullptr, handler);
    EXPECT_STREQ("test", handler->GetLevelName().Get());
    EXPECT_STREQ("Exit", handler->GetExitState().Get());
    EXPECT_EQ(Application::GameStateHandler::NewGame, handler->GetSetupMode());
    EXPECT_TRUE(nAudioServer3::Instance()->IsMuted());

    std::string states;
    this->Run([&](int frame) {
        states += std::string(frame > 1 ? " " : "") + this->app->GetCurrentState().Get();
        if (2 == frame)
        {
            // the level's set-up ran: nothing lost, the audio plays
            EXPECT_FALSE(Managers::LevelManager::Instance()->IsStageLost());
            EXPECT_FALSE(nAudioServer3::Instance()->IsMuted());
            EXPECT_FLOAT_EQ(1.0f, Volume("music"));
            EXPECT_FLOAT_EQ(0.5f, Volume("effect"));
            this->app->RequestState("Exit");
        }
    });
    EXPECT_EQ("stageMenu test", states);
    EXPECT_STREQ("test", Managers::SetupManager::Instance()->GetCurrentLevel().Get());

    // a stage's level gets a state of its own, asked for after the first frame
    this->Open("-level stage3");
    EXPECT_STREQ("stageMenu", this->app->GetCurrentState().Get());
    EXPECT_STREQ("stage3", this->app->GetRequestedState().Get());
    auto* stage = static_cast<Application::GameStateHandler*>(this->app->FindStateHandlerByName("stage3"));
    ASSERT_NE(nullptr, stage);
    EXPECT_STREQ("stage3", stage->GetLevelName().Get());

    // "-level" without a value is no level
    this->Open("-level");
    EXPECT_TRUE(this->app->GetStartupLevel().IsEmpty());
    EXPECT_TRUE(this->app->GetRequestedState().IsEmpty());
    EXPECT_EQ(1, this->app->GetNumStateHandlers());
}

TEST_F(GameAppTest, OnTheTestLevelThePlayerFliesForwardWhileTheKeyIsHeld)
{
    this->Open("-level test");
    vector3 start;
    this->Run([&](int frame) {
        if (3 == frame)
        {
            Ptr<Game::Entity> player = Managers::EntityManager::Instance()->GetEntityByName("Player", true);
            ASSERT_TRUE(player.isvalid());
            EXPECT_EQ(player.get(), Managers::FocusManager::Instance()->GetInputFocusEntity());
            start = player->GetMatrix44(Attr::Transform).Translation();
            KeyDown("w");
            // the engine hums
            auto* ship = static_cast<Properties::SpaceshipPhysicsProperty*>(
                player->FindProperty(&Properties::SpaceshipPhysicsProperty::RTTI));
            ASSERT_NE(nullptr, ship);
            ASSERT_NE(nullptr, ship->GetEngineSound());
            EXPECT_TRUE(ship->GetEngineSound()->IsPlaying());
        }
        else if (40 == frame)
        {
            Ptr<Game::Entity> player = Managers::EntityManager::Instance()->GetEntityByName("Player", true);
            const vector3 now = player->GetMatrix44(Attr::Transform).Translation();
            // forward is -z; nothing turned the ship
            EXPECT_LT(now.z, start.z - 0.5f);
            EXPECT_NEAR(start.x, now.x, 1e-3f);
            EXPECT_LT(player->GetVector3(Attr::VelocityVector).z, -1.0f);
            this->app->RequestState("Exit");
        }
    });
}

TEST_F(GameAppTest, OnTheMenuNothingRestartsAndTheExitPromptEndsTheGame)
{
    this->Open();
    Managers::GGManager* hud = Managers::GGManager::Instance();
    std::string trace;
    this->Run([&](int frame) {
        switch (frame)
        {
        case 1:
            // the menu reached at start: no level name, no stage to restart,
            // so no restart text and no health bar
            EXPECT_TRUE(Managers::LevelManager::Instance()->GetLevelName().IsEmpty());
            EXPECT_FALSE(hud->IsTextShowing());
            EXPECT_FALSE(hud->GetLogoLabel()->IsEnabled());
            EXPECT_FALSE(hud->GetPlayerHealthLabel()->IsEnabled());
            KeyDown("space");
            break;
        case 2: KeyUp("space"); break;
        case 3:
            // the space key restarts nothing: no text, no state change
            EXPECT_FALSE(hud->IsTextShowing());
            EXPECT_TRUE(this->app->GetRequestedState().IsEmpty());
            // "yes" without the prompt does nothing
            KeyClick("y");
            break;
        case 4:
            EXPECT_FALSE(hud->IsExitPromptUp());
            EXPECT_STREQ("stageMenu", this->app->GetCurrentState().Get());
            KeyClick("esc");
            break;
        case 5:
            EXPECT_TRUE(hud->IsExitPromptUp());
            EXPECT_STREQ(ExitPrompt, hud->GetText().Get());
            // no text runs out on the menu, however long the frames take:
            // the prompt waits for its answer
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            break;
        case 6:
            EXPECT_STREQ(ExitPrompt, hud->GetText().Get());
            KeyClick("y");
            break;
        case 7: EXPECT_STREQ("Exit", this->app->GetRequestedState().Get()); break;
        default: break;
        }
        trace += std::to_string(frame);
    });
    EXPECT_EQ("1234567", trace);
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
}

TEST_F(GameAppTest, KeyTapsWithinOneFrameOfTheWindowReachTheMappingsAndTheExitPrompt)
{
    // the whole way of a window's key messages, each press released before
    // the frame that reads it: the window's pump, the engine's ".down"
    // states of the start-up script, the game's mappings and the prompt
    this->Open();
    Managers::GGManager* hud = Managers::GGManager::Instance();
    nD3D9WindowHandler& window = static_cast<nD3D9Server*>(nGfxServer2::Instance())->GetWindowHandler();
    platform::window::MessageQueue& messages = window.GetMessageQueue();
    const uint32_t hwnd = window.GetHwnd();
    ASSERT_NE(0u, hwnd);
    auto tap = [&](uint32_t virtualKey) {
        messages.KeyDown(hwnd, virtualKey, 0);
        messages.KeyUp(hwnd, virtualKey, 0);
    };
    std::string trace;
    this->Run([&](int frame) {
        switch (frame)
        {
        case 1:
            // pumped at the end of the next frame, read by the one after it
            tap(platform::window::VkEscape);
            tap(platform::window::VkPrior);
            break;
        case 3:
            EXPECT_TRUE(nInputServer::Instance()->GetButton("ScrollUp"));
            EXPECT_TRUE(hud->IsExitPromptUp());
            EXPECT_STREQ(ExitPrompt, hud->GetText().Get());
            tap('Y');
            break;
        case 4: EXPECT_FALSE(nInputServer::Instance()->GetButton("ScrollUp")); break;
        case 5: EXPECT_STREQ("Exit", this->app->GetRequestedState().Get()); break;
        default: break;
        }
        trace += std::to_string(frame);
    });
    EXPECT_EQ("12345", trace);
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
}

TEST_F(GameAppTest, AHudTextRunsOutIntoItsNextLevelOrTheEnd)
{
    // texts run out on a level, not on the menu
    this->Open("-level test");
    Managers::GGManager* hud = Managers::GGManager::Instance();
    std::string states;
    this->Run([&](int frame) {
        states += std::string(frame > 1 ? " " : "") + this->app->GetCurrentState().Get();
        if (2 == frame)
        {
            hud->ShowText("Well Done!", 0.01, "stage1", false);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        else if (3 == frame)
        {
            EXPECT_STREQ("stage1", this->app->GetRequestedState().Get());
        }
        else if (4 == frame)
        {
            hud->ShowText("The End", 0.01, "", true);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_EQ("stageMenu test test stage1 stage1", states);
    EXPECT_STREQ("Exit", this->app->GetCurrentState().Get());
}

TEST_F(GameAppTest, PreferencesThatCannotOpenAreNotClosed)
{
    // a home with no room for the preferences (full or read-only; a file
    // stands where their folder would be, which holds for root too)
    ScopedEnv env;
    const std::string blocker = testenv::MakeTempDir("noprefs") + "/file";
    ASSERT_TRUE(testenv::WriteFile(blocker, "x"));
    env.Set("XDG_CONFIG_HOME", (blocker + "/config").c_str());
    this->Open();
    EXPECT_FALSE(nPrefServer::Instance()->IsOpen());
    this->app->maxFrames = 3;
    this->Run([](int) {});
    this->Finish();
    EXPECT_EQ(nullptr, this->app);
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("ASSERTION")) << log;
}

TEST_F(GameAppTest, ASecondInstanceIsRefusedWithAMessageAndTheFirstKeepsItsLock)
{
    this->Make("");
    nStartupChecker first;
    ASSERT_FALSE(first.CheckAlreadyRunning("t81m6 software", "Kryvane Episode I", "", "", ""));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(this->app->Open());
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              shown.find("Cannot start 'Kryvane Episode I' because it is already\nrunning in another desktop session!"))
        << shown;
    EXPECT_FALSE(this->app->IsOpen());
    this->Finish();
    // the first instance still holds the lock
    nStartupChecker third;
    EXPECT_TRUE(third.CheckAlreadyRunning("t81m6 software", "Kryvane Episode I", "", "", ""));
}
