#ifndef MANAGERS_TIMEMANAGER_H
#define MANAGERS_TIMEMANAGER_H
//------------------------------------------------------------------------------
//  Managers::TimeManager
//
//  Measures the frame time once per frame from the engine's clock and hands
//  it to every attached time source, in the order attached. The measured
//  time is clamped: a clock that did not advance still yields a tiny step
//  (no division by zero downstream), and a long stall (loading, debugger)
//  yields one bounded step instead of a jump that would tunnel physics.
//
//  The time sources' clocks travel with the world: saved to and loaded from
//  the world database's "TimeSources" table.
//------------------------------------------------------------------------------
#include "foundation/factory.h"
#include "foundation/ptr.h"
#include "game/manager.h"
#include "game/timesource.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"

namespace Managers
{
class TimeManager : public Game::Manager
{
    VL_DECLARE_FACTORY(TimeManager)
    N_DECLARE_SINGLETON(TimeManager)
public:
    /// smallest frame time handed to the time sources (single precision 0.0001)
    static const double MinFrameTime;
    /// largest frame time handed to the time sources
    static const double MaxFrameTime;

    TimeManager();
    virtual ~TimeManager();

    /// starts measuring from the engine's current time
    void OnActivate() override;
    /// detaches every time source
    void OnDeactivate() override;
    /// restores the attached sources from the "TimeSources" table
    void OnLoad() override;
    /// writes one row per attached source into "TimeSources"
    void OnSave() override;

    void AttachTimeSource(Game::TimeSource* timeSource);
    void RemoveTimeSource(Game::TimeSource* timeSource);
    int GetNumTimeSources() const { return this->timeSourceArray.Size(); }
    Game::TimeSource* GetTimeSourceAt(int index) const { return this->timeSourceArray[index]; }
    /// the first attached source of exactly that class name, or null
    Game::TimeSource* GetTimeSourceByClassName(const nString& n) const;
    void ResetTimeSources();
    /// measures the frame time and advances every source
    void Update();

private:

    double lastTime;
    nArray<Ptr<Game::TimeSource>> timeSourceArray;
};
}
#endif
