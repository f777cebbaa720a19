//------------------------------------------------------------------------------
//  game/inputtimesource.cc
//------------------------------------------------------------------------------
#include "game/inputtimesource.h"

// Adds nothing to TimeSource: pausing, continuing and updating behave exactly as in the base
// class.
VL_IMPLEMENT_CLASS(Game::InputTimeSource, Game::TimeSource)

namespace Game
{
VL_IMPLEMENT_SINGLETON(Game::InputTimeSource)

InputTimeSource::InputTimeSource()
{
    // Records this object as the class's single instance for Instance(); the destructor's matching
    // macro releases it.
    N_SINGLETON_CONSTRUCT(Game::InputTimeSource);
}

InputTimeSource::~InputTimeSource()
{
    N_SINGLETON_DESTRUCT(Game::InputTimeSource);
}

}
