#ifndef INPUT_EVENTPOOL_H
#define INPUT_EVENTPOOL_H
//------------------------------------------------------------------------------
//  Input::EventPool
//
//  The events one source or chain hands out, kept for reuse so that a frame
//  allocates nothing once the pool has grown to the frame's needs. An event
//  is reused only when the pool holds its last reference: a sink that keeps
//  an event keeps it unchanged.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "input/event.h"
#include "util/narray.h"

namespace Input
{
class EventPool
{
public:
    EventPool();
    ~EventPool();

    /// an event in the state of a new one; the pool counts it free until
    /// the caller holds it, so hold it before the next Obtain
    Event* Obtain()
    {
        // most often the event where the last search stopped is free
        const int size = this->events.Size();
        if (this->next < size)
        {
            Event* event = this->events.Begin()[this->next].get();
            if (1 == event->GetRefCount())
            {
                this->next = (this->next + 1 == size) ? 0 : this->next + 1;
                event->Reset();
                return event;
            }
        }
        return this->Search();
    }
    int GetSize() const { return this->events.Size(); }
    /// the next search starts at the first event: a source whose events
    /// just came back then takes the same ones again, still in the cache,
    /// instead of going round the whole pool frame by frame
    void Rewind() { this->next = 0; }

private:
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;

    /// the search round the pool from where the last one stopped
    Event* Search();
    /// appends at least as many new events as the pool has
    void Grow();

    nArray<Ptr<Event>> events;
    /// where the search for a free event starts
    int next;
};
}
#endif
