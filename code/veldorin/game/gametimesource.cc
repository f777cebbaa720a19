//------------------------------------------------------------------------------
//  game/gametimesource.cc
//------------------------------------------------------------------------------
#include "game/gametimesource.h"

VL_IMPLEMENT_CLASS(Game::GameTimeSource, Game::TimeSource)

namespace Game
{
GameTimeSource* GameTimeSource::Singleton = 0;

GameTimeSource::GameTimeSource()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

GameTimeSource::~GameTimeSource()
{
    n_assert(Singleton);
    Singleton = 0;
}

GameTimeSource* GameTimeSource::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}
}
