#ifndef MESSAGE_PORTINDEX_H
#define MESSAGE_PORTINDEX_H
//------------------------------------------------------------------------------
//  Message::PortIndex
//
//  Port address to slot numbers, for the port lists that grow large (every
//  entity's dispatcher registers with the message server). A port attached
//  twice has two slots, so an entry is a (port, slot) pair and a port may
//  have several. Open addressing with linear probing in one array of a
//  power-of-two size, at most half full: adding, finding and removing an
//  entry allocate nothing except when the array doubles. A removal shifts
//  the entries after it back into the gap, so no probe ever has to step
//  over a dead entry.
//------------------------------------------------------------------------------
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Message
{
class Port;

class PortIndex
{
public:
    PortIndex();

    /// the port's lowest slot, -1 when it is not indexed
    int Find(const Port* port) const;
    /// one more slot of the port
    void Add(const Port* port, int slot);
    /// the port's slot from becomes slot to; nothing when there is no such entry
    void Move(const Port* port, int from, int to);
    /// forgets that slot of the port; nothing when there is no such entry
    void Erase(const Port* port, int slot);
    /// forgets every port; the array stays
    void Clear();
    /// the entries: a port counts once per slot
    int Size() const { return this->count; }

private:
    struct Entry
    {
        /// null marks an empty entry
        const Port* port;
        int slot;
    };

    /// where the port's probe starts
    size_t Home(const Port* port) const;
    /// the entry of that port and slot, or the size of the array
    size_t FindEntry(const Port* port, int slot) const;
    size_t Next(size_t i) const { return (i + 1) & (this->entries.size() - 1); }
    /// doubles the array and puts every entry at its new place
    void Grow();

    std::vector<Entry> entries;
    /// 64 less the bits of an entry number: the hash's top bits pick it
    unsigned shift;
    int count;
};
}
#endif
