#ifndef INPUT_CHAIN_H
#define INPUT_CHAIN_H
//------------------------------------------------------------------------------
//  Input::Chain
//
//  The sinks of one mapping, served by descending priority, equal
//  priorities in the order they came. Every accepting sink gets every event;
//  a sink that wants to leave input to higher-priority sinks asks the
//  event's IsHandled.
//
//  A sink removed while the chain dispatches leaves a null entry and gets
//  none of the remaining events; a sink attached meanwhile waits and takes
//  its place once the dispatch is over, so no entry moves under the loop.
//  The dispatcher's port list holds the sinks too, for AddMessage.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "input/event.h"
#include "input/eventpool.h"
#include "message/dispatcher.h"
#include "util/narray.h"

namespace Input
{
class Chain : public Message::Dispatcher
{
    VL_DECLARE_CLASS(Chain)
public:
    Chain();
    /// releases the entries
    virtual ~Chain();

    /// events come through Dispatch only
    void HandleMessage(Message::Msg* msg) override;
    /// drops the null entries and places the sinks that waited, unless a
    /// dispatch runs
    void CleanupPorts() override;

    void AddSink(int priority, Message::Port* sink);
    void RemoveSink(Message::Port* sink);
    /// sinks attached, the waiting ones included
    int GetNumSinks() const;
    /// every event to every sink that accepts it, sink by sink
    void Dispatch(const nArray<Ptr<Event>>& events);
    void SendBeginFrame();
    void SendEndFrame();

    /// the entries in serving order; a removed sink leaves a null entry
    /// until the next clean-up
    int GetNumEntries() const { return this->ports.Size(); }
    Message::Port* GetSinkAt(int index) const;
    int GetPriorityAt(int index) const { return this->ports[index].priority; }

private:
    struct SinkEntry
    {
        int priority = 0;
        Ptr<Message::Port> sink;
    };

    void InsertSink(const SinkEntry& entry);
    void SendMarker(Event::Type type);

    nArray<SinkEntry> ports;
    /// attached while a dispatch ran
    nArray<SinkEntry> waitingSinks;
    EventPool markerPool;
    nArray<Ptr<Event>> markers;
};
}
#endif
