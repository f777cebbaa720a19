/*
 * Checks MakeSafeName, which turns any name into a string fit for a file name. The helper Safe
 * runs it into a buffer of SAFE_NAME_MAX + 1 bytes and returns the text. The tests check exact
 * encodings and that distinct inputs stay distinct. They also check that overlong names are cut
 * and end in a '~' plus a 16-character tail that depends on the whole name, and that small buffers
 * and a null name are refused.
 */
#include "platform/system/safename.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace platform;

namespace
{
std::string Safe(const std::string& name)
{
    // One byte beyond SAFE_NAME_MAX holds the terminating zero, so any result up to the maximum
    // length fits.
    char out[SAFE_NAME_MAX + 1];
    EXPECT_TRUE(MakeSafeName(name.c_str(), out, sizeof(out)));
    return out;
}
}

TEST(SafeName, EncodesEverythingButPlainCharacters)
{
    // Space, slash, backslash, '%' and non-ASCII bytes become %XX in upper-case hex, one triple
    // per byte; a dot is encoded only as the first byte, so '..' gives '%2E.' while 'name.lock'
    // stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"t81m6 software_Kryvane Episode I", "t81m6%20software_Kryvane%20Episode%20I"},
        {"a/b\\c", "a%2Fb%5Cc"},
        {"..", "%2E."},
        {".hidden", "%2Ehidden"},
        {"name.lock", "name.lock"},
        {"100%", "100%25"},
        {"\xc3\xa4", "%C3%A4"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Safe(c.first), c.second) << c.first;
    }
}

TEST(SafeName, DifferentNamesStayDifferent)
{
    // Keeping '%' would let 'a%20b' collide with the encoded 'a b', and folding case would merge
    // 'A b' with 'a b'; the set holds five entries only if all five outputs differ.
    const char* names[] = {"a b", "a_b", "a%20b", "a-b", "A b"};
    std::set<std::string> results;
    for (const char* name : names)
    {
        results.insert(Safe(name));
    }
    EXPECT_EQ(results.size(), sizeof(names) / sizeof(names[0]));
}

TEST(SafeName, LongNamesAreCutWithAHashOfTheWholeName)
{
    const std::string longA(300, 'a');
    const std::string longB = longA + "b";
    const std::string spaces(150, ' ');  // every byte triples
    // A cut name ends in a 17-character tail starting with '~', and the cut never splits a %XX
    // triple: 150 spaces encode to 450 bytes, so the body before the tail must be a multiple of 3.
    for (const std::string* name : {&longA, &longB, &spaces})
    {
        std::string safe = Safe(*name);
        EXPECT_LE(safe.size(), SAFE_NAME_MAX);
        ASSERT_GE(safe.size(), 17u);
        EXPECT_EQ(safe[safe.size() - 17], '~');
        // never ends inside a %XX triple
        std::string body = safe.substr(0, safe.size() - 17);
        if (name == &spaces)
        {
            EXPECT_EQ(body.size() % 3, 0u);
        }
    }
    // longA and longB share their first 300 bytes, more than survive the cut, so only the tail can
    // tell them apart; equal input gives equal output, and a name of exactly SAFE_NAME_MAX plain
    // bytes is kept whole.
    EXPECT_NE(Safe(longA), Safe(longB));
    EXPECT_EQ(Safe(longA), Safe(longA));
    EXPECT_EQ(Safe(std::string(SAFE_NAME_MAX, 'x')), std::string(SAFE_NAME_MAX, 'x'));
}

TEST(SafeName, RefusesSmallBuffersAndNull)
{
    // The longest results above are at least 17 bytes, so 16 bytes is below SAFE_NAME_MAX + 1 and
    // is refused even though 'x' alone would fit; on refusal the first byte is zeroed.
    char small[16] = "junk";
    EXPECT_FALSE(MakeSafeName("x", small, sizeof(small)));
    EXPECT_EQ(small[0], 0);
    char out[SAFE_NAME_MAX + 1];
    EXPECT_FALSE(MakeSafeName(nullptr, out, sizeof(out)));
}
