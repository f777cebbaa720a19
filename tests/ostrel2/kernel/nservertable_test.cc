//------------------------------------------------------------------------------
//  The engine's server table: every slot has its own path, is found by it,
//  and is released exactly once, except the two the object tree takes.
//------------------------------------------------------------------------------
#include "kernel/nservertable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Every slot path lies under /sys/servers/, appears once, maps back to its slot through Find and
// has a non-empty class name.
TEST(nServerTable, EverySlotIsFoundByItsOwnPath)
{
    std::set<std::string> paths;
    for (int i = 0; i < nServerTable::NumSlots; i++)
    {
        const nServerTable::Slot slot = nServerTable::Slot(i);
        const std::string path = nServerTable::Path(slot);
        EXPECT_EQ(0u, path.find("/sys/servers/")) << path;
        EXPECT_TRUE(paths.insert(path).second) << path << " twice";
        EXPECT_EQ(slot, nServerTable::Find(path.c_str()));
        EXPECT_STRNE("", nServerTable::ClassName(slot));
    }
    // An unknown path gives NumSlots, one past the last valid slot.
    EXPECT_EQ(nServerTable::NumSlots, nServerTable::Find("/sys/servers/file2"));
    EXPECT_STREQ("nd3d9server", nServerTable::ClassName(nServerTable::Gfx));
    EXPECT_STREQ("/sys/servers/particle2", nServerTable::Path(nServerTable::Particle2));
}

TEST(nServerTable, ReleasesEveryServerOnceButLocaleAndPreferences)
{
    // Counts how often each slot occurs in the release order, so a duplicate or a missing slot
    // shows up.
    std::multiset<int> released;
    for (int i = 0; i < nServerTable::NumReleased(); i++)
    {
        released.insert(nServerTable::ReleasedAt(i));
    }
    for (int i = 0; i < nServerTable::NumSlots; i++)
    {
        // Locale and Pref are left for the object tree to release, so the table lists each of them
        // zero times and every other slot once.
        const bool keptByTree = (nServerTable::Locale == i) || (nServerTable::Pref == i);
        EXPECT_EQ(keptByTree ? 0u : 1u, released.count(i)) << nServerTable::Path(nServerTable::Slot(i));
    }
    // users go before what they use
    EXPECT_EQ(nServerTable::Sql, nServerTable::ReleasedAt(0));
    EXPECT_EQ(nServerTable::Script, nServerTable::ReleasedAt(nServerTable::NumReleased() - 1));
}
