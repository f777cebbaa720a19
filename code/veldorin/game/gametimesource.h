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

namespace Game
{
class GameTimeSource : public TimeSource
{
    VL_DECLARE_CLASS(GameTimeSource)
public:
    GameTimeSource();
    virtual ~GameTimeSource();
    static GameTimeSource* Instance();
    static bool HasInstance() { return 0 != Singleton; }

private:
    static GameTimeSource* Singleton;
};
}
#endif
