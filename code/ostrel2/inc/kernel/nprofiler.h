#ifndef N_PROFILER_H
#define N_PROFILER_H
//------------------------------------------------------------------------------
//  nProfiler: a stopwatch that publishes milliseconds into the float
//  variable "/sys/var/<name>", where the watcher displays find it.
//
//  Stop() publishes the last interval; StopAccum() adds the interval to an
//  accumulated time and publishes the sum, for several intervals per frame.
//  The owner sets the sum back to 0 itself (ResetAccum, which publishes the
//  0 so a frame without intervals reads 0), e.g. every frame.
//------------------------------------------------------------------------------
#include "kernel/nenv.h"
#include "kernel/nref.h"

class nProfiler
{
public:
    nProfiler();

    /// bind to "/sys/var/<name>", creating the variable when missing
    void Initialize(const char* name);
    /// a running profiler is stopped first
    void Start();
    /// publish the interval since Start(); ignored when not running
    void Stop();
    /// add the interval since Start() to the sum and publish the sum
    void StopAccum();
    void ResetAccum();
    bool IsStarted() const { return this->isStarted; }
    double GetAccumTime() const { return this->accumTime; }

private:
    /// into the variable, in milliseconds
    void Publish(double seconds);

    nRef<nEnv> refVar;
    double startTime;
    bool isStarted;
    double accumTime;
};

#endif
