#ifndef GAME_GUITIMESOURCE_H
#define GAME_GUITIMESOURCE_H
//------------------------------------------------------------------------------
//  Game::GuiTimeSource
//
//  The clock of the user interface and the engine GUI. It cannot be paused:
//  menus must keep running while the game stands still. One exists at a
//  time; the application creates it and hands it to the time manager.
//------------------------------------------------------------------------------
#include "game/timesource.h"
#include "kernel/nsingleton.h"

namespace Game
{
class GuiTimeSource : public TimeSource
{
    VL_DECLARE_CLASS(GuiTimeSource)
    N_DECLARE_SINGLETON(GuiTimeSource)
public:
    GuiTimeSource();
    virtual ~GuiTimeSource();

    /// advances, then pushes the time into the user-interface and GUI servers
    void UpdateTime(double frameTime) override;
    /// does nothing
    void Pause() override;
    /// does nothing
    void Continue() override;

private:
};
}
#endif
