//------------------------------------------------------------------------------
//  ky/gameapp.cc
//------------------------------------------------------------------------------
#include "ky/gameapp.h"

#include "application/gamestatehandler.h"
#include "audio3/naudioserver3.h"
#include "foundation/factory.h"
#include "game/server.h"
#include "gfx2/ngfxserver2.h"
#include "input/ninputserver.h"
#include "input/server.h"
#include "ky/ggmanager.h"
#include "ky/kyclasses.h"
#include "ky/levelmanager.h"
#include "misc/nprefserver.h"

#include <cstdlib>
#include <cstring>

namespace
{
/// the game's mappings in the order they are added
const struct
{
    const char* mappingName;
    const char* deviceChannel;
} GameMappings[] = {
    {"moveLeft", "keyb0:a"},       {"moveLeftAr", "keyb0:left"},         {"moveRight", "keyb0:d"},
    {"moveRightAr", "keyb0:right"}, {"moveForward", "keyb0:w"},           {"moveForwardAr", "keyb0:up"},
    {"moveBackward", "keyb0:s"},   {"moveBackwardAr", "keyb0:down"},     {"rollLeft", "keyb0:q"},
    {"rollLeftAr", "keyb0:delete"}, {"rollRight", "keyb0:e"},             {"rollRightAr", "keyb0:next"},
    {"fire", "keyb0:space"},       {"zoomIn", "keyb0:plus"},             {"zoomOut", "keyb0:minus"},
    {"exitmode", "keyb0:esc"},     {"yes", "keyb0:y"},
};

/// the options the program knows and whether a value follows each
const struct
{
    const char* name;
    bool hasValue;
} KnownOptions[] = {
    {"-level", true},     {"-fullscreen", false}, {"-w", true},         {"-h", true},
    {"-featureset", true}, {"-renderpath", true}, {"-mousesens", true}, {"-mouseinv", false},
    {"-musicvol", true},  {"-soundvol", true},
};

const char* const RestartText = "Press 'SPACE' to restart level";
}

N_IMPLEMENT_SINGLETON_AS(GameApp, 0 != Singleton)

//------------------------------------------------------------------------------
GameApp::GameApp()
{
    N_SINGLETON_CONSTRUCT(GameApp);
}

//------------------------------------------------------------------------------
GameApp::~GameApp()
{
    N_SINGLETON_DESTRUCT(GameApp);
}

//------------------------------------------------------------------------------
nString GameApp::GetAppName() const
{
    return "Kryvane Episode I";
}

nString GameApp::GetAppVersion() const
{
    return "1.0.0";
}

nString GameApp::GetVendorName() const
{
    return "t81m6 software";
}

//------------------------------------------------------------------------------
void GameApp::RegisterClasses()
{
    Application::App::RegisterClasses();
    KyClasses(Foundation::Factory::Instance());
}

//------------------------------------------------------------------------------
/**
    The state's new game (a fresh world database, the menu level) runs
    inside Open.
*/
void GameApp::SetupStateHandlers()
{
    Ptr<Application::GameStateHandler> handler = Application::GameStateHandler::Create();
    handler->SetName("stageMenu");
    handler->SetExitState("Exit");
    handler->SetSetupMode(Application::GameStateHandler::NewGame);
    handler->SetLevelName("stageMenu");
    this->AddStateHandler(handler);
    this->SetState("stageMenu");
}

//------------------------------------------------------------------------------
/**
    The menu has loaded inside the framework's Open, before the level manager
    exists: its per-level set-up did not run for it.
*/
bool GameApp::Open()
{
    if (!Application::App::Open())
    {
        return false;
    }
    nPrefServer::Instance()->Open();
    AddInputMappings(this->GetInputServer());
    this->ReportUnknownArguments();
    this->ApplyOptions();

    Game::Server* gameServer = this->GetGameServer();
    this->ggManager = Managers::GGManager::Create();
    gameServer->AddManager(this->ggManager);
    this->levelManager = Managers::LevelManager::Create();
    gameServer->AddManager(this->levelManager);
    // a level of the command line becomes the state after the first frame;
    // either way the audio is muted until a stage has loaded
    this->levelManager->SetLevel(this->GetStartupLevel());

    nGfxServer2::Instance()->SetCursorVisibility(nGfxServer2::None);
    return true;
}

