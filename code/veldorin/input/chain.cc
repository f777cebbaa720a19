//------------------------------------------------------------------------------
//  input/chain.cc
//------------------------------------------------------------------------------
#include "input/chain.h"

VL_IMPLEMENT_CLASS(Input::Chain, Message::Dispatcher)

namespace Input
{
Chain::Chain() :
    ports(0, 16),
    waitingSinks(0, 4),
    markers(0, 1)
{
}

Chain::~Chain()
{
    this->waitingSinks.Clear();
    this->ports.Clear();
    this->markers.Clear();
}

// Messages sent to the chain itself are dropped; they are not forwarded to the sinks.
void Chain::HandleMessage(Message::Msg* /*msg*/)
{
}

void Chain::CleanupPorts()
{
    // While a dispatch runs, erasing or inserting would shift entries under the dispatch loop, so
    // only the base clean-up runs then.
    if (!this->IsHandleMsgLocked())
    {
        // Walks backwards so that erasing an entry does not skip the one after it.
        for (int i = this->ports.Size() - 1; i >= 0; i--)
        {
            if (!this->ports[i].sink.isvalid())
            {
                this->ports.Erase(i);
            }
        }
        // Waiting sinks are placed in the order they were added, and InsertSink puts each behind
        // equal priorities, so arrival order holds among equal priorities.
        while (this->waitingSinks.Size() > 0)
        {
            const SinkEntry entry = this->waitingSinks[0];
            this->waitingSinks.Erase(0);
            this->InsertSink(entry);
        }
    }
    // The base clean-up runs whether or not the chain is locked.
    Message::Dispatcher::CleanupPorts();
}

void Chain::AddSink(int priority, Message::Port* sink)
{
    n_assert(sink);
    SinkEntry entry;
    entry.priority = priority;
    entry.sink = sink;
    // During a dispatch the entry only waits; the clean-up at the end of Dispatch places it.
    // GetNumSinks already counts it.
    if (this->IsHandleMsgLocked())
    {
        this->waitingSinks.Append(entry);
        return;
    }
    // Cleaning up first drops null entries and places sinks that waited earlier ahead of this one.
    this->CleanupPorts();
    this->InsertSink(entry);
}

void Chain::InsertSink(const SinkEntry& entry)
{
    // behind every entry of a higher or equal priority
    int numPassed = 0;
    // Passes null entries and every entry whose priority is at least the new one. Example:
    // priorities 5, 3, 3, 1 and a new 3 pass three entries, so numPassed is 3 and the new entry
    // goes in before the 1.
    while (numPassed < this->ports.Size() &&
           (!this->ports[numPassed].sink.isvalid() || this->ports[numPassed].priority >= entry.priority))
    {
        numPassed++;
    }
    n_assert(this->ports.Size() >= numPassed);
    if (numPassed == this->ports.Size())
    {
        this->ports.Append(entry);
    }
    else
    {
        this->ports.Insert(numPassed, entry);
    }
    Message::Port* sink = entry.sink;
    // A sink added twice gets two entries but is attached to the dispatcher's port list once.
    if (!Message::Dispatcher::ports.Contains(sink))
    {
        this->AttachPort(sink);
    }
}

void Chain::RemoveSink(Message::Port* sink)
{
    n_assert(sink);
    // the entries may hold the sink's last reference
    Ptr<Message::Port> keep = sink;
    const Message::Port* target = sink;
    // Waiting entries are not under any dispatch loop, so they are erased outright. The walk goes
    // backwards so that no entry is skipped.
    for (int i = this->waitingSinks.Size() - 1; i >= 0; i--)
    {
        if (this->waitingSinks[i].sink == target)
        {
            this->waitingSinks.Erase(i);
        }
    }
    // Entries in the serving list are nulled, not erased, so the indices of a running dispatch
    // stay valid; the next clean-up erases them. Every entry of the sink is nulled.
    for (int i = 0; i < this->ports.Size(); i++)
    {
        if (this->ports[i].sink == target)
        {
            this->ports[i].sink = 0;
        }
    }
    // A sink that was only waiting was never attached, so nothing is removed from the port list
    // for it.
    if (Message::Dispatcher::ports.Contains(sink))
    {
        this->RemovePort(sink);
    }
}

int Chain::GetNumSinks() const
{
    // Waiting sinks count at once, and a sink with two entries counts twice.
    int numSinks = this->waitingSinks.Size();
    for (int i = 0; i < this->ports.Size(); i++)
    {
        if (this->ports[i].sink.isvalid())
        {
            numSinks++;
        }
    }
    return numSinks;
}

Message::Port* Chain::GetSinkAt(int index) const
{
    const Ptr<Message::Port>& sink = this->ports[index].sink;
    // A removed sink's entry gives null rather than an invalid pointer.
    return sink.isvalid() ? sink.get() : 0;
}

void Chain::Dispatch(const nArray<Ptr<Event>>& events)
{
    // The entries are settled before locking, so the loop serves the current order.
    this->CleanupPorts();
    this->LockHandleMsg();
    // The size can be read once: while locked, AddSink only appends to waitingSinks and RemoveSink
    // only nulls entries.
    const int numEntries = this->ports.Size();
    for (int i = 0; i < numEntries; i++)
    {
        if (!this->ports[i].sink.isvalid())
        {
            continue;
        }
        // kept alive while it handles: it may remove itself
        Ptr<Message::Port> sink = this->ports[i].sink;
        const int priority = this->ports[i].priority;
        // a removed sink's entry is cleared in place: the ports stay where
        // they are while the chain is locked
        const Ptr<Message::Port>& entry = this->ports[i].sink;
        for (int j = 0; j < events.Size(); j++)
        {
            // removed by a handler: none of the remaining events
            if (!entry.isvalid())
            {
                break;
            }
            Event* event = events[j];
            // Each sink sees its own priority on the event, set before Accepts; the next sink
            // overwrites it.
            event->SetPriority(priority);
            if (sink->Accepts(event))
            {
                sink->HandleMessage(event);
            }
        }
    }
    this->UnlockHandleMsg();
    // the sinks attached meanwhile take their places now
    this->CleanupPorts();
}

void Chain::SendBeginFrame()
{
    this->SendMarker(Event::BeginFrame);
}

void Chain::SendEndFrame()
{
    this->SendMarker(Event::EndFrame);
}

void Chain::SendMarker(Event::Type type)
{
    // The chain's array must hold the marker before any further Obtain, or the pool would count it
    // free and could hand it out again.
    Event* marker = this->markerPool.Obtain();
    marker->SetType(type);
    this->markers.Append(marker);
    this->Dispatch(this->markers);
    // Dropping the chain's reference lets the pool reuse the marker, unless a sink kept it.
    this->markers.Clear();
}
}
