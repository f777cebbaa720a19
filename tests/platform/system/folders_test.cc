#include "platform/system/folders.h"

#include "platform/system/scopedenv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace
{
typedef bool (*FolderCall)(char*, size_t);

std::string Call(FolderCall call)
{
    char path[FOLDER_PATH_SIZE];
    return call(path, sizeof(path)) ? std::string(path) : std::string("<failed>");
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}

TEST(Folders, VariablesWinAndDefaultsFollowHome)
{
    const std::string home = testenv::HomeDir();
    struct Case
    {
        FolderCall call;
        const char* variable;
        const char* fallback;  // below HOME; '!' marks an absolute fallback
    } cases[] = {
        {GetLocalAppDataFolder, "XDG_DATA_HOME", "/.local/share"},
        {GetConfigFolder, "XDG_CONFIG_HOME", "/.config"},
        {GetTempFolder, "TMPDIR", "!/tmp"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.variable);
        const std::string fallback = c.fallback[0] == '!' ? std::string(c.fallback + 1) : home + c.fallback;
        ScopedEnv env;
        env.Set(c.variable, "/some/where/");
        EXPECT_EQ(Call(c.call), "/some/where");  // trailing slash dropped
        env.Set(c.variable, "relative/path");    // relative values are ignored
        EXPECT_EQ(Call(c.call), fallback);
        env.Set(c.variable, nullptr);
        EXPECT_EQ(Call(c.call), fallback);
    }
}

TEST(Folders, RuntimeFallsBackToAPrivateFolderOfTheUserInTemp)
{
    ScopedEnv env;
    env.Set("XDG_RUNTIME_DIR", "/run/user/77");
    EXPECT_EQ(Call(GetRuntimeFolder), "/run/user/77");

    env.Set("XDG_RUNTIME_DIR", nullptr);
    const std::string temp = testenv::MakeTempDir("runtime");
    env.Set("TMPDIR", temp.c_str());
    const std::string own = temp + "/ostrel-" + std::to_string(geteuid());
    EXPECT_EQ(Call(GetRuntimeFolder), own);
    struct stat info;
    ASSERT_EQ(0, lstat(own.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);
    EXPECT_EQ(Call(GetRuntimeFolder), own) << "found again";

    // whatever else stands there under that name is not used
    const struct
    {
        const char* what;
        bool needsRoot;  // only root can give a folder away
        std::function<bool()> make;
    } cases[] = {
        {"open to others", false, [&] { return mkdir(own.c_str(), 0700) == 0 && chmod(own.c_str(), 0755) == 0; }},
        {"a link to a folder of ours", false,
         [&] { return mkdir((temp + "/elsewhere").c_str(), 0700) == 0 && symlink("elsewhere", own.c_str()) == 0; }},
        {"a file", false, [&] { return testenv::WriteFile(own, "x"); }},
        {"someone else's", true, [&] { return mkdir(own.c_str(), 0700) == 0 && chown(own.c_str(), 65534, 65534) == 0; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
        {
            continue;
        }
        std::filesystem::remove_all(own);
        std::filesystem::remove_all(temp + "/elsewhere");
        ASSERT_TRUE(c.make());
        EXPECT_EQ(Call(GetRuntimeFolder), "<failed>");
    }
}

TEST(Folders, HomeComesFromPasswordDatabaseWithoutHomeVariable)
{
    ScopedEnv env;
    env.Set("HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    std::string home = Call(GetHomeFolder);
    ASSERT_NE(home, "<failed>");
    EXPECT_EQ(home[0], '/');
    EXPECT_EQ(Call(GetConfigFolder), (home == "/" ? "" : home) + "/.config");
}

TEST(Folders, DocumentsFromVariableUserDirsOrDefaultAndCreated)
{
    const std::string home = testenv::HomeDir();
    const std::string userDirs = home + "/.config/user-dirs.dirs";
    const std::string absoluteLine = "XDG_DOCUMENTS_DIR=\"" + home + "/absolute\"\n";
    struct Case
    {
        const char* userDirsText;  // null: no file
        std::string expected;
    } cases[] = {
        {nullptr, home + "/Documents"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"$HOME/My Docs\"\n", home + "/My Docs"},
        {absoluteLine.c_str(), home + "/absolute"},
        {"XDG_DOCUMENTS_DIR=\"relative\"\n", home + "/Documents"},   // invalid entry ignored
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=$HOME/Plain\r\n", home + "/Plain"},
    };
    ScopedEnv env;
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.userDirsText ? c.userDirsText : "(no file)");
        remove(userDirs.c_str());
        if (c.userDirsText)
        {
            ASSERT_TRUE(testenv::WriteFile(userDirs, c.userDirsText));
        }
        EXPECT_EQ(Call(GetDocumentsFolder), c.expected);
        EXPECT_TRUE(IsFolder(c.expected));
    }
    remove(userDirs.c_str());

    const std::string fromVariable = home + "/docs-from-variable/nested";
    env.Set("XDG_DOCUMENTS_DIR", fromVariable.c_str());
    EXPECT_EQ(Call(GetDocumentsFolder), fromVariable);
    EXPECT_TRUE(IsFolder(fromVariable));

    // a documents folder that cannot be created is a failed lookup
    ASSERT_TRUE(testenv::WriteFile(home + "/plain-file", "x"));
    env.Set("XDG_DOCUMENTS_DIR", (home + "/plain-file/docs").c_str());
    EXPECT_EQ(Call(GetDocumentsFolder), "<failed>");
}

TEST(Folders, FolderLookupCreatesOnlyWithTheFlag)
{
    ScopedEnv env;
    const std::string data = testenv::MakeTempDir("appdata") + "/local/share";
    env.Set("XDG_DATA_HOME", data.c_str());

    char path[FOLDER_PATH_SIZE];
    ASSERT_EQ(GetFolderPath(CSIDL_LOCAL_APPDATA, path, sizeof(path)), FOLDER_OK);
    EXPECT_EQ(std::string(path), data);
    EXPECT_FALSE(IsFolder(data));

    ASSERT_EQ(GetFolderPath(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, path, sizeof(path)), FOLDER_OK);
    EXPECT_TRUE(IsFolder(data));

    ASSERT_EQ(GetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, path, sizeof(path)), FOLDER_OK);
    EXPECT_EQ(std::string(path), std::string(getenv("XDG_DOCUMENTS_DIR")));

    EXPECT_EQ(GetFolderPath(0x1234, path, sizeof(path)), FOLDER_FAILED);
    EXPECT_EQ(path[0], 0);
}

TEST(Folders, TooSmallBufferFailsWithEmptyAnswer)
{
    ScopedEnv env;
    env.Set("TMPDIR", "/abcdef");
    char path[7] = "xxxxxx";
    EXPECT_FALSE(GetTempFolder(path, sizeof(path)));  // needs 8 bytes
    EXPECT_EQ(path[0], 0);
    char fits[8];
    EXPECT_TRUE(GetTempFolder(fits, sizeof(fits)));
    EXPECT_STREQ(fits, "/abcdef");
    EXPECT_EQ(GetFolderPath(CSIDL_LOCAL_APPDATA, path, sizeof(path)), FOLDER_FAILED);
}

TEST(Folders, ExecutablePathAndFolder)
{
    std::string exe = Call(GetExecutablePath);
    std::string folder = Call(GetExecutableFolder);
    ASSERT_NE(exe, "<failed>");
    EXPECT_NE(exe.find("test_platform_system"), std::string::npos) << exe;
    EXPECT_EQ(exe.substr(0, folder.size() + 1), folder + "/");
    EXPECT_EQ(exe.find('/', folder.size() + 1), std::string::npos);
}

TEST(Folders, MakeFoldersCreatesNestedAndRefusesFiles)
{
    const std::string base = testenv::MakeTempDir("make");
    EXPECT_TRUE(MakeFolders((base + "/a//b/c/").c_str()));
    EXPECT_TRUE(IsFolder(base + "/a/b/c"));
    EXPECT_TRUE(MakeFolders((base + "/a/b").c_str()));  // existing: fine
    ASSERT_TRUE(testenv::WriteFile(base + "/file", "x"));
    EXPECT_FALSE(MakeFolders((base + "/file").c_str()));
    EXPECT_FALSE(MakeFolders((base + "/file/sub").c_str()));
    EXPECT_FALSE(MakeFolders(""));
}
