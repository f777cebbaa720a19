#ifndef N_EVENT_H
#define N_EVENT_H
//------------------------------------------------------------------------------
//  nEvent: an auto-reset event, initially not signalled. One Signal()
//  releases one Wait(); a signal that arrives while nobody waits stays set
//  until the next Wait() consumes it.
//------------------------------------------------------------------------------
#include "kernel/ntypes.h"

#include <condition_variable>
#include <mutex>

class nEvent
{
public:
    nEvent();
    ~nEvent();

    void Signal();
    /// wait without time limit, then reset
    void Wait();
    /// wait at most the given seconds; true (and reset) when signalled
    bool TimedWait(double seconds);

private:
    nEvent(const nEvent&) = delete;
    nEvent& operator=(const nEvent&) = delete;

    std::mutex mutex;
    std::condition_variable cond;
    bool signalled;
};

#endif
