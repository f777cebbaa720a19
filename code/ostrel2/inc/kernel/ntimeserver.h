#ifndef N_TIMESERVER_H
#define N_TIMESERVER_H
//------------------------------------------------------------------------------
//  nTimeServer: the engine's clock, in seconds since a base point.
//
//  The clock reads a high-resolution counter. It can be stopped and started,
//  set to a given time, locked so that it advances by a fixed step per
//  Trigger() instead of following real time (frame capture), told to sleep a
//  fixed time per frame, and asked to latch the time once per frame.
//
//  Frame times are not clamped here: the framework's time manager calls
//  Trigger() once per frame and derives the clamped frame time itself.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"

#include <cstdint>

class nTimeServer : public nRoot
{
    N_DECLARE_SINGLETON(nTimeServer)
public:
    nTimeServer();

    /// once per frame: advance a locked clock, sleep, latch the frame time
    void Trigger();
    /// lockTime while locked, else the counter's seconds since the base
    double GetTime() const;
    /// real time starts again at 0; a stopped clock stays stopped
    void ResetTime();
    /// the clock answers t at once (and keeps answering t while stopped)
    void SetTime(double t);
    void StopTime();
    void StartTime();
    bool IsStopped() const { return this->stopped; }

    /// a step above 0 locks the clock to that step per Trigger(); 0 unlocks
    void LockDeltaT(double dt);
    double GetLockDeltaT() const { return this->lockDeltaT; }
    /// sleep this long in every Trigger(); 0 for none
    void WaitDeltaT(double dt);
    double GetWaitDeltaT() const { return this->waitDeltaT; }

    void EnableFrameTime();
    void DisableFrameTime();
    /// the time latched by the last Trigger() while enabled, else GetTime()
    double GetFrameTime() const;

protected:
    ~nTimeServer() override;

private:
    /// the counter's current reading and its ticks per second
    static int64_t ReadCounter();
    static int64_t CounterFrequency();


    bool stopped;
    bool frameTimeEnabled;
    double frameTime;
    double lockDeltaT;
    double waitDeltaT;
    double lockTime;
    int64_t baseCounter;
    int64_t stopCounter;
};

#endif
