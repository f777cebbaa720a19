//------------------------------------------------------------------------------
//  application/gamestatehandler.cc
//------------------------------------------------------------------------------
#include "application/gamestatehandler.h"
#include "application/app.h"
#include "audio/server.h"
#include "foundation/server.h"
#include "game/server.h"
#include "graphics/server.h"
#include "input/ninputserver.h"
#include "input/server.h"
#include "kernel/nkernelserver.h"
#include "loader/server.h"
#include "managers/focusmanager.h"
#include "managers/savegamemanager.h"
#include "managers/setupmanager.h"
#include "managers/timemanager.h"
#include "navigation/server.h"
#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"
#include "physics/server.h"
#include "script/nscriptserver.h"
#include "ui/server.h"
#include "vfx/server.h"
#include "video/nvideoserver.h"

// Makes GameStateHandler creatable through the factory as a kind of StateHandler;
// ApplicationClasses registers it.
VL_IMPLEMENT_FACTORY(Application::GameStateHandler, Application::StateHandler)

namespace Application
{
// A new handler sets up an empty world and quits to "Exit", with every debug drawing off. The
// three profilers are named once here and measured in each frame.
GameStateHandler::GameStateHandler() :
    setupMode(EmptyWorld),
    exitState("Exit"),
    physicsVisualizationEnabled(false),
    graphicsVisualizationEnabled(false),
    gameEntityVisualizationEnabled(false),
    fovVisualizationEnabled(false)
{
    this->profCompleteFrame.Initialize("profVeldoCompleteFrame");
    this->profParticleUpdates.Initialize("profVeldoParticleUpdates");
    this->profRender.Initialize("profVeldoRender");
}

GameStateHandler::~GameStateHandler()
{
}

// Decides whether this entry is a fallback. The previous state must have a GameStateHandler whose
// kept fallbackState equals this state's name. Example: "Play" fails to load and sets
// fallbackState to "Menu"; entering "Menu" from "Play" then returns the "Play" handler. An empty
// name, a missing handler or a handler of another class gives null.
const GameStateHandler* GameStateHandler::FailedInto(const nString& prevState) const
{
    StateHandler* prevHandler = prevState.IsValid() ? App::Instance()->FindStateHandlerByName(prevState) : nullptr;
    if (!prevHandler || !prevHandler->IsA(&GameStateHandler::RTTI))
    {
        return nullptr;
    }
    const GameStateHandler* prevGame = static_cast<GameStateHandler*>(prevHandler);
    return (prevGame->fallbackState == this->stateName) ? prevGame : nullptr;
}

// Resets time, sets the world up by setupMode, and on failure chooses where the first frame goes
// instead of running a world.
void GameStateHandler::OnStateEnter(const nString& prevState)
{
    // read before this entry changes anything: the previous state may be
    // this one
    const GameStateHandler* failedBefore = this->FailedInto(prevState);
    const bool isFallback = (nullptr != failedBefore);
    const nString toldBefore = isFallback ? failedBefore->failure : nString();
    // Each entry starts with no fallback and no failure. OnFrame and OnStateLeave test
    // fallbackState to learn whether a world exists.
    this->fallbackState.Clear();
    this->failure.Clear();
    Managers::TimeManager* timeManager = Managers::TimeManager::Instance();
    timeManager->ResetTimeSources();
    timeManager->Update();

    // Physics and graphics drawings start off on each entry; the FOV and game-entity switches keep
    // their values.
    this->physicsVisualizationEnabled = false;
    this->graphicsVisualizationEnabled = false;

    // EmptyWorld and LoadLevel report no failure here, so worldReady stays true for them.
    bool worldReady = true;
    switch (this->setupMode)
    {
        case EmptyWorld:
            Managers::SetupManager::Instance()->SetupEmptyWorld();
            break;
        case NewGame:
        {
            // an empty name lets the world database choose the start level
            Managers::SaveGameManager* saveGameManager = Managers::SaveGameManager::Instance();
            saveGameManager->SetStartLevel(this->levelName);
            worldReady = saveGameManager->NewGame();
            break;
        }
        case ContinueGame:
            worldReady = Managers::SaveGameManager::Instance()->ContinueGame();
            break;
        case LoadLevel:
            this->LoadLevelIntoWorld();
            break;
        case LoadSaveGame:
            worldReady = Managers::SaveGameManager::Instance()->LoadGame(this->saveGameName);
            break;
    }
    if (!worldReady)
    {
        // The reason is taken from the save-game manager. An empty reason logs nothing but still
        // takes the fallback path below.
        this->failure = Managers::SaveGameManager::Instance()->GetFailure();
        if (this->failure.IsValid())
        {
            // a fallback that fails the same way is told once
            if (this->failure == toldBefore)
            {
                // The state that failed into this one already showed this reason, so it goes only
                // to the log.
                n_log_print("%s", this->failure.Get());
            }
            else
            {
                // A reason not shown before is shown as a message.
                n_log_message("%s", this->failure.Get());
            }
        }
        // back to where the game came from, never into this state again; a
        // fallback that cannot start either ends the program, or the two
        // states would hand the failure back and forth for ever
        const bool canGoBack = !isFallback && prevState.IsValid() && (prevState != this->stateName);
        // Example: entering "Play" from "Menu" fails, so fallbackState becomes "Menu". If "Menu"
        // is a game state and fails as well, isFallback is true and it goes to the exit state. A
        // first entry with no previous state, or re-entering "Play" from "Play", also goes to the
        // exit state.
        this->fallbackState = canGoBack ? prevState : this->exitState;
        if (!canGoBack)
        {
            // a launcher tells this end from a quit by the exit status
            App::Instance()->SetStartFailed();
        }
    }
    // The names are used once; a caller sets them again before each entry that needs them.
    this->levelName.Clear();
    this->saveGameName.Clear();

    // a focus chosen while loading takes effect before the first frame
    Managers::FocusManager::Instance()->OnFrame();
}

// Loads levelName through the setup manager. The progress indicator advances before each of the
// three steps and closes at the end.
void GameStateHandler::LoadLevelIntoWorld()
{
    Loader::Server* loaderServer = Loader::Server::Instance();
    loaderServer->OpenProgressIndicator();
    loaderServer->SetProgressText("On Load Before...");
    loaderServer->UpdateProgressIndicator();
    Managers::SetupManager* setupManager = Managers::SetupManager::Instance();
    setupManager->SetCurrentLevel(this->levelName);
    // Calls this handler's own load hooks directly, not through App.
    this->OnLoadBefore();
    loaderServer->SetProgressText("Setup World...");
    loaderServer->UpdateProgressIndicator();
    setupManager->SetupWorld();
    loaderServer->SetProgressText("On Load After...");
    loaderServer->UpdateProgressIndicator();
    this->OnLoadAfter();
    loaderServer->CloseProgressIndicator();
}

void GameStateHandler::OnStateLeave(const nString& /*nextState*/)
{
    if (this->fallbackState.IsValid())
    {
        // no world was set up; the fallback state stays until the next
        // entry, so the state entered next knows it is the fallback
        return;
    }
    // Reached only when the last entry set a world up.
    Managers::SetupManager::Instance()->CleanupWorld();
}

void GameStateHandler::ReadDebugSwitch(const char* inputState, bool& flag)
{
    if (nInputServer::Instance()->GetButton(inputState))
    {
        flag = !flag;
    }
}

// Trigger runs before BeginRender, so the window's close request is read even in a frame that
// cannot render. When BeginRender fails nothing is drawn, but the window state is still returned.
bool GameStateHandler::Render()
{
    Graphics::Server* graphicsServer = Graphics::Server::Instance();
    this->profRender.Start();
    const bool windowOpen = graphicsServer->Trigger();
    if (graphicsServer->BeginRender())
    {
        // The user interface is drawn first, then the world, then each debug drawing that is
        // switched on.
        UI::Server::Instance()->Render();
        graphicsServer->Render();
        if (this->graphicsVisualizationEnabled)
        {
            graphicsServer->RenderDebug();
        }
        if (this->physicsVisualizationEnabled)
        {
            Physics::Server::Instance()->RenderDebug();
        }
        if (this->fovVisualizationEnabled)
        {
            Navigation::Server::Instance()->RenderDebug();
        }
        if (this->gameEntityVisualizationEnabled)
        {
            Game::Server::Instance()->RenderDebug();
        }
        graphicsServer->EndRender();
    }
    this->profRender.Stop();
    return windowOpen;
}

// A failed entry skips the whole frame and hands over to its fallback at once. Otherwise time,
// input, scripts, the game world, audio, effects and particles update before rendering.
nString GameStateHandler::OnFrame()
{
    if (this->fallbackState.IsValid())
    {
        return this->fallbackState;
    }
    this->profCompleteFrame.Start();

    Managers::TimeManager::Instance()->Update();

    ReadDebugSwitch("togglePhysicsVisualization", this->physicsVisualizationEnabled);
    ReadDebugSwitch("toggleGraphicsVisualization", this->graphicsVisualizationEnabled);
    ReadDebugSwitch("toggleFOVVisualization", this->fovVisualizationEnabled);
    ReadDebugSwitch("toggleGameEntityVisualization", this->gameEntityVisualizationEnabled);

    nVideoServer::Instance()->Trigger();
    Input::Server::Instance()->Trigger();
    const bool scriptRunning = Foundation::Server::Instance()->GetScriptServer()->Trigger();

    Audio::Server* audioServer = Audio::Server::Instance();
    // The audio scene begins before the game server's frame, and the audio server's frame runs
    // after it.
    audioServer->BeginScene();
    Navigation::Server::Instance()->BeginFrame();
    Game::Server::Instance()->OnFrame();
    audioServer->OnFrame();
    VFX::Server* vfxServer = VFX::Server::Instance();
    vfxServer->HandlePendingMessages();

    this->profParticleUpdates.Start();
    nParticleServer::Instance()->Trigger();
    nParticleServer2::Instance()->Trigger();
    this->profParticleUpdates.Stop();

    const bool windowOpen = this->Render();

    vfxServer->OnFrame();
    nKernelServer::Instance()->UpdateMemoryStats();
    this->profCompleteFrame.Stop();

    // Example: the window is closed while scripts still run. windowOpen is false, so the exit
    // state is answered after the full render.
    return (scriptRunning && windowOpen) ? this->stateName : this->exitState;
}
}
