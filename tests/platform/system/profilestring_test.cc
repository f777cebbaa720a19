/*
 * Checks the Windows-style profile string calls over an INI file. Missing files, sections or keys
 * give the default. Names compare case-insensitively, and values may hold '=' and line feeds. A
 * null value removes a key and a null key removes a section. Results are cut to the buffer with a
 * terminating zero, and bad arguments or unwritable paths fail.
 */
#include "platform/system/profilestring.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace
{
std::string Get(const char* section, const char* key, const char* defaultValue, const std::string& file)
{
    char buffer[1024];
    size_t n = GetPrivateProfileString(section, key, defaultValue, buffer, sizeof(buffer), file.c_str());
    // The returned count is the string length, without the terminating zero.
    EXPECT_EQ(n, strlen(buffer));
    return buffer;
}
}

TEST(ProfileString, WriteReadAndDefaults)
{
    const std::string file = testenv::MakeTempDir("ini") + "/settings.ini";
    // The file does not exist yet, so the default comes back; a null default gives an empty
    // string.
    EXPECT_EQ(Get("Window", "width", "640", file), "640");  // no file yet
    EXPECT_EQ(Get("Window", "width", nullptr, file), "");

    ASSERT_TRUE(WritePrivateProfileString("Window", "width", "1024", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Window", "title", "a=b\nc", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("Audio", "volume", "0.5", file.c_str()));
    // The section and key are found despite different case.
    EXPECT_EQ(Get("WINDOW", "Width", "640", file), "1024");
    EXPECT_EQ(Get("Window", "title", "", file), "a=b\nc");
    EXPECT_EQ(Get("Window", "missing", "dflt", file), "dflt");

    ASSERT_TRUE(WritePrivateProfileString("Window", "width", nullptr, file.c_str()));  // removes the key
    EXPECT_EQ(Get("Window", "width", "gone", file), "gone");
    EXPECT_EQ(Get("Window", "title", "", file), "a=b\nc");
    // Lowercase "window" removes the "Window" section; "Audio" stays.
    ASSERT_TRUE(WritePrivateProfileString("window", nullptr, nullptr, file.c_str()));  // removes the section
    EXPECT_EQ(Get("Window", "title", "gone", file), "gone");
    EXPECT_EQ(Get("Audio", "volume", "", file), "0.5");
}

TEST(ProfileString, ReadsAreCutToTheBuffer)
{
    const std::string file = testenv::MakeTempDir("ini") + "/cut.ini";
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "abcdef", file.c_str()));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // 4 bytes hold 3 characters plus the zero, so "abcdef" becomes "abc" and the count is 3.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", buffer, sizeof(buffer), file.c_str()), 3u);
    EXPECT_STREQ(buffer, "abc");
    // The default is cut the same way: "defaults" becomes "def".
    EXPECT_EQ(GetPrivateProfileString("s", "none", "defaults", buffer, sizeof(buffer), file.c_str()), 3u);
    EXPECT_STREQ(buffer, "def");
    // With a null section the buffer is still terminated and the count is 0.
    EXPECT_EQ(GetPrivateProfileString(nullptr, "k", "d", buffer, sizeof(buffer), file.c_str()), 0u);
    EXPECT_STREQ(buffer, "");
}

TEST(ProfileString, BadArgumentsAndUnwritableFilesFail)
{
    const std::string folder = testenv::MakeTempDir("ini");
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "v", (folder + "/a.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", "", "v", (folder + "/a.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", ""));
    ASSERT_TRUE(testenv::WriteFile(folder + "/file", "x"));
    // The folder for this path would have to sit below a regular file.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", (folder + "/file/below.ini").c_str()));
}
