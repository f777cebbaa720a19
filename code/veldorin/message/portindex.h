#ifndef MESSAGE_PORTINDEX_H
#define MESSAGE_PORTINDEX_H
//------------------------------------------------------------------------------
//  Message::PortIndex
//
//  Port address to slot number, for the port lists that grow large (every
//  entity's dispatcher registers with the message server). Open addressing
//  with linear probing in one array of a power-of-two size, at most half
//  full: adding, finding and removing a port allocate nothing except when
//  the array doubles. A removal shifts the entries after it back into the
//  gap, so no probe ever has to step over a dead entry.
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

    /// the port's slot, -1 when it is not indexed
    int Find(const Port* port) const;
    /// the port's slot becomes slot, whether it was indexed or not
    void Set(const Port* port, int slot);
    /// forgets the port; nothing when it is not indexed
    void Erase(const Port* port);
    /// forgets every port; the array stays
    void Clear();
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
