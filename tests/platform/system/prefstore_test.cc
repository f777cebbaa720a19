/*
 * Checks a text store of named sections of name/value pairs. Names compare case-insensitively, and
 * escaping lets values with line ends, '=', brackets, comment marks, '%', spaces, tabs and UTF-8
 * round-trip. Parsing is strict: damage empties the store and reports the 1-based line. Load
 * reports damage, Save writes, and Update reads the file, runs a callback and writes only when
 * that returns true. Update keeps a damaged file as ".corrupt" and leaves a ".lock" file beside
 * the path. Forked processes updating one file concurrently lose no entry.
 */
#include "platform/system/prefstore.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace
{
// Returns the sorted names, or an empty list when the folder cannot be opened.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
            {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each pair aims at one part of the format: line ends, '=', brackets, comment marks, '%',
// surrounding spaces, tabs, UTF-8 and an empty key.
const std::pair<std::string, std::string> kTrickyValues[] = {
    {"plain", "value"},
    {"line\nbreak", "two\nlines\r\nand CR"},
    {"a=b", "x=y=z"},
    {"[section]", "[not a section]"},
    {";comment", "#also not a comment"},
    {"percent%41", "100%"},
    {" spaced ", "  leading and trailing  "},
    {"empty", ""},
    {"tab\there", "\t"},
    {"utf8 \xc3\xa4", "\xe2\x82\xac"},
    {"", "a key's default value has no name"},
};
}

TEST(PrefStore, AnyTextRoundTripsThroughTheFile)
{
    // "sub" does not exist yet, so Save has to create it.
    const std::string file = testenv::MakeTempDir("prefs") + "/sub/prefs.ini";
    PrefStore store;
    for (const auto& v : kTrickyValues)
    {
        // The section name itself holds a backslash, brackets and a line feed, so section names
        // are escaped too.
        store.Set("SOFTWARE\\a [b]\nc", v.first, v.second);
        store.Set("second", v.first, v.second + "!");
    }
    ASSERT_TRUE(store.Save(file));

    PrefStore loaded;
    ASSERT_EQ(loaded.Load(file), PrefStore::Loaded);
    EXPECT_EQ(loaded.Serialize(), store.Serialize());
    for (const auto& v : kTrickyValues)
    {
        const std::string* text = loaded.Find("SOFTWARE\\a [b]\nc", v.first);
        ASSERT_NE(text, nullptr) << v.first;
        EXPECT_EQ(*text, v.second);
        EXPECT_EQ(*loaded.Find("second", v.first), v.second + "!");
    }
    // one line per section and value plus the header: nothing leaked a line end
    const std::string written = testenv::ReadFile(file);
    // 1 header + 2 section lines + 11 values × 2 sections = 25 line feeds; any raw line end in a
    // name or value would raise the count.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1 + 2 + 2 * 11);
}

TEST(PrefStore, NamesCompareCaseInsensitivelyAndKeepTheirFirstSpelling)
{
    PrefStore store;
    store.Set("Software\\Vendor", "Level", "1");
    store.Set("SOFTWARE\\VENDOR", "LEVEL", "2");
    // Only one section exists, and it keeps the spelling of the first Set.
    EXPECT_EQ(store.SectionNames(), std::vector<std::string>{"Software\\Vendor"});
    ASSERT_NE(store.Find("software\\vendor", "level"), nullptr);
    EXPECT_EQ(*store.Find("software\\vendor", "level"), "2");
    // The value is the second Set's, but the key keeps its first spelling "Level".
    EXPECT_NE(store.Serialize().find("Level=2"), std::string::npos);
    EXPECT_TRUE(store.Remove("SOFTWARE\\vendor", "lEvEl"));
    EXPECT_EQ(store.Find("Software\\Vendor", "Level"), nullptr);
    // Removing its last key leaves the section in place; only RemoveSection deletes it.
    EXPECT_TRUE(store.HasSection("software\\VENDOR"));
    EXPECT_TRUE(store.RemoveSection("software\\VENDOR"));
    EXPECT_FALSE(store.HasSection("Software\\Vendor"));
}

TEST(PrefStore, HandWrittenFormsParse)
{
    PrefStore store;
    int badLine = 0;
    // This text uses both comment marks, blank and whitespace-only lines, CRLF endings and a last
    // line without a line feed.
    ASSERT_TRUE(store.Parse("; comment\r\n\n   \n# other\n[a]\r\nx=1\n[b]\ny=\n[A]\nz=3", &badLine));
    EXPECT_EQ(store.SectionNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*store.Find("a", "x"), "1");
    // "[A]" merges into the earlier "a", which keeps its first spelling.
    EXPECT_EQ(*store.Find("a", "z"), "3");  // sections of one name merge
    // "y=" is an empty value, not a missing one.
    EXPECT_EQ(*store.Find("b", "y"), "");
}

TEST(PrefStore, DamagedTextsReadAsEmpty)
{
    // Each pair is a text and the 1-based line where the parse must stop.
    const std::pair<const char*, int> cases[] = {
        {"x=1\n", 1},                 // value outside a section
        {"[a]\nno equals sign\n", 2},
        {"[a\n", 1},                  // unterminated section
        {"[a]\nx=%4\n", 2},           // cut escape
        {"[a]\nx=%zz\n", 2},
        {"[a]\nx=%00\n", 2},          // zero byte
        {"[a]\nok=1\n[b]\nbad\n", 4},
    };
    for (const auto& c : cases)
    {
        PrefStore store;
        // The leftover entry shows that a failed Parse empties the store rather than only skipping
        // the bad text.
        store.Set("left", "over", "x");
        int badLine = 0;
        EXPECT_FALSE(store.Parse(c.first, &badLine)) << c.first;
        EXPECT_EQ(badLine, c.second) << c.first;
        EXPECT_TRUE(store.SectionNames().empty()) << c.first;
    }
    PrefStore store;
    // The explicit length of 9 keeps the zero byte inside the string; a null badLine pointer is
    // accepted.
    EXPECT_FALSE(store.Parse(std::string("[a]\nx=1\0\n", 9), nullptr));
}

TEST(PrefStore, LoadWarnsOnDamageAndUpdateKeepsTheDamagedFileAside)
{
    const std::string file = testenv::MakeTempDir("damaged") + "/prefs.ini";
    ASSERT_TRUE(testenv::WriteFile(file, "garbage without section\n"));

    PrefStore store;
    ::testing::internal::CaptureStderr();
    // Damage gives Corrupt, a warning naming the line, and an empty store.
    EXPECT_EQ(store.Load(file), PrefStore::Corrupt);
    std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("is damaged at line 1"), std::string::npos) << warning;
    EXPECT_TRUE(store.SectionNames().empty());

    ::testing::internal::CaptureStderr();
    // Update starts from the empty store and moves the damaged text to file + ".corrupt" before
    // writing, so the old bytes are kept.
    EXPECT_TRUE(PrefStore::Update(file, [](PrefStore& s) {
        s.Set("k", "v", "1");
        return true;
    }));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(testenv::ReadFile(file + ".corrupt"), "garbage without section\n");
    // Reloading replaces the store's empty content with what Update wrote.
    ASSERT_EQ(store.Load(file), PrefStore::Loaded);
    EXPECT_EQ(*store.Find("k", "v"), "1");
}

