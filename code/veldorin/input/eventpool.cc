//------------------------------------------------------------------------------
//  input/eventpool.cc
//------------------------------------------------------------------------------
#include "input/eventpool.h"

namespace Input
{
EventPool::EventPool() :
    events(0, 16),
    next(0)
{
}

EventPool::~EventPool()
{
    // a free event may still relate others of the pool: break the links so
    // that every event goes with its last reference
    for (int i = 0; i < this->events.Size(); i++)
    {
        if (1 == this->events[i]->GetRefCount())
        {
            this->events[i]->ClearRelatedEvents();
        }
    }
    this->events.Clear();
}

// the search goes round from where the last one stopped: events are taken
// and given back in about the order they were made
Event* EventPool::Search()
{
    const int size = this->events.Size();
    int index = this->next;
    for (int step = 0; step < size; step++)
    {
        // index stays in 0..size-1: the array's checked access is not needed
        Event* event = this->events.Begin()[index].get();
        if (++index == size)
        {
            index = 0;
        }
        if (1 == event->GetRefCount())
        {
            this->next = index;
            event->Reset();
            return event;
        }
    }
    this->Grow();
    this->next = size + 1;
    return this->events[size];
}

void EventPool::Grow()
{
    const int numNew = n_max(8, this->events.Size());
    for (int i = 0; i < numNew; i++)
    {
        this->events.Append(Event::Create());
    }
}
}
