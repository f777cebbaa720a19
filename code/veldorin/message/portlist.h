#ifndef MESSAGE_PORTLIST_H
#define MESSAGE_PORTLIST_H
//------------------------------------------------------------------------------
//  Message::PortList
//
//  The ports a dispatcher forwards to and the server broadcasts to. A port
//  removed while a loop over the list runs only leaves a null slot, so the
//  loop's indices stay valid; the owner compacts the slots once no loop
//  runs. New ports fill a free slot first.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "message/msg.h"
#include "message/port.h"
#include "util/narray.h"

namespace Message
{
class PortList
{
public:
    PortList(int initialSize, int growSize);

    /// number of slots, null slots included
    int Size() const { return this->ports.Size(); }
    /// the port's slot, -1 when it is not in the list
    int Find(const Port* port) const;
    /// into the first null slot, else appended
    void Add(Port* port);
    /// nulls the port's slot; false when the port is not in the list
    bool Remove(const Port* port);
    /// drops the null slots; only while no loop over the list runs
    void Compact();
    void Clear();

    /// every port that accepts the message handles it
    void HandleMessage(Msg* msg) const;
    /// queues the message at every port
    void AddMessage(Msg* msg) const;

private:
    nArray<Ptr<Port>> ports;
};
}
#endif
