#ifndef MESSAGE_PORTLIST_H
#define MESSAGE_PORTLIST_H
//------------------------------------------------------------------------------
//  Message::PortList
//
//  The ports a dispatcher forwards to and the server broadcasts to, in slot
//  order. A port removed while a loop over the list runs only leaves a null
//  slot, so the loop's indices stay valid; the owner compacts the slots
//  once no loop runs. New ports fill the first slot freed since the last
//  compaction, else go to the end.
//
//  Every operation is constant time (amortised): a list of more than a few
//  slots indexes its ports by address, the slots freed since the last
//  compaction wait in a heap, and compaction only forgets them. The slots
//  themselves are squeezed once the forgotten ones outnumber the ports;
//  until then they stay as null slots that no loop stops at.
//------------------------------------------------------------------------------
#include "foundation/ptr.h"
#include "message/msg.h"
#include "message/port.h"
#include "message/portindex.h"
#include "util/narray.h"

#include <vector>

namespace Message
{
class PortList
{
public:
    PortList(int initialSize, int growSize);
    ~PortList();

    /// the ports and the slots freed since the last compaction
    int Size() const { return this->numPorts + int(this->freedSlots.size()); }
    /// whether the port is in the list
    bool Contains(const Port* port) const { return -1 != this->SlotOf(port); }
    /// into the first slot freed since the last compaction, else appended
    void Add(Port* port);
    /// nulls the port's slot; false when the port is not in the list
    bool Remove(const Port* port);
    /// forgets the freed slots; only while no loop over the list runs
    void Compact();
    void Clear();

    /// every port that accepts the message handles it
    void HandleMessage(Msg* msg) const;
    /// queues the message at every port
    void AddMessage(Msg* msg) const;

private:
    PortList(const PortList&) = delete;
    PortList& operator=(const PortList&) = delete;

    /// slots a list has before it indexes its ports
    enum { IndexThreshold = 16 };

    /// the port's slot, -1 when it is not in the list
    int SlotOf(const Port* port) const;
    /// drops every null slot, renumbering the index
    void Squeeze();

    /// ports and null slots; a loop runs over the slots present at its start
    nArray<Ptr<Port>> slots;
    int numPorts;
    /// the null slots a removal left since the last compaction, lowest on top
    std::vector<int> freedSlots;
    /// port to slot, once the list has more than IndexThreshold slots
    PortIndex* index;
};
}
#endif
