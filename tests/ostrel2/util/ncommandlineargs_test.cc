/*
 * Tests how a raw command line is split into an argv-style array and how options are looked up in
 * it. In every case shown, argument 0 is the placeholder "invalid", so real arguments start at 1,
 * and FindArg uses 0 to mean not found.
 */
#include "util/ncommandlineargs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies GetArgc() entries of the argv array, including the placeholder at 0.
std::vector<std::string> Args(const nCommandLineArgs& args)
{
    std::vector<std::string> result;
    for (int i = 0; i < args.GetArgc(); i++)
    {
        result.push_back(args.GetArgv()[i]);
    }
    return result;
}

using Strings = std::vector<std::string>;
}

// Blanks, tabs, CR and LF separate arguments. Double quotes group text including runs of blanks,
// an unclosed quote runs to the end, "" yields an empty argument, and a lone quote yields none.
TEST(CommandLineArgs, SplitsAtSeparatorsAndQuotes)
{
    const struct
    {
        const char* line;
        Strings args;
    } cases[] = {
        {"", {"invalid"}},
        {"-level stage3 -fullscreen", {"invalid", "-level", "stage3", "-fullscreen"}},
        {"a  b", {"invalid", "a", "b"}},
        {"a\tb\r\nc", {"invalid", "a", "b", "c"}},
        {"\"my level\" x", {"invalid", "my level", "x"}},
        {"-level \"my  level\"", {"invalid", "-level", "my  level"}},
        {"\"abc", {"invalid", "abc"}},
        {"\"\" x", {"invalid", "", "x"}},
        {"  lead and trail  \r\n", {"invalid", "lead", "and", "trail"}},
        {"\"", {"invalid"}},
    };
    for (const auto& c : cases)
    {
        nCommandLineArgs args(c.line);
        EXPECT_EQ(c.args, Args(args)) << "'" << c.line << "'";
    }
    nCommandLineArgs none;
    EXPECT_EQ(Strings{"invalid"}, Args(none));
}

TEST(CommandLineArgs, KeepsAtMost64Arguments)
{
    std::string line;
    for (int i = 1; i <= 100; i++)
    {
        line += "w" + std::to_string(i) + " ";
    }
    nCommandLineArgs args(line.c_str());
    // A hundred words give 64 entries, the placeholder plus w1 to w63, so w64 is not found.
    ASSERT_EQ(64, args.GetArgc());
    EXPECT_STREQ("w1", args.GetArgv()[1]);
    EXPECT_STREQ("w63", args.GetArgv()[63]);
    EXPECT_FALSE(args.GetBoolArg("w64"));
}

TEST(CommandLineArgs, OptionsMatchExactly)
{
    // Option names match case-sensitively and in full. The value is whichever argument follows,
    // and the default applies when the option is absent or last.
    nCommandLineArgs args("-level stage3 -fullscreen -w 800 -gamma 1.5 -W -h");
    EXPECT_EQ(1, args.FindArg("-level"));
    EXPECT_EQ(0, args.FindArg("-LEVEL"));
    EXPECT_EQ(0, args.FindArg("invalid")) << "argument 0 is never an option";
    EXPECT_EQ("stage3", args.GetStringArg("-level", "none"));
    EXPECT_EQ("none", args.GetStringArg("-lev", "none"));
    EXPECT_TRUE(args.GetBoolArg("-fullscreen"));
    EXPECT_FALSE(args.GetBoolArg("-Fullscreen"));
    EXPECT_EQ(800, args.GetIntArg("-w", 1024));
    EXPECT_FLOAT_EQ(1.5f, args.GetFloatArg("-gamma", 1.0f));
    EXPECT_EQ("-h", args.GetStringArg("-W", "")) << "the next argument is the value, whatever it looks like";
    EXPECT_EQ(768, args.GetIntArg("-h", 768)) << "no argument after the last option";
    EXPECT_EQ(0, args.GetIntArg("-level", 5)) << "a non-number converts leniently";

    nCommandLineArgs noWidth("-fullscreen");
    EXPECT_EQ(1024, noWidth.GetIntArg("-w", 1024));
    nCommandLineArgs trailing("-w");
    EXPECT_EQ(1024, trailing.GetIntArg("-w", 1024));
}
