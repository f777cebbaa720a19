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

namespace Game
{
class InputTimeSource : public TimeSource
{
    VL_DECLARE_CLASS(InputTimeSource)
public:
    InputTimeSource();
    virtual ~InputTimeSource();
    static InputTimeSource* Instance();
    static bool HasInstance() { return 0 != Singleton; }

private:
    static InputTimeSource* Singleton;
};
}
#endif
