/*
 * Checks registry-style calls stored in an INI file under HOME's .config. Key paths compare
 * case-insensitively and keep their first spelling. Opening needs an existing key, while creating
 * makes the key and its parents. Query sizes count the terminating zero. Bad handles and arguments
 * give specific codes. A damaged file reads as empty and is kept as ".corrupt". The fixture
 * deletes the file and that copy before each test, so every test starts with no keys.
 */
#include "platform/system/registry.h"

#include "platform/system/folders.h"
#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace platform;

namespace
{
const char* const kGameKey = "SOFTWARE\\t81m6 software\\Kryvane Episode I";

class Registry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char path[FOLDER_PATH_SIZE];
        // GetRegistryFilePath fills the buffer with the store's path.
        ASSERT_TRUE(GetRegistryFilePath(path, sizeof(path)));
        this->file = path;
        // Errors from remove are ignored; a file that is not there is already the wanted state.
        remove(this->file.c_str());
        remove((this->file + ".corrupt").c_str());
    }

    /// the value, or "<code N>" for a failed query
    std::string Query(HKEY key, const char* name)
    {
        char buffer[1024];
        size_t size = sizeof(buffer);
        long result = RegQueryStringValue(key, name, buffer, &size);
        // Failures become text, so a missing value reads "<code 2>".
        return result == ERROR_SUCCESS ? std::string(buffer) : "<code " + std::to_string(result) + ">";
    }

    std::string file;
};
}

TEST_F(Registry, ValuesSurviveReopeningUnderAnySpelling)
{
    EXPECT_EQ(file, testenv::HomeDir() + "/.config/ostrel2/registry.ini");
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kGameKey, &key), ERROR_SUCCESS);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(RegSetStringValue(key, "level", "3"), ERROR_SUCCESS);
    EXPECT_EQ(RegSetStringValue(key, "multi", "a=b\n[c]"), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    HKEY again = nullptr;
    // A differently cased path finds the same key.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\T81M6 SOFTWARE\\kryvane episode i", &again),
              ERROR_SUCCESS);
    EXPECT_EQ(Query(again, "LEVEL"), "3");
    EXPECT_EQ(Query(again, "multi"), "a=b\n[c]");
    EXPECT_EQ(RegSetStringValue(again, "Level", "4"), ERROR_SUCCESS);  // replaces, keeps one value
    EXPECT_EQ(Query(again, "level"), "4");
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);

    const std::string written = testenv::ReadFile(file);
    // The file keeps the key's first spelling and the value name "level" from the first Set, even
    // though the last Set wrote "Level".
    EXPECT_NE(written.find("[SOFTWARE\\t81m6 software\\Kryvane Episode I]\nlevel=4\n"), std::string::npos)
        << written;
}

TEST_F(Registry, KeysExistWithTheirParentsAndMissingOnesAreNotFound)
{
    HKEY key = nullptr;
    // A key that was never created is not found, and the out handle stays null.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kGameKey, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);

    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kGameKey, &key), ERROR_SUCCESS);
    // The key exists, but a value that was never written is not found.
    EXPECT_EQ(Query(key, "never written"), "<code 2>");

    HKEY parent = nullptr;
    // Creating the full path made this parent key too.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\t81m6 software", &parent), ERROR_SUCCESS);
    HKEY child = nullptr;
    // A path relative to an open key is accepted even with a trailing backslash.
    ASSERT_EQ(RegOpenKeyEx(parent, "Kryvane Episode I\\", &child), ERROR_SUCCESS);  // relative path
    EXPECT_EQ(RegSetStringValue(child, "v", "1"), ERROR_SUCCESS);
    // child and key name the same key, so a value set through one is seen through the other.
    EXPECT_EQ(Query(key, "v"), "1");
    HKEY other = nullptr;
    // A prefix of an existing key's name is not itself a key; paths match by whole components.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\t81m6", &other), ERROR_FILE_NOT_FOUND);

    // creating an existing key again changes nothing
    const std::string before = testenv::ReadFile(file);
    HKEY same = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kGameKey, &same), ERROR_SUCCESS);
    // Creating an existing key changes nothing, so the file is unchanged.
    EXPECT_EQ(testenv::ReadFile(file), before);

    for (HKEY k : {key, parent, child, same})
    {
        EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    }
    // Closing the predefined root succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(Registry, QuerySizesFollowTheBuffer)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kGameKey, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetStringValue(key, "name", "abcd"), ERROR_SUCCESS);

    size_t size = 0;
    // A null buffer asks only for the size: 4 characters + zero = 5.
    EXPECT_EQ(RegQueryStringValue(key, "name", nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 5u);

    char small[4] = {'x', 'x', 'x', 0};
    size = sizeof(small);
    // Too small a buffer gives ERROR_MORE_DATA, sets size to the 5 needed and leaves the buffer
    // untouched.
    EXPECT_EQ(RegQueryStringValue(key, "name", small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    EXPECT_STREQ(small, "xxx");  // untouched

    char exact[5];
    size = sizeof(exact);
    // A buffer of exactly 5 is enough.
    EXPECT_EQ(RegQueryStringValue(key, "name", exact, &size), ERROR_SUCCESS);
    EXPECT_STREQ(exact, "abcd");
    RegCloseKey(key);
}

TEST_F(Registry, BadArgumentsAreRefused)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kGameKey, &key), ERROR_SUCCESS);
    size_t size = 10;
    char buffer[10];
    EXPECT_EQ(RegSetStringValue(key, "", "x"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetStringValue(key, nullptr, "x"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetStringValue(key, "x", nullptr), ERROR_INVALID_PARAMETER);
    // Values cannot be set directly on the root.
    EXPECT_EQ(RegSetStringValue(HKEY_CURRENT_USER, "x", "y"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetStringValue(nullptr, "x", "y"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryStringValue(nullptr, "x", buffer, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryStringValue(key, "x", buffer, nullptr), ERROR_INVALID_PARAMETER);
    HKEY none = HKEY_CURRENT_USER;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, nullptr, &none), ERROR_INVALID_PARAMETER);
    // A failed create sets the out handle to null, even though it held the root before.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(Registry, ADamagedFileReadsAsEmptyAndIsKeptAside)
{
    // "%Q1" is not a valid escape, so the file counts as damaged.
    ASSERT_TRUE(testenv::WriteFile(file, "[SOFTWARE\\x]\nlevel=%Q1\n"));
    HKEY key = nullptr;
    ::testing::internal::CaptureStderr();
    // The damaged file reads as empty, so the key is not found.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\x", &key), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\x", &key), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "level"), "<code 2>");
    std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("damaged"), std::string::npos) << warnings;
    EXPECT_EQ(testenv::ReadFile(file + ".corrupt"), "[SOFTWARE\\x]\nlevel=%Q1\n");
    // After the damage the store accepts new values.
    EXPECT_EQ(RegSetStringValue(key, "level", "2"), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, "level"), "2");
    RegCloseKey(key);
}

TEST_F(Registry, AnUnwritableStoreFailsTheCreation)
{
    ScopedEnv env;
    const std::string notAFolder = testenv::MakeTempDir("regfile") + "/file";
    ASSERT_TRUE(testenv::WriteFile(notAFolder, "x"));
    // XDG_CONFIG_HOME points at a regular file, so the store's folder cannot be made below it.
    env.Set("XDG_CONFIG_HOME", notAFolder.c_str());
    HKEY key = nullptr;
    // The creation has to write the store, so it fails with ERROR_WRITE_FAULT and hands out no
    // key.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kGameKey, &key), ERROR_WRITE_FAULT);
    EXPECT_EQ(key, nullptr);
}
