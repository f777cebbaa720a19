#ifndef GAME_INPUTTIMESOURCE_H
#define GAME_INPUTTIMESOURCE_H
//------------------------------------------------------------------------------
//  Game::InputTimeSource
//
//  The clock of input handling.
//  One exists at a time; the application creates it and hands it to the
//  time manager.
//------------------------------------------------------------------------------
#include "game/timesource.h"
#include "kernel/nsingleton.h"

namespace Game
{
class InputTimeSource : public TimeSource
{
    VL_DECLARE_CLASS(InputTimeSource)
    N_DECLARE_SINGLETON(InputTimeSource)
public:
    InputTimeSource();
    virtual ~InputTimeSource();

private:
};
}
#endif
