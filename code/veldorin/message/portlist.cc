//------------------------------------------------------------------------------
//  message/portlist.cc
//------------------------------------------------------------------------------
#include "message/portlist.h"

#include <algorithm>
#include <functional>

namespace Message
{
PortList::PortList(int initialSize, int growSize) :
    slots(initialSize, growSize),
    numPorts(0),
    index(nullptr)
{
    // growing by doubling keeps appends constant time for any count
    this->slots.SetFlags(nArray<Ptr<Port>>::DoubleGrowth);
}

PortList::~PortList()
{
    delete this->index;
}

// by address: a temporary Ptr could delete a port that nobody holds yet
int PortList::SlotOf(const Port* port) const
{
    // Both ways give the lowest slot: the index returns it, and the scan stops at the first match.
    if (this->index)
    {
        return this->index->Find(port);
    }
    for (int i = 0; i < this->slots.Size(); i++)
    {
        if (this->slots[i] == port)
        {
            return i;
        }
    }
    return -1;
}

void PortList::Add(Port* port)
{
    n_assert(port);
    int slot;
    if (!this->freedSlots.empty())
    {
        // The freed slots form a min-heap, so the lowest is refilled first; with slots 5 and 2
        // freed, the next two adds take 2, then 5.
        std::pop_heap(this->freedSlots.begin(), this->freedSlots.end(), std::greater<int>());
        slot = this->freedSlots.back();
        this->freedSlots.pop_back();
        this->slots[slot] = port;
    }
    else
    {
        slot = this->slots.Size();
        this->slots.Append(port);
    }
    this->numPorts++;
    if (this->index)
    {
        this->index->Add(port, slot);
    }
    else if (this->slots.Size() > IndexThreshold)
    {
        // The index is built once the slots exceed IndexThreshold, from every non-null slot
        // including the one just filled; after that, each add and removal keeps it current.
        this->index = new PortIndex;
        for (int i = 0; i < this->slots.Size(); i++)
        {
            if (this->slots[i].isvalid())
            {
                this->index->Add(this->slots[i].get(), i);
            }
        }
    }
}

bool PortList::Remove(const Port* port)
{
    // A port attached twice loses its lowest slot first: with it in slots 1 and 4, this clears
    // slot 1.
    const int slot = this->SlotOf(port);
    if (-1 == slot)
    {
        return false;
    }
    if (this->index)
    {
        this->index->Erase(port, slot);
    }
    this->freedSlots.push_back(slot);
    std::push_heap(this->freedSlots.begin(), this->freedSlots.end(), std::greater<int>());
    this->numPorts--;
    // last: the list may hold the port's last reference
    this->slots[slot] = 0;
    return true;
}

void PortList::Compact()
{
    // Freed slots are forgotten even when no squeeze follows, so later adds append. Squeezing
    // needs null slots and either no ports left or more nulls than both IndexThreshold and the
    // live ports.
    this->freedSlots.clear();
    const int numNull = this->slots.Size() - this->numPorts;
    if ((numNull > 0) && ((0 == this->numPorts) || (numNull > n_max(int(IndexThreshold), this->numPorts))))
    {
        this->Squeeze();
    }
}

void PortList::Squeeze()
{
    // Live ports keep their order and move down over the gaps, their index entries following: [A,
    // null, B] becomes [A, B], with B's entry moving from 2 to 1.
    int to = 0;
    const int numSlots = this->slots.Size();
    for (int from = 0; from < numSlots; from++)
    {
        if (this->slots[from].isvalid())
        {
            if (from != to)
            {
                this->slots[to] = this->slots[from];
                this->slots[from] = 0;
                if (this->index)
                {
                    this->index->Move(this->slots[to].get(), from, to);
                }
            }
            to++;
        }
    }
    // The tail left behind is erased from the end.
    while (this->slots.Size() > to)
    {
        this->slots.Erase(this->slots.Size() - 1);
    }
}

void PortList::Clear()
{
    this->slots.Clear();
    this->numPorts = 0;
    this->freedSlots.clear();
    if (this->index)
    {
        this->index->Clear();
    }
}

// ports added by a handler wait for the next message
void PortList::HandleMessage(Msg* msg) const
{
    const int numSlots = this->slots.Size();
    for (int i = 0; i < numSlots; i++)
    {
        // The slot is read again on each pass, so a port removed by an earlier handler is skipped
        // as a null slot.
        if (this->slots[i].isvalid())
        {
            // a handler may remove its own port: keep it alive until it returns
            Ptr<Port> port = this->slots[i];
            if (port->Accepts(msg))
            {
                port->HandleMessage(msg);
            }
        }
    }
}

void PortList::AddMessage(Msg* msg) const
{
    const int numSlots = this->slots.Size();
    for (int i = 0; i < numSlots; i++)
    {
        if (this->slots[i].isvalid())
        {
            // held here in case the port is removed while it queues
            Ptr<Port> port = this->slots[i];
            // Unlike HandleMessage, there is no Accepts test here: the port's own AddMessage
            // decides.
            port->AddMessage(msg);
        }
    }
}
}
