#ifndef GAME_SYSTEMTIMESOURCE_H
#define GAME_SYSTEMTIMESOURCE_H
//------------------------------------------------------------------------------
//  Game::SystemTimeSource
//
//  The clock of the engine-facing servers: every update hands its time to
//  input, physics, visual effects, audio, graphics and particles, so they
//  all run on one clock. One exists at a time; the application creates it,
//  sets the visual effects' clock (that layer follows game entities, so it
//  stands above this one) and hands it to the time manager.
//------------------------------------------------------------------------------
#include "game/timesource.h"
#include "kernel/nsingleton.h"

#include <functional>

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
    /// takes the time after physics, before audio
    void SetEffectsClock(const std::function<void(double)>& clock) { this->effectsClock = clock; }

private:
    std::function<void(double)> effectsClock;
};
}
#endif
