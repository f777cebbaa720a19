/*
 * Tests the UUID helpers. UuidToString prints 16 bytes as lower-case hex in 8-4-4-4-12 groups, and
 * CreateUuidString and UuidCreate produce new ids. A child run through forkchild::Run must draw
 * ids that the parent does not produce after the fork.
 */
#include "platform/system/uuid.h"
#include "support/forkchild.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace platform;

TEST(Uuid, KnownBytesPrintInLowerCaseGroups)
{
    Uuid uuid = {{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
    char text[UUID_STRING_SIZE];
    ASSERT_TRUE(UuidToString(uuid, text, sizeof(text)));
    EXPECT_STREQ(text, "00112233-4455-6677-8899-aabbccddeeff");

    // One byte short of UUID_STRING_SIZE is refused, and the first byte is zeroed so the buffer
    // holds an empty string.
    char small[UUID_STRING_SIZE - 1] = "x";
    EXPECT_FALSE(UuidToString(uuid, small, sizeof(small)));
    EXPECT_EQ(small[0], 0);
}

TEST(Uuid, NewIdsAreWellFormedAndDistinct)
{
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        char text[UUID_STRING_SIZE];
        ASSERT_TRUE(CreateUuidString(text, sizeof(text)));
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// ids come from blocks of random bytes drawn ahead: they are random
// (version 4) ids, and a forked child must not hand out what the parent's
// block still holds
TEST(Uuid, IdsAreRandomVersionFourAndAForkedChildDrawsItsOwn)
{
    Uuid uuid;
    for (int i = 0; i < 300; ++i)
    {
        ASSERT_EQ(RPC_S_OK, UuidCreate(&uuid));
        // A random-version id has 4 in the high nibble of byte 6 and the bits 10 at the top of
        // byte 8; 300 draws are checked.
        ASSERT_EQ(0x40, uuid.bytes[6] & 0xf0);
        ASSERT_EQ(0x80, uuid.bytes[8] & 0xc0);
    }
    // the parent's block is part used: its next ids must not be the child's
    std::set<std::string> parentIds;
    // The child returns its eight ids as newline-separated text; the parent then draws eight of
    // its own, and no child id may be among them.
    const forkchild::Outcome child = forkchild::Run([] {
        std::string ids;
        for (int i = 0; i < 8; ++i)
        {
            char text[UUID_STRING_SIZE];
            CreateUuidString(text, sizeof(text));
            ids += std::string(text) + "\n";
        }
        return ids;
    });
    ASSERT_TRUE(child.exited);
    for (int i = 0; i < 8; ++i)
    {
        char text[UUID_STRING_SIZE];
        CreateUuidString(text, sizeof(text));
        parentIds.insert(text);
    }
    size_t start = 0;
    int childCount = 0;
    // Splits the report at each newline; childCount confirms that all eight ids arrived.
    for (size_t end; (end = child.report.find('\n', start)) != std::string::npos; start = end + 1)
    {
        EXPECT_EQ(0u, parentIds.count(child.report.substr(start, end - start))) << "both drew the same id";
        childCount++;
    }
    EXPECT_EQ(8, childCount);
}
