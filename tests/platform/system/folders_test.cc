/*
 * Checks how the platform folder lookups choose their paths: environment variables first, then
 * defaults under the home folder, with the runtime and lock folders also rejecting candidates that
 * others could own, reach or swap, and reporting why. The helpers Call and Runtime turn a
 * fill-the-buffer lookup into a string, with "<failed>" when the lookup returns false, so each
 * expectation is one string comparison. Each test sets variables through a ScopedEnv, and the
 * table-driven tests clear the folders they use before each case so that one case's leftovers
 * cannot decide the next.
 */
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
// The common shape of the simple getters: they fill the buffer of the given size and return
// whether they succeeded.
typedef bool (*FolderCall)(char*, size_t);

std::string Call(FolderCall call)
{
    // FOLDER_PATH_SIZE is the buffer size the lookups accept; the too-small-buffer test below
    // shows what happens with less.
    char path[FOLDER_PATH_SIZE];
    // On failure the buffer is not read, so a lookup that leaves it unfilled still yields the
    // fixed text "<failed>".
    return call(path, sizeof(path)) ? std::string(path) : std::string("<failed>");
}

// stat follows links, so a link to a folder counts as a folder here; a missing path gives false.
bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Like Call, but it passes refused through so a test can see the reasons each rejected candidate
// was passed over.
std::string Runtime(std::string* refused)
{
    char path[FOLDER_PATH_SIZE];
    return GetRuntimeFolder(path, sizeof(path), refused) ? std::string(path) : std::string("<failed>");
}
}