//------------------------------------------------------------------------------
void GameApp::Close()
{
    this->ggManager = nullptr;
    this->levelManager = nullptr;
    // preferences that could not open (no home to write them to) stay closed
    if (nPrefServer::Instance()->IsOpen())
    {
        nPrefServer::Instance()->Close();
    }
    Application::App::Close();
}

//------------------------------------------------------------------------------
void GameApp::AddInputMappings(Input::Server* input)
{
    for (const auto& mapping : GameMappings)
    {
        input->AddMapping(mapping.mappingName, mapping.deviceChannel);
    }
}

//------------------------------------------------------------------------------
float GameApp::FloatOption(const char* option, float defaultValue) const
{
    const nCommandLineArgs& args = this->GetCmdLineArgs();
    const int index = args.FindArg(option);
    if (0 == index || index + 1 >= args.GetArgc())
    {
        return defaultValue;
    }
    const char* value = args.GetArgv()[index + 1];
    char* end = nullptr;
    strtod(value, &end);
    if (end == value)
    {
        n_log_print("GameApp: '%s' wants a number, not '%s': reading it as 0\n", option, value);
    }
    return args.GetFloatArg(option, defaultValue);
}

//------------------------------------------------------------------------------
/**
    Applied on every start, also with their defaults: the input server logs
    the two mouse settings.
*/
void GameApp::ApplyOptions()
{
    nInputServer* input = nInputServer::Instance();
    input->SetMouseFactor(this->FloatOption("-mousesens", 1.0f));
    input->SetInvertMouse(this->GetCmdLineArgs().GetBoolArg("-mouseinv"));
    nAudioServer3* audio = nAudioServer3::Instance();
    audio->SetMasterVolume(nAudioServer3::StringToCategory("music"), this->FloatOption("-musicvol", 1.0f));
    audio->SetMasterVolume(nAudioServer3::StringToCategory("effect"), this->FloatOption("-soundvol", 0.5f));
}

//------------------------------------------------------------------------------
void GameApp::ReportUnknownArguments() const
{
    const nCommandLineArgs& args = this->GetCmdLineArgs();
    for (int i = 1; i < args.GetArgc(); i++)
    {
        const char* arg = args.GetArgv()[i];
        bool known = false;
        for (const auto& option : KnownOptions)
        {
            if (0 == strcmp(option.name, arg))
            {
                known = true;
                // the value stands after it, whatever it looks like
                i += option.hasValue ? 1 : 0;
                break;
            }
        }
        if (!known)
        {
            n_log_print("GameApp: unknown command-line argument '%s' ignored\n", arg);
        }
    }
}

//------------------------------------------------------------------------------
/**
    All three checks run every frame, in this order. A restart asks for the
    level manager's current level again. The menu has no stage to lose or
    restart (the one reached at start counts as lost, as no level set-up ran
    for it): the HUD offers no restart there.
*/
void GameApp::OnFrame()
{
    Input::Server* input = this->GetInputServer();
    Managers::GGManager* hud = this->ggManager;
    Managers::LevelManager* levels = this->levelManager;
    if (levels->IsStageLost() && !levels->IsOnMenu())
    {
        if (input->GetButtonClicked("fire"))
        {
            const nString level = levels->GetLevelName();
            hud->ShowText("", 0.01, nString(), false);
            levels->SetLevel(level);
        }
        else if (!hud->IsTextShowing())
        {
            hud->ShowText(RestartText, 0.0, nString(), false);
        }
    }
    if (input->GetButtonClicked("exitmode") && !hud->IsExitPromptUp())
    {
        hud->ShowExitPrompt();
    }
    if (input->GetButtonClicked("yes") && hud->IsExitPromptUp())
    {
        this->RequestState("Exit");
    }
}
