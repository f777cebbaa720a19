//------------------------------------------------------------------------------
//  game/app.cc
//------------------------------------------------------------------------------
#include "game/app.h"

namespace Game
{
N_IMPLEMENT_SINGLETON_AS(Game::App, 0 != App::Singleton)

App::App()
{
    // Records this object as the single instance that App::Instance returns while it exists.
    N_SINGLETON_CONSTRUCT(Game::App);
}

App::~App()
{
    N_SINGLETON_DESTRUCT(Game::App);
}
}