TEST(Folders, VariablesWinAndDefaultsFollowHome)
{
    const std::string home = testenv::HomeDir();
    struct Case
    {
        FolderCall call;
        const char* variable;
        // For example "/.config" becomes home + "/.config", while "!/tmp" drops the '!' and stays
        // "/tmp".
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
        // "/some/where/" comes back as "/some/where", without its trailing slash.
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
    const std::string run = testenv::MakeTempDir("xdgrun");
    // The runtime folder is only accepted when closed to others; the next test shows a mode of
    // 0755 refused.
    ASSERT_EQ(0, chmod(run.c_str(), 0700));
    env.Set("XDG_RUNTIME_DIR", run.c_str());
    std::string refused = "(unchanged)";
    EXPECT_EQ(Runtime(&refused), run);
    // Success overwrites refused with an empty string, so the "(unchanged)" text proves it was
    // written.
    EXPECT_EQ("", refused);

    env.Set("XDG_RUNTIME_DIR", nullptr);
    const std::string temp = testenv::MakeTempDir("runtime");
    env.Set("TMPDIR", temp.c_str());
    // The fallback is "ostrel-" plus the effective user id inside TMPDIR, e.g. TMPDIR +
    // "/ostrel-1000" for user 1000.
    const std::string own = temp + "/ostrel-" + std::to_string(geteuid());
    EXPECT_EQ(Runtime(&refused), own);
    EXPECT_EQ("", refused) << "no variable is nothing refused";
    struct stat info;
    // lstat rather than stat, so a link standing at that name would not pass as the folder itself.
    ASSERT_EQ(0, lstat(own.c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777u);
    // A second lookup finds the folder made by the first and still accepts it.
    EXPECT_EQ(Runtime(&refused), own) << "found again";
}

// Candidates are tried in order: XDG_RUNTIME_DIR, then the ostrel folder in TMPDIR, then one in
// XDG_DATA_HOME; each refusal adds its reason, and reasons are joined with "; ".
TEST(Folders, ARuntimeFolderOfAnotherOrOpenToOthersIsPassedOverWithTheReason)
{
    // what stands in the way of each choice; someone else's folder is
    // simulated by a link or a mode when the test cannot give a folder away
    ScopedEnv env;
    const std::string base = testenv::MakeTempDir("refused");
    const std::string uid = std::to_string(geteuid());
    const std::string run = base + "/run";
    const std::string temp = base + "/tmp";
    const std::string data = base + "/data";
    const std::string own = temp + "/ostrel-" + uid;
    const std::string inHome = data + "/ostrel-" + uid;
    ASSERT_TRUE(std::filesystem::create_directories(temp));
    env.Set("TMPDIR", temp.c_str());
    env.Set("XDG_DATA_HOME", data.c_str());
    const auto folderOfMode = [](const std::string& path, mode_t mode) {
        // mkdir's mode is reduced by the umask, so chmod afterwards sets the exact mode the case
        // needs.
        return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), mode) == 0;
    };
    const struct
    {
        const char* what;
        // Only root may chown a folder to user 65534, so these cases are skipped for other users.
        bool needsRoot;  // only root can give a folder away
        const char* variable;  // XDG_RUNTIME_DIR, null: unset
        std::function<bool()> make;
        std::string expected;  // the folder chosen, "<failed>" for none
        std::string refused;
    } cases[] = {
        {"runtime folder missing", false, run.c_str(), [] { return true; }, own, "'" + run + "' does not exist"},
        {"runtime folder open to others", false, run.c_str(), [&] { return folderOfMode(run, 0755); }, own,
         "'" + run + "' is open to others (mode 0755)"},
        {"runtime folder a file", false, run.c_str(), [&] { return testenv::WriteFile(run, "x"); }, own,
         "'" + run + "' is not a folder"},
        {"runtime folder someone else's", true, run.c_str(),
         [&] { return folderOfMode(run, 0700) && chown(run.c_str(), 65534, 65534) == 0; }, own,
         "'" + run + "' belongs to user 65534"},
        {"temp folder open to others", false, nullptr, [&] { return folderOfMode(own, 0777); }, inHome,
         "'" + own + "' is open to others (mode 0777)"},
        {"temp folder a link to a folder of ours", false, nullptr,
         [&] { return folderOfMode(base + "/elsewhere", 0700) && symlink("../elsewhere", own.c_str()) == 0; },
         inHome, "'" + own + "' is a link"},
        {"temp folder a file", false, nullptr, [&] { return testenv::WriteFile(own, "x"); }, inHome,
         "'" + own + "' is not a folder"},
        {"temp folder someone else's", true, nullptr,
         [&] { return folderOfMode(own, 0700) && chown(own.c_str(), 65534, 65534) == 0; }, inHome,
         "'" + own + "' belongs to user 65534"},
        {"every folder refused", false, run.c_str(),
         [&] {
             // Mode 0711 still counts as open to others, the temp candidate is a link to "/", and
             // a file at data blocks making the home candidate and its parent.
             return folderOfMode(run, 0711) && symlink("/", own.c_str()) == 0 && testenv::WriteFile(data, "x");
         },
         "<failed>",
         "'" + run + "' is open to others (mode 0711); '" + own + "' is a link; '" + inHome +
             "' cannot be made (nor can '" + data + "')"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
        {
            continue;
        }
        // Every path a case may create is removed first, so candidates left by an earlier case do
        // not change which one is chosen.
        for (const std::string& path : {run, own, inHome, data, base + "/elsewhere"})
        {
            std::filesystem::remove_all(path);
        }
        // A null value unsets XDG_RUNTIME_DIR, so those cases start from the temp candidate.
        env.Set("XDG_RUNTIME_DIR", c.variable);
        ASSERT_TRUE(c.make());
        std::string refused;
        EXPECT_EQ(Runtime(&refused), c.expected);
        EXPECT_EQ(refused, c.refused);
        if (c.expected != "<failed>")
        {
            struct stat info;
            // The folder chosen must be a real directory of mode 0700, checked with lstat so a
            // link there would fail.
            ASSERT_EQ(0, lstat(c.expected.c_str(), &info));
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(0700u, info.st_mode & 0777u);
        }
        // elsewhere is only the target of the link case; it must stay empty, so nothing was made
        // by following the link.
        EXPECT_TRUE(!IsFolder(base + "/elsewhere") || std::filesystem::is_empty(base + "/elsewhere"))
            << "nothing is made through the link";
    }
}

// A parent writable by group or others is refused unless it has the sticky bit, as with mode
// 01777.
TEST(Folders, ARuntimeFolderInAFolderOthersMayChangeIsPassedOver)
{
    // others who may write the parent can move our folder away and put
    // theirs in its place, unless the parent is sticky as /tmp is
    ScopedEnv env;
    const std::string base = testenv::MakeTempDir("openparent");
    const std::string uid = std::to_string(geteuid());
    const std::string temp = base + "/tmp";
    const std::string own = temp + "/ostrel-" + uid;
    const std::string inHome = base + "/data/ostrel-" + uid;
    const std::string shared = base + "/shared";
    const std::string run = shared + "/run";
    env.Set("TMPDIR", temp.c_str());
    env.Set("XDG_DATA_HOME", (base + "/data").c_str());
    const struct
    {
        const char* what;
        bool withRuntime;  // XDG_RUNTIME_DIR: a link to run
        // Applied to shared when the runtime link is used, otherwise to temp; the other folder
        // keeps the mode create_directories gave it.
        mode_t parentMode; // of temp, or of shared with the runtime folder
        std::string expected;
        std::string refused;
    } cases[] = {
        {"temp open to all", false, 0777, inHome,
         "'" + own + "' is in '" + temp + "', which others may write (mode 0777)"},
        {"temp open to its group", false, 0770, inHome,
         "'" + own + "' is in '" + temp + "', which others may write (mode 0770)"},
        {"temp sticky", false, 01777, own, ""},
        {"runtime folder's own parent open", true, 0777, own,
         "'" + base + "/link' is in '" + shared + "', which others may write (mode 0777)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(base);
        ASSERT_TRUE(std::filesystem::create_directories(temp));
        ASSERT_TRUE(std::filesystem::create_directories(run));
        ASSERT_EQ(0, chmod(run.c_str(), 0700));
        // XDG_RUNTIME_DIR points at base/link, a link to shared/run; the refusal names the link
        // but judges the parent of its target, shared.
        ASSERT_EQ(0, symlink(run.c_str(), (base + "/link").c_str()));
        // For example, in the last case shared becomes 0777 while temp keeps its default mode, so
        // the temp candidate is chosen instead.
        ASSERT_EQ(0, chmod((c.withRuntime ? shared : temp).c_str(), c.parentMode));
        env.Set("XDG_RUNTIME_DIR", c.withRuntime ? (base + "/link").c_str() : nullptr);
        std::string refused;
        EXPECT_EQ(Runtime(&refused), c.expected);
        EXPECT_EQ(refused, c.refused);
        // The temp candidate exists only when it is the one chosen; refused cases must not have
        // made it.
        EXPECT_EQ(c.expected == own, IsFolder(own)) << "nothing is made in a folder others may change";
    }
}

namespace
{
std::string LockFolder(std::string* refused)
{
    std::string path;
    // OpenLockFolder returns a descriptor and names the folder in path; a negative descriptor
    // means no folder was accepted.
    const int fd = OpenLockFolder(&path, refused);
    if (fd < 0)
    {
        return "<failed>";
    }
    // the descriptor is of the folder named
    struct stat byFd;
    struct stat byName;
    // Matching inode and device of the descriptor and of the name, seen without following links,
    // shows the descriptor is of the folder at that path, and that folder must be a directory of
    // mode 0700.
    const bool same = fstat(fd, &byFd) == 0 && lstat(path.c_str(), &byName) == 0 && byFd.st_ino == byName.st_ino &&
                      byFd.st_dev == byName.st_dev && S_ISDIR(byName.st_mode) && (byName.st_mode & 0777) == 0700;
    close(fd);
    // A mismatch gives a distinct text, so it fails the comparison with the expected path.
    return same ? path : "<another folder than " + path + ">";
}
}

TEST(Folders, TheLockFolderFollowsTheHomeFolderAlone)
{
    ScopedEnv env;
    const std::string home = testenv::HomeDir();
    // The lock folder is HOME + "/.local/share/ostrel-" + euid, whatever the other variables hold.
    const std::string folder = home + "/.local/share/ostrel-" + std::to_string(geteuid());
    std::string refused = "(unchanged)";
    EXPECT_EQ(LockFolder(&refused), folder);
    EXPECT_EQ("", refused);
    // what a desktop session, a shell over ssh or a job may have otherwise
    const std::string elsewhere = testenv::MakeTempDir("elsewhere");
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_DATA_HOME"})
    {
        SCOPED_TRACE(variable);
        env.Set(variable, nullptr);
        EXPECT_EQ(LockFolder(&refused), folder);
        env.Set(variable, elsewhere.c_str());
        EXPECT_EQ(LockFolder(&refused), folder);
    }
    // Setting the other variables to elsewhere made nothing in it.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));

    // a home without its data folders gets them, closed to others
    const std::string fresh = testenv::MakeTempDir("fresh");
    env.Set("HOME", fresh.c_str());
    // HOME is the only variable the lock folder follows, so a new HOME moves it.
    EXPECT_EQ(LockFolder(&refused), fresh + "/.local/share/ostrel-" + std::to_string(geteuid()));
    struct stat info;
    ASSERT_EQ(0, stat((fresh + "/.local").c_str(), &info));
    // The missing parents are created as well, with mode 0700.
    EXPECT_EQ(0700u, info.st_mode & 0777u);
}

TEST(Folders, ALockFolderNotOursAloneIsPassedOverWithTheReason)
{
    ScopedEnv env;
    const std::string home = testenv::MakeTempDir("lockhome");
    const std::string uid = std::to_string(geteuid());
    const std::string share = home + "/.local/share";
    const std::string first = share + "/ostrel-" + uid;
    // The fallback when the first candidate is refused, directly in the home folder.
    const std::string second = home + "/.ostrel-" + uid;
    env.Set("HOME", home.c_str());
    const auto folderOfMode = [](const std::string& path, mode_t mode) {
        return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), mode) == 0;
    };
    const struct
    {
        const char* what;
        bool needsRoot;
        std::function<bool()> make;
        std::string expected;
        std::string refused;
    } cases[] = {
        {"the first free", false, [] { return true; }, first, ""},
        {"a link", false,
         [&] { return folderOfMode(home + "/elsewhere", 0700) && symlink("../../elsewhere", first.c_str()) == 0; },
         second, "'" + first + "' is a link"},
        {"open to others", false, [&] { return folderOfMode(first, 0750); }, second,
         "'" + first + "' is open to others (mode 0750)"},
        {"in a folder open to others", false, [&] { return chmod(share.c_str(), 0777) == 0; }, second,
         "'" + first + "' is in '" + share + "', which others may write (mode 0777)"},
        {"in a sticky folder open to others", false, [&] { return chmod(share.c_str(), 01777) == 0; }, first, ""},
        {"someone else's", true, [&] { return folderOfMode(first, 0700) && chown(first.c_str(), 65534, 65534) == 0; },
         second, "'" + first + "' belongs to user 65534"},
        {"in someone else's folder", true, [&] { return chown(share.c_str(), 65534, 65534) == 0; }, second,
         "'" + first + "' is in '" + share + "', which belongs to user 65534"},
        {"both refused", false,
         [&] { return chmod(share.c_str(), 0777) == 0 && testenv::WriteFile(second, "x"); }, "<failed>",
         "'" + first + "' is in '" + share + "', which others may write (mode 0777); '" + second + "' is not a folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0)
        {
            continue;
        }
        std::filesystem::remove_all(home);
        // share is made fresh for each case, with its default mode, before the case changes it.
        ASSERT_TRUE(std::filesystem::create_directories(share));
        ASSERT_TRUE(c.make());
        std::string refused;
        EXPECT_EQ(LockFolder(&refused), c.expected);
        EXPECT_EQ(refused, c.refused);
        EXPECT_TRUE(!IsFolder(home + "/elsewhere") || std::filesystem::is_empty(home + "/elsewhere"))
            << "nothing is made through the link";
    }
}

TEST(Folders, HomeComesFromPasswordDatabaseWithoutHomeVariable)
{
    ScopedEnv env;
    env.Set("HOME", nullptr);
    env.Set("XDG_CONFIG_HOME", nullptr);
    // With HOME unset, the home folder comes from the user's password database entry and must
    // still be absolute.
    std::string home = Call(GetHomeFolder);
    ASSERT_NE(home, "<failed>");
    EXPECT_EQ(home[0], '/');
    // A home of "/" gives "/.config" rather than "//.config".
    EXPECT_EQ(Call(GetConfigFolder), (home == "/" ? "" : home) + "/.config");
}

TEST(Folders, DocumentsFromVariableUserDirsOrDefaultAndCreated)
{
    const std::string home = testenv::HomeDir();
    const std::string userDirs = home + "/.config/user-dirs.dirs";
    // Built at run time because it needs the real home path rather than $HOME.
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
    // With the variable unset, user-dirs.dirs or the default decides.
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.userDirsText ? c.userDirsText : "(no file)");
        // Removing a file that is not there is harmless, so each case starts with no file or only
        // its own.
        remove(userDirs.c_str());
        if (c.userDirsText)
        {
            ASSERT_TRUE(testenv::WriteFile(userDirs, c.userDirsText));
        }
        EXPECT_EQ(Call(GetDocumentsFolder), c.expected);
        // The documents lookup also creates the folder it returns.
        EXPECT_TRUE(IsFolder(c.expected));
    }
    remove(userDirs.c_str());

    const std::string fromVariable = home + "/docs-from-variable/nested";
    env.Set("XDG_DOCUMENTS_DIR", fromVariable.c_str());
    // The variable wins over the file and its nested folder is created with its parents.
    EXPECT_EQ(Call(GetDocumentsFolder), fromVariable);
    EXPECT_TRUE(IsFolder(fromVariable));

    // a documents folder that cannot be created is a failed lookup
    ASSERT_TRUE(testenv::WriteFile(home + "/plain-file", "x"));
    env.Set("XDG_DOCUMENTS_DIR", (home + "/plain-file/docs").c_str());
    // A path below a plain file cannot be made, so the lookup fails rather than returning it.
    EXPECT_EQ(Call(GetDocumentsFolder), "<failed>");
}

