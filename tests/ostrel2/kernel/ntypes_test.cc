/*
 * Checks the kernel's string helpers and its assertion report: wildcard matching from a table of
 * cases, bounded copy and append, four-character-code printing, and the fatal messages written by
 * n_assert and n_assert2.
 */
#include "kernel/ntypes.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(WildcardMatch, TableOfCases)
{
    struct Case
    {
        const char* string;
        const char* pattern;
        bool match;
    };
    // A reversed range such as [z-a] still matches, an unclosed bracket matches only its own
    // letter, a trailing backslash never matches, and matching is case sensitive.
    const Case cases[] = {
        {"data.opk", "*.opk", true},
        {"data.opk2", "*.opk", false},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"mx", "[z-a]x", true},
        {"*", "\\*", true},
        {"a", "\\*", false},
        {"", "", true},
        {"a", "", false},
        {"", "*", true},
        {"abc", "a*", true},
        {"abc", "*c*", true},
        {"abc", "a\\", false},
        {"b", "[ac]", false},
        {"c", "[ac]", true},
        {"c", "[a", false},
        {"a", "[a", true},
        {"aXc", "a[A-Z]c", true},
        {"Data.opk", "data.opk", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.match, n_wildcard_match(c.string, c.pattern)) << c.string << " vs " << c.pattern;
    }
}

TEST(KernelStrings, CopyAndAppendBounds)
{
    char buf[4];
    // The copy is cut at size minus one characters and terminated: "abcdef" into 4 bytes gives
    // "abc".
    n_string_copy(buf, "abcdef", sizeof(buf));
    EXPECT_STREQ("abc", buf);

    char ten[10] = "abcd";
    n_string_append(ten, "efgh", sizeof(ten));
    EXPECT_STREQ("abcdefgh", ten);

    char full[10] = "abcd";
    // Eight characters fit in ten bytes, but appending up to nine characters is fatal; the pattern
    // accepts either spelling of the size name.
    EXPECT_OSTREL_FATAL(n_string_append(full, "efghi", sizeof(full)), "expression: l < dest_size|l < destSize");
}

TEST(KernelStrings, FourCCPrintsLowestByteFirst)
{
    // N_FOURCC puts its last letter in the lowest byte, so printing from the lowest byte first
    // gives MANS.
    EXPECT_STREQ("MANS", n_fourcc_to_string(N_FOURCC('S', 'N', 'A', 'M')));
}

TEST(KernelAssert, FailedAssertionEndsProcessWithReport)
{
    // The report lists the expression, the file and the line number, each after a fixed label.
    EXPECT_OSTREL_FATAL(n_assert(1 == 2), "\\*\\*\\* OSTREL ASSERTION \\*\\*\\*\nexpression: 1 == 2\nfile: .*ntypes_test.cc\nline: [0-9]+");
    EXPECT_OSTREL_FATAL(n_assert2(false, "why"), "programmer says: why\nexpression: false");
}
