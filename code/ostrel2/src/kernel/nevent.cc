//------------------------------------------------------------------------------
//  nEvent
//------------------------------------------------------------------------------
#include "kernel/nevent.h"

#include <chrono>

nEvent::nEvent() : signalled(false)
{
}

nEvent::~nEvent()
{
}

void nEvent::Signal()
{
    std::lock_guard<std::mutex> lock(this->mutex);
    // The flag stays set until a waiter consumes it, so a Signal that comes before Wait is not
    // lost; notify_one wakes at most one waiting thread.
    this->signalled = true;
    this->cond.notify_one();
}

void nEvent::Wait()
{
    std::unique_lock<std::mutex> lock(this->mutex);
    // The predicate guards against spurious wakeups, and clearing the flag afterwards resets the
    // event, so the next Wait blocks until another Signal.
    this->cond.wait(lock, [this] { return this->signalled; });
    this->signalled = false;
}

bool nEvent::TimedWait(double seconds)
{
    std::unique_lock<std::mutex> lock(this->mutex);
    const auto limit = std::chrono::duration<double>(seconds);
    // On timeout the flag is still false, so answering false leaves nothing to reset.
    if (!this->cond.wait_for(lock, limit, [this] { return this->signalled; }))
    {
        return false;
    }
    this->signalled = false;
    return true;
}
