/*
 * Gives each test program a throwaway home. MakeHome creates a unique folder under TMPDIR and
 * points HOME, TMPDIR and the XDG variables at subfolders of it. It also hides the display and
 * selects SDL's offscreen video and dummy audio drivers. The folder is removed afterwards, either
 * by the gtest environment that RegisterEnvironment installs or through the atexit handler of
 * EnsureHome. The remaining helpers build paths under that home or read and write whole files.
 */
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string g_home;
// Makes MakeTempDir names unique within a process. The hint "data" gives ".../tmp/data-1", then
// "data-2".
int g_tempCounter = 0;

void MakeHome()
{
    const char* tmp = getenv("TMPDIR");
    // mkdtemp fills in the X's in place, hence the writable buffer. TMPDIR is read here, before
    // the loop below replaces it, and an empty value falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-test-XXXXXX";
    char* made = mkdtemp(pattern.data());
    if (!made)
    {
        fprintf(stderr, "cannot create a temporary home\n");
        abort();
    }
    g_home = made;
    const std::pair<const char*, const char*> dirs[] = {
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_RUNTIME_DIR", "/run"},
        {"XDG_DOCUMENTS_DIR", "/Documents"},
        {"TMPDIR", "/tmp"},
    };
    setenv("HOME", g_home.c_str(), 1);
    for (const auto& d : dirs)
    {
        std::string path = g_home + d.second;
        fs::create_directories(path);
        setenv(d.first, path.c_str(), 1);
    }
    // The runtime folder gets owner-only permissions, replacing whatever it was created with.
    fs::permissions(g_home + "/run", fs::perms::owner_all, fs::perm_options::replace);
    // no test may open a window, a message box or a sound device
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // the graphics server draws on the null device unless a test asks for GL
    setenv("OSTREL_GFX_DEVICE", "null", 0);
}

void RemoveHome()
{
    std::error_code ec;
    if (!g_home.empty())
    {
        // The error_code overload keeps a failed removal from throwing during teardown or exit.
        fs::remove_all(g_home, ec);
    }
}

class IsolatedHome : public ::testing::Environment
{
public:
    void SetUp() override { MakeHome(); }
    void TearDown() override { RemoveHome(); }
};
}

namespace testenv
{
const std::string& HomeDir()
{
    return g_home;
}

void EnsureHome()
{
    // An empty home means none exists yet. This guard keeps a program that already has a home from
    // getting a second one.
    if (g_home.empty())
    {
        MakeHome();
        atexit(RemoveHome);
    }
}

std::string MakeTempDir(const char* hint)
{
    std::string path = g_home + "/tmp/" + hint + "-" + std::to_string(++g_tempCounter);
    fs::create_directories(path);
    return path;
}

std::string SourceDir()
{
    const char* dir = getenv("OSTREL_SOURCE_DIR");
    // The environment variable overrides the default built into the program.
    return dir ? dir : OSTREL_SOURCE_DIR_DEFAULT;
}

std::string GameProgramPath()
{
#ifdef NDEBUG
    return SourceDir() + "/bin/linux/kryvane";
#else
    return SourceDir() + "/bin/linuxd/kryvane";
#endif
}

std::string LocaleDir()
{
    return OSTREL_TEST_LOCALE_DIR;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened yields an empty string.
    ss << in.rdbuf();
    return ss.str();
}

bool WriteFile(const std::string& path, const std::string& contents)
{
    std::error_code ec;
    // A failure to create the folders is ignored here; the stream's state alone decides the
    // result.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
    return static_cast<bool>(out);
}

void RegisterEnvironment()
{
    ::testing::AddGlobalTestEnvironment(new IsolatedHome);
}

bool PlantForeignFolder(const std::string& path, const std::string& theirs, bool realFolder)
{
    if (realFolder)
    {
        // mkdir's mode is reduced by the umask, so chmod sets 0777 explicitly. The chown to 65534
        // succeeds only for root.
        return mkdir(path.c_str(), 0700) == 0 && chmod(path.c_str(), 0777) == 0 &&
               chown(path.c_str(), 65534, 65534) == 0;
    }
    // The target is opened to all before the link to it is made at path.
    return chmod(theirs.c_str(), 0777) == 0 && symlink(theirs.c_str(), path.c_str()) == 0;
}
}
