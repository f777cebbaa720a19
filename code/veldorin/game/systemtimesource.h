#ifndef GAME_SYSTEMTIMESOURCE_H
#define GAME_SYSTEMTIMESOURCE_H
//------------------------------------------------------------------------------
//  Game::SystemTimeSource
//
//  The clock of the engine-facing servers: every update hands its time to
//  input, physics, visual effects, audio, graphics and particles, so they
//  all run on one clock. One exists at a time; the application creates it
//  and hands it to the time manager.
//------------------------------------------------------------------------------
#include "game/timesource.h"
#include "kernel/nsingleton.h"

namespace Game
{
class SystemTimeSource : public TimeSource
{
    VL_DECLARE_CLASS(SystemTimeSource)
    N_DECLARE_SINGLETON(SystemTimeSource)
public:
    SystemTimeSource();
    virtual ~SystemTimeSource();

    /// advances, then pushes the time into the servers
    void UpdateTime(double frameTime) override;

private:
};
}
#endif
