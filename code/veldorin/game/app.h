#ifndef GAME_APP_H
#define GAME_APP_H
//------------------------------------------------------------------------------
//  Game::App
//
//  The application as the game objects and managers know it, without its
//  servers and state handlers: the name of its current state, which decides
//  the properties an entity takes on, and the current state's hooks around
//  setting a world up from a saved game. The application object
//  (Application::App) is the one instance for as long as it exists.
//------------------------------------------------------------------------------
#include "kernel/nsingleton.h"
#include "util/nstring.h"

namespace Game
{
class App
{
    N_DECLARE_SINGLETON(App)
public:
    /// empty before the first state
    virtual const nString& GetCurrentState() const = 0;
    /// the current state's handler, before and after its world is set up
    virtual void OnLoadBefore() = 0;
    virtual void OnLoadAfter() = 0;

protected:
    App();
    virtual ~App();

private:
    App(const App&) = delete;
    App& operator=(const App&) = delete;
};
}
#endif
