#include "platform/system/uuid.h"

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
