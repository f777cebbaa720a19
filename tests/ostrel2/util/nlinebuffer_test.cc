/*
 * Tests a console line buffer fed through Put. Line feeds close the current line, carriage returns
 * restart it, long lines wrap after 79 characters, and only the newest lines are kept. GetLines
 * fills an array of pointers newest first, with the current line leading when it has text.
 */
#include "util/nlinebuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// all stored lines, newest first
std::vector<std::string> Lines(const nLineBuffer& buf, int max = N_NUM_LINES)
{
    std::vector<const char*> ptrs(max);
    // GetLines returns how many pointers it wrote, at most max, and only those are converted.
    int n = buf.GetLines(ptrs.data(), max);
    return std::vector<std::string>(ptrs.begin(), ptrs.begin() + n);
}
}

TEST(nLineBuffer, AppendsAcrossPutsAndBreaksAtLineFeeds)
{
    nLineBuffer buf;
    EXPECT_TRUE(Lines(buf).empty());
    // Null and empty input add nothing.
    buf.Put(nullptr);
    buf.Put("");
    EXPECT_TRUE(Lines(buf).empty());

    buf.Put("a");
    EXPECT_EQ(std::vector<std::string>({"a"}), Lines(buf));
    buf.Put("b\n");
    // the current line is now empty and not reported
    EXPECT_EQ(std::vector<std::string>({"ab"}), Lines(buf));
    buf.Put("one\ntwo\n\nthree");
    // The empty line between "two" and "three" is not reported either.
    EXPECT_EQ(std::vector<std::string>({"three", "two", "one", "ab"}), Lines(buf));
    // the maximum takes the newest lines, the current line first
    EXPECT_EQ(std::vector<std::string>({"three", "two"}), Lines(buf, 2));
}

TEST(nLineBuffer, SplitsLongLinesAtTheWidth)
{
    nLineBuffer buf;
    std::string text;
    for (int i = 0; i < 100; i++)
    {
        text += char('a' + i % 26);
    }
    buf.Put(text.c_str());
    std::vector<std::string> lines = Lines(buf);
    // A 100-character line splits into 79 characters plus a 21-character continuation.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(text.substr(0, 79), lines[1]);
    EXPECT_EQ(text.substr(79), lines[0]);
    EXPECT_EQ(21u, lines[0].size());

    // the continuation line keeps filling on the next Put
    buf.Put("++\n");
    EXPECT_EQ(text.substr(79) + "++", Lines(buf)[0]);
}

TEST(nLineBuffer, CarriageReturnStartsTheLineAgain)
{
    nLineBuffer buf;
    buf.Put("abc\rd");
    // A carriage return clears the current line, so only the text after the last one remains.
    EXPECT_EQ(std::vector<std::string>({"d"}), Lines(buf));
    buf.Put("\rprogress 50%\rprogress 100%\n");
    EXPECT_EQ(std::vector<std::string>({"progress 100%"}), Lines(buf));
}

TEST(nLineBuffer, OldestLinesAreGivenUp)
{
    nLineBuffer buf;
    for (int i = 0; i < 300; i++)
    {
        buf.Put(("line " + std::to_string(i) + "\n").c_str());
    }
    std::vector<std::string> lines = Lines(buf);
    // 255 full lines remain besides the (empty) current one
    ASSERT_EQ(255u, lines.size());
    EXPECT_EQ("line 299", lines.front());
    EXPECT_EQ("line 45", lines.back());
    for (size_t k = 0; k < lines.size(); k++)
    {
        EXPECT_EQ("line " + std::to_string(299 - k), lines[k]);
    }
    buf.Put("current");
    lines = Lines(buf);
    ASSERT_EQ(256u, lines.size());
    EXPECT_EQ("current", lines.front());
    EXPECT_EQ("line 45", lines.back());
}
