//------------------------------------------------------------------------------
//  ky/levelmanager.cc
//------------------------------------------------------------------------------
#include "ky/levelmanager.h"

#include "application/app.h"
#include "application/gamestatehandler.h"
#include "audio3/naudioserver3.h"
#include "game/gametimesource.h"

VL_IMPLEMENT_FACTORY(Managers::LevelManager, Game::Manager)
N_IMPLEMENT_SINGLETON(Managers::LevelManager)

namespace Managers
{
//------------------------------------------------------------------------------
LevelManager::LevelManager() :
    levelName("stageMenu"),
    // the first level (the menu) loads before this manager exists: nothing
    // clears the flag until a level loads under it
    stageLost(true),
    kills(0)
{
    N_SINGLETON_CONSTRUCT(Managers::LevelManager);
}

//------------------------------------------------------------------------------
LevelManager::~LevelManager()
{
    N_SINGLETON_DESTRUCT(Managers::LevelManager);
}

//------------------------------------------------------------------------------
/**
    Every level loads as a new game of its own state; the state's handler is
    made on first use. An empty name has no state: the main loop ignores the
    empty request, and nothing loads.
*/
void LevelManager::SetLevel(const nString& name)
{
    this->levelName = name;
    if (name.IsValid())
    {
        Application::App* app = Application::App::Instance();
        Application::StateHandler* handler = app->FindStateHandlerByName(name);
        if (handler)
        {
            n_assert2(handler->IsA(&Application::GameStateHandler::RTTI), "a level's state is a game state");
            static_cast<Application::GameStateHandler*>(handler)->SetLevelName(name);
        }
        else
        {
            Ptr<Application::GameStateHandler> levelHandler = Application::GameStateHandler::Create();
            levelHandler->SetName(name);
            levelHandler->SetExitState("Exit");
            levelHandler->SetSetupMode(Application::GameStateHandler::NewGame);
            levelHandler->SetLevelName(name);
            app->AddStateHandler(levelHandler);
        }
        app->RequestState(name);
    }
    nAudioServer3* audio = nAudioServer3::Instance();
    if (!audio->IsMuted())
    {
        audio->Mute();
    }
}

//------------------------------------------------------------------------------
void LevelManager::OnLoad()
{
    // the player's death paused the game time until the next level
    Game::GameTimeSource::Instance()->Continue();
    nAudioServer3* audio = nAudioServer3::Instance();
    if (audio->IsMuted())
    {
        audio->Unmute();
    }
    this->stageLost = false;
    this->kills = 0;
}
}
