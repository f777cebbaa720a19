#ifndef GAME_GAMETIMESOURCE_H
#define GAME_GAMETIMESOURCE_H
//------------------------------------------------------------------------------
//  Game::GameTimeSource
//
//  The game logic's clock: pausing it freezes the world while menus and
//  the GUI run on.
//  One exists at a time; the application creates it and hands it to the
//  time manager.
//------------------------------------------------------------------------------
#include "game/timesource.h"
#include "kernel/nsingleton.h"

namespace Game
{
class GameTimeSource : public TimeSource
{
    VL_DECLARE_CLASS(GameTimeSource)
    N_DECLARE_SINGLETON(GameTimeSource)
public:
    GameTimeSource();
    virtual ~GameTimeSource();

private:
};
}
#endif
