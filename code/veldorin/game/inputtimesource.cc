//------------------------------------------------------------------------------
//  game/inputtimesource.cc
//------------------------------------------------------------------------------
#include "game/inputtimesource.h"

VL_IMPLEMENT_CLASS(Game::InputTimeSource, Game::TimeSource)

namespace Game
{
InputTimeSource* InputTimeSource::Singleton = 0;

InputTimeSource::InputTimeSource()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

InputTimeSource::~InputTimeSource()
{
    n_assert(Singleton);
    Singleton = 0;
}

InputTimeSource* InputTimeSource::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}
}