TEST(Folders, FolderLookupCreatesOnlyWithTheFlag)
{
    ScopedEnv env;
    const std::string data = testenv::MakeTempDir("appdata") + "/local/share";
    env.Set("XDG_DATA_HOME", data.c_str());

    char path[FOLDER_PATH_SIZE];
    // Without CSIDL_FLAG_CREATE the path is returned and nothing is made.
    ASSERT_EQ(GetFolderPath(CSIDL_LOCAL_APPDATA, path, sizeof(path)), FOLDER_OK);
    EXPECT_EQ(std::string(path), data);
    EXPECT_FALSE(IsFolder(data));

    // The flag, combined by OR with the folder id, makes the folder.
    ASSERT_EQ(GetFolderPath(CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, path, sizeof(path)), FOLDER_OK);
    EXPECT_TRUE(IsFolder(data));

    ASSERT_EQ(GetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, path, sizeof(path)), FOLDER_OK);
    EXPECT_EQ(std::string(path), std::string(getenv("XDG_DOCUMENTS_DIR")));

    // the documents folder too: without the flag its path, made or not
    const std::string base = testenv::MakeTempDir("documents");
    const std::string docs = base + "/docs";
    env.Set("XDG_DOCUMENTS_DIR", docs.c_str());
    ASSERT_EQ(GetFolderPath(CSIDL_PERSONAL, path, sizeof(path)), FOLDER_OK);
    EXPECT_EQ(std::string(path), docs);
    EXPECT_FALSE(IsFolder(docs));
    ASSERT_EQ(GetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, path, sizeof(path)), FOLDER_OK);
    EXPECT_TRUE(IsFolder(docs));
    ASSERT_TRUE(testenv::WriteFile(base + "/file", "x"));
    const std::string unmakeable = base + "/file/docs";
    env.Set("XDG_DOCUMENTS_DIR", unmakeable.c_str());
    // With the flag, a documents folder that cannot be made fails the call.
    EXPECT_EQ(GetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE, path, sizeof(path)), FOLDER_FAILED);
    // Without the flag the same path is still returned, made or not.
    ASSERT_EQ(GetFolderPath(CSIDL_PERSONAL, path, sizeof(path)), FOLDER_OK);
    EXPECT_EQ(std::string(path), unmakeable);

    // An unknown folder id fails and leaves an empty string in the buffer.
    EXPECT_EQ(GetFolderPath(0x1234, path, sizeof(path)), FOLDER_FAILED);
    EXPECT_EQ(path[0], 0);
}

