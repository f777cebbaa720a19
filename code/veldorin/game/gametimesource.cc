//------------------------------------------------------------------------------
//  game/gametimesource.cc
//------------------------------------------------------------------------------
#include "game/gametimesource.h"

// Pause and Continue are inherited from TimeSource unchanged, so this clock can stop, unlike
// GuiTimeSource, which overrides both as no-ops.
VL_IMPLEMENT_CLASS(Game::GameTimeSource, Game::TimeSource)

namespace Game
{
VL_IMPLEMENT_SINGLETON(Game::GameTimeSource)

GameTimeSource::GameTimeSource()
{
    // Records this object as the class's single instance for Instance(); the destructor's matching
    // macro releases it.
    N_SINGLETON_CONSTRUCT(Game::GameTimeSource);
}

GameTimeSource::~GameTimeSource()
{
    N_SINGLETON_DESTRUCT(Game::GameTimeSource);
}

}
