//------------------------------------------------------------------------------
//  Message::PortIndex against a reference multimap, through growth and
//  removals that leave runs of neighbouring entries to be shifted back.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "message/portindex.h"

namespace
{
/// addresses only, never dereferenced: close together as heap objects are,
/// so many probes collide
const Message::Port* FakePort(size_t n)
{
    return reinterpret_cast<const Message::Port*>(uintptr_t(0x10000) + 16 * n);
}
}

// a port may hold several slots (attached twice): the index answers the
// lowest, and forgets or moves one slot at a time
TEST(PortIndex, AnswersAsAMultimapThroughAddsMovesAndErases)
{
    Message::PortIndex index;
    std::map<const Message::Port*, std::set<int>> reference;
    int numEntries = 0;
    std::mt19937 random(7);
    int nextSlot = 0;
    for (int step = 0; step < 20000; step++)
    {
        const Message::Port* port = FakePort(random() % 3000);
        std::set<int>& slots = reference[port];
        const unsigned what = random() % 4;
        if ((what < 2) || slots.empty())
        {
            index.Add(port, nextSlot);
            slots.insert(nextSlot++);
            numEntries++;
        }
        else
        {
            // one of the port's slots, not always the lowest
            auto it = slots.begin();
            std::advance(it, random() % slots.size());
            const int slot = *it;
            slots.erase(it);
            if (2 == what)
            {
                index.Erase(port, slot);
                numEntries--;
            }
            else
            {
                index.Move(port, slot, nextSlot);
                slots.insert(nextSlot++);
            }
        }
        if (0 == step % 997)
        {
            for (size_t n = 0; n < 3000; n++)
            {
                const auto it = reference.find(FakePort(n));
                const int lowest = ((it == reference.end()) || it->second.empty()) ? -1 : *it->second.begin();
                ASSERT_EQ(lowest, index.Find(FakePort(n))) << "port " << n << " step " << step;
            }
        }
    }
    EXPECT_EQ(numEntries, index.Size());

    // erasing or moving what is not there changes nothing; clearing forgets all
    const Message::Port* some = reference.begin()->first;
    const int before = index.Find(some);
    index.Erase(FakePort(999999), 0);
    index.Erase(some, -5);
    index.Move(some, -5, 0);
    EXPECT_EQ(numEntries, index.Size());
    EXPECT_EQ(before, index.Find(some));
    index.Clear();
    EXPECT_EQ(0, index.Size());
    EXPECT_EQ(-1, index.Find(some));
    index.Add(FakePort(1), 5);
    index.Add(FakePort(1), 2);
    EXPECT_EQ(2, index.Find(FakePort(1)));
    index.Erase(FakePort(1), 2);
    EXPECT_EQ(5, index.Find(FakePort(1)));
}
