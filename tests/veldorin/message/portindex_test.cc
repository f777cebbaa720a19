//------------------------------------------------------------------------------
//  Message::PortIndex against a reference map, through growth and removals
//  that leave runs of neighbouring entries to be shifted back.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>

#include <map>
#include <random>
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

TEST(PortIndex, AnswersAsAMapThroughAddsOverwritesAndErases)
{
    Message::PortIndex index;
    std::map<const Message::Port*, int> reference;
    std::mt19937 random(7);
    for (int step = 0; step < 20000; step++)
    {
        const Message::Port* port = FakePort(random() % 3000);
        const unsigned what = random() % 3;
        if (what < 2)
        {
            index.Set(port, step);
            reference[port] = step;
        }
        else
        {
            index.Erase(port);
            reference.erase(port);
        }
        if (0 == step % 997)
        {
            for (size_t n = 0; n < 3000; n++)
            {
                const auto it = reference.find(FakePort(n));
                ASSERT_EQ((it == reference.end()) ? -1 : it->second, index.Find(FakePort(n))) << "port " << n;
            }
        }
    }
    EXPECT_EQ(int(reference.size()), index.Size());

    // erasing what is not there changes nothing; clearing forgets all
    index.Erase(FakePort(999999));
    EXPECT_EQ(int(reference.size()), index.Size());
    index.Clear();
    EXPECT_EQ(0, index.Size());
    EXPECT_EQ(-1, index.Find(reference.begin()->first));
    index.Set(FakePort(1), 5);
    EXPECT_EQ(5, index.Find(FakePort(1)));
}