TEST(PrefStore, FailedReadsAndChangesWriteNothing)
{
    const std::string folder = testenv::MakeTempDir("failing");
    const std::string file = folder + "/prefs.ini";
    ASSERT_TRUE(testenv::WriteFile(file, "[a]\nx=1\n"));

    // a change that declines leaves the file as it was
    EXPECT_FALSE(PrefStore::Update(file, [](PrefStore& s) {
        s.Clear();
        // When the callback returns false, Update returns false and the file is left as it was,
        // despite the Clear.
        return false;
    }));
    EXPECT_EQ(testenv::ReadFile(file), "[a]\nx=1\n");

    // a path that is a folder cannot be read: no attempt to replace it
    const std::string notAFile = folder + "/folder.ini";
    ASSERT_EQ(mkdir(notAFile.c_str(), 0700), 0);
    ::testing::internal::CaptureStderr();
    bool called = false;
    // The assignment yields true, so only whether the callback ran is being tested, and it must
    // not run.
    EXPECT_FALSE(PrefStore::Update(notAFile, [&called](PrefStore&) { return called = true; }));
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(called);

    // a save that cannot create its folder keeps nothing half-written
    PrefStore store;
    store.Set("a", "x", "2");
    // The target's folder would lie below a regular file, so it cannot be made.
    EXPECT_FALSE(store.Save(file + "/below-a-file.ini"));
    // No temporary file remains. The ".lock" files come from the two Update calls, including the
    // failed one.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"folder.ini", "folder.ini.lock", "prefs.ini", "prefs.ini.lock"}));
}

TEST(PrefStore, SaveLeavesNoTemporaryFiles)
{
    const std::string folder = testenv::MakeTempDir("atomic");
    PrefStore store;
    for (int i = 0; i < 3; ++i)
    {
        store.Set("s", "n", std::to_string(i));
        ASSERT_TRUE(store.Save(folder + "/prefs.ini"));
    }
    // Unlike Update, Save leaves neither temporaries nor a ".lock" file.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"prefs.ini"});
}

TEST(PrefStore, ConcurrentUpdatesLoseNothing)
{
    const std::string file = testenv::MakeTempDir("concurrent") + "/prefs.ini";
    const int children = 4;
    const int writes = 25;
    std::vector<pid_t> pids;
    for (int c = 0; c < children; ++c)
    {
        pid_t pid = fork();
        if (pid == 0)
        {
            bool ok = true;
            for (int i = 0; i < writes; ++i)
            {
                // Update comes first in the && so that a failure does not skip later writes. Each
                // key, such as "2-17", is unique, so a lost concurrent read-modify-write would
                // leave one of the 100 missing.
                ok = PrefStore::Update(file, [c, i](PrefStore& s) {
                    s.Set("shared", std::to_string(c) + "-" + std::to_string(i), "x");
                    return true;
                }) && ok;
            }
            _exit(ok ? 0 : 1);
        }
        pids.push_back(pid);
    }
    for (pid_t pid : pids)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    PrefStore store;
    ASSERT_EQ(store.Load(file), PrefStore::Loaded);
    for (int c = 0; c < children; ++c)
    {
        for (int i = 0; i < writes; ++i)
        {
            EXPECT_NE(store.Find("shared", std::to_string(c) + "-" + std::to_string(i)), nullptr);
        }
    }
}