TEST(Folders, TooSmallBufferFailsWithEmptyAnswer)
{
    ScopedEnv env;
    env.Set("TMPDIR", "/abcdef");
    char path[7] = "xxxxxx";
    // "/abcdef" has seven characters and needs an eighth byte for its terminator, so seven bytes
    // fail.
    EXPECT_FALSE(GetTempFolder(path, sizeof(path)));  // needs 8 bytes
    // The failed call leaves an empty string rather than a cut-off path or the old "xxxxxx".
    EXPECT_EQ(path[0], 0);
    char fits[8];
    EXPECT_TRUE(GetTempFolder(fits, sizeof(fits)));
    EXPECT_STREQ(fits, "/abcdef");
    // GetFolderPath keeps the same size rule for the local data folder.
    EXPECT_EQ(GetFolderPath(CSIDL_LOCAL_APPDATA, path, sizeof(path)), FOLDER_FAILED);
}

TEST(Folders, ExecutablePathAndFolder)
{
    std::string exe = Call(GetExecutablePath);
    std::string folder = Call(GetExecutableFolder);
    ASSERT_NE(exe, "<failed>");
    EXPECT_NE(exe.find("test_platform_system"), std::string::npos) << exe;
    // The folder is the executable path up to its last slash: it is followed by a '/' and no '/'
    // comes after that.
    EXPECT_EQ(exe.substr(0, folder.size() + 1), folder + "/");
    EXPECT_EQ(exe.find('/', folder.size() + 1), std::string::npos);
}

TEST(Folders, MakeFoldersCreatesNestedAndRefusesFiles)
{
    const std::string base = testenv::MakeTempDir("make");
    // Doubled and trailing slashes are accepted, and every missing level is made.
    EXPECT_TRUE(MakeFolders((base + "/a//b/c/").c_str()));
    EXPECT_TRUE(IsFolder(base + "/a/b/c"));
    EXPECT_TRUE(MakeFolders((base + "/a/b").c_str()));  // existing: fine
    ASSERT_TRUE(testenv::WriteFile(base + "/file", "x"));
    // An existing file at the path, or on the way to it, fails; so does an empty path.
    EXPECT_FALSE(MakeFolders((base + "/file").c_str()));
    EXPECT_FALSE(MakeFolders((base + "/file/sub").c_str()));
    EXPECT_FALSE(MakeFolders(""));
}
