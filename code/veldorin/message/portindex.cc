//------------------------------------------------------------------------------
//  message/portindex.cc
//------------------------------------------------------------------------------
#include "message/portindex.h"

namespace Message
{
namespace
{
/// entries of a new index
const unsigned InitialBits = 6;
}

PortIndex::PortIndex() :
    entries(size_t(1) << InitialBits, Entry{nullptr, -1}),
    shift(64 - InitialBits),
    count(0)
{
}

size_t PortIndex::Home(const Port* port) const
{
    // addresses share their low bits (alignment): the multiply spreads the
    // high ones over the top bits, which pick the entry
    const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(port));
    return size_t((key * 0x9E3779B97F4A7C15ull) >> this->shift);
}

// the entries of one port all lie in the run that starts at its home
int PortIndex::Find(const Port* port) const
{
    int lowest = -1;
    for (size_t i = this->Home(port); this->entries[i].port; i = this->Next(i))
    {
        if ((this->entries[i].port == port) && ((-1 == lowest) || (this->entries[i].slot < lowest)))
        {
            lowest = this->entries[i].slot;
        }
    }
    return lowest;
}

size_t PortIndex::FindEntry(const Port* port, int slot) const
{
    for (size_t i = this->Home(port); this->entries[i].port; i = this->Next(i))
    {
        if ((this->entries[i].port == port) && (this->entries[i].slot == slot))
        {
            return i;
        }
    }
    return this->entries.size();
}

void PortIndex::Add(const Port* port, int slot)
{
    if (2 * size_t(this->count + 1) > this->entries.size())
    {
        this->Grow();
    }
    size_t i = this->Home(port);
    while (this->entries[i].port)
    {
        i = this->Next(i);
    }
    this->entries[i] = Entry{port, slot};
    this->count++;
}

void PortIndex::Move(const Port* port, int from, int to)
{
    const size_t i = this->FindEntry(port, from);
    if (i < this->entries.size())
    {
        this->entries[i].slot = to;
    }
}

void PortIndex::Erase(const Port* port, int slot)
{
    size_t gap = this->FindEntry(port, slot);
    if (gap == this->entries.size())
    {
        return;
    }
    this->entries[gap] = Entry{nullptr, -1};
    this->count--;
    // an entry after the gap moves into it unless its probe starts between
    // the gap and itself (then the gap is not on its way)
    for (size_t i = this->Next(gap); this->entries[i].port; i = this->Next(i))
    {
        const size_t home = this->Home(this->entries[i].port);
        const bool homeInRange = (gap < i) ? ((home > gap) && (home <= i)) : ((home > gap) || (home <= i));
        if (!homeInRange)
        {
            this->entries[gap] = this->entries[i];
            this->entries[i] = Entry{nullptr, -1};
            gap = i;
        }
    }
}

void PortIndex::Clear()
{
    for (Entry& entry : this->entries)
    {
        entry = Entry{nullptr, -1};
    }
    this->count = 0;
}

void PortIndex::Grow()
{
    std::vector<Entry> old(this->entries.size() * 2, Entry{nullptr, -1});
    old.swap(this->entries);
    this->shift--;
    this->count = 0;
    for (const Entry& entry : old)
    {
        if (entry.port)
        {
            this->Add(entry.port, entry.slot);
        }
    }
}
}
