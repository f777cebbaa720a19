#ifndef GAME_TIMESOURCE_H
#define GAME_TIMESOURCE_H
//------------------------------------------------------------------------------
//  Game::TimeSource
//
//  One clock of the game: it accumulates the frame times the time manager
//  hands in, scaled by its factor, and stands still while paused. Pauses
//  nest, so two subsystems can pause the same clock independently. Frames
//  are counted and the frame time recorded even while paused.
//
//  The clocks are saved to and loaded from the world database's
//  "TimeSources" table, one row per clock keyed by its class name.
//------------------------------------------------------------------------------
#include "attr/_attridtyped.h"
#include "foundation/refcounted.h"

namespace Attr
{
VL_DECLARE_ATTRIBUTE(String, TimeSourceId)
VL_DECLARE_ATTRIBUTE(Float, TimeSourceTime)
VL_DECLARE_ATTRIBUTE(Float, TimeSourceFactor)
VL_DECLARE_ATTRIBUTE(Int, TimeSourceFrameId)
}

namespace Db
{
class Reader;
class Writer;
}

namespace Game
{
class TimeSource : public Foundation::RefCounted
{
    VL_DECLARE_RTTI(TimeSource)
public:
    TimeSource();
    /// concrete clocks supply their own
    virtual ~TimeSource() = 0;

    /// starts the clock from 0, unpaused; called when attached
    virtual void OnActivate();
    virtual void OnDeactivate();
    /// time, factor and frame id from the reader's current row
    virtual void OnLoad(Db::Reader* dbReader);
    /// one row keyed by the class name
    virtual void OnSave(Db::Writer* dbWriter);
    virtual void Reset();
    virtual void Pause();
    /// undoes one Pause; never below running
    virtual void Continue();
    virtual void UpdateTime(double frameTime);

    double GetTime() const { return this->time; }
    /// 0 while paused: paused game logic sees no time pass
    double GetFrameTime() const { return this->IsPaused() ? 0.0 : this->frameTime; }
    /// the last frame time handed in, paused or not
    double GetRawFrameTime() const { return this->frameTime; }
    bool IsPaused() const { return this->pauseCounter > 0; }
    int GetPauseCounter() const { return this->pauseCounter; }
    void SetFactor(float f) { this->timeFactor = f; }
    float GetFactor() const { return this->timeFactor; }
    int GetFrameId() const { return this->frameId; }

protected:
    double frameTime;
    double time;
    int pauseCounter;
    float timeFactor;
    int frameId;
};
}
#endif
