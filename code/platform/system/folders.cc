//------------------------------------------------------------------------------
//  Known folders after the XDG base directory rules.
//------------------------------------------------------------------------------
#include "platform/system/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
/// Copies the answer out whole or not at all.
bool CopyOut(const std::string& value, char* path, size_t pathSize)
{
    if (path == nullptr || pathSize == 0)
    {
        return false;
    }
    if (value.empty() || value.size() >= pathSize)
    {
        path[0] = 0;
        return false;
    }
    memcpy(path, value.c_str(), value.size() + 1);
    return true;
}

/// Trailing slashes removed, but "/" stays "/".
std::string StripSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    return path;
}

/// The variable's value when it is an absolute path; relative values are
/// ignored as the XDG rules require.
bool AbsoluteEnv(const char* name, std::string& out)
{
    const char* value = getenv(name);
    if (value == nullptr || value[0] != '/')
    {
        return false;
    }
    out = StripSlashes(value);
    return true;
}

bool Home(std::string& out)
{
    if (AbsoluteEnv("HOME", out))
    {
        return true;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
    {
        out = StripSlashes(found->pw_dir);
        return true;
    }
    return false;
}

/// $NAME, else home + fallback.
bool XdgFolder(const char* name, const char* fallback, std::string& out)
{
    if (AbsoluteEnv(name, out))
    {
        return true;
    }
    std::string home;
    if (!Home(home))
    {
        return false;
    }
    out = (home == "/" ? std::string() : home) + fallback;
    return true;
}

/// The value of one line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Docs".
/// Only "$HOME/..." and absolute paths are valid there.
bool ParseUserDirsValue(const std::string& raw, const std::string& home, std::string& out)
{
    std::string value;
    if (!raw.empty() && raw[0] == '"')
    {
        size_t i = 1;
        for (; i < raw.size() && raw[i] != '"'; ++i)
        {
            if (raw[i] == '\\' && i + 1 < raw.size())
            {
                ++i;
            }
            value += raw[i];
        }
        if (i >= raw.size())
        {
            return false;  // no closing quote
        }
    }
    else
    {
        value = raw.substr(0, raw.find_first_of(" \t\r"));
    }
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
    {
        value = home + value.substr(5);
    }
    if (value.empty() || value[0] != '/')
    {
        return false;
    }
    out = StripSlashes(value);
    return true;
}

bool DocumentsFromUserDirs(const std::string& home, std::string& out)
{
    std::string config;
    if (!XdgFolder("XDG_CONFIG_HOME", "/.config", config))
    {
        return false;
    }
    FILE* file = fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (file == nullptr)
    {
        return false;
    }
    static const char key[] = "XDG_DOCUMENTS_DIR=";
    bool found = false;
    char line[4096];
    while (!found && fgets(line, sizeof(line), file) != nullptr)
    {
        const char* start = line + strspn(line, " \t");
        if (strncmp(start, key, sizeof(key) - 1) == 0)
        {
            std::string raw(start + sizeof(key) - 1);
            while (!raw.empty() && (raw.back() == '\n' || raw.back() == '\r'))
            {
                raw.pop_back();
            }
            found = ParseUserDirsValue(raw, home, out);
        }
    }
    fclose(file);
    return found;
}

bool Documents(std::string& out)
{
    if (AbsoluteEnv("XDG_DOCUMENTS_DIR", out))
    {
        return true;
    }
    std::string home;
    if (!Home(home))
    {
        return false;
    }
    if (DocumentsFromUserDirs(home, out))
    {
        return true;
    }
    out = (home == "/" ? std::string() : home) + "/Documents";
    return true;
}

bool Temp(std::string& out)
{
    if (!AbsoluteEnv("TMPDIR", out))
    {
        out = "/tmp";
    }
    return true;
}

/// "<temp>/ostrel-<uid>", made 0700 when missing. The temp folder is
/// shared by every user: a folder there that is no real folder of ours, or
/// that others may enter, is refused rather than used.
bool PrivateTempFolder(std::string& out)
{
    std::string temp;
    Temp(temp);
    const std::string folder = (temp == "/" ? std::string() : temp) + "/ostrel-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    {
        return false;
    }
    struct stat info;
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid() ||
        (info.st_mode & 077) != 0)
    {
        return false;
    }
    out = folder;
    return true;
}

bool Executable(std::string& out)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n < 0)
        {
            return false;
        }
        if (size_t(n) < buffer.size())
        {
            buffer.resize(size_t(n));
            out = buffer;
            return !out.empty();
        }
        buffer.resize(buffer.size() * 2);  // possibly cut: try a bigger buffer
    }
}

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}

bool MakeFolders(const char* path)
{
    if (path == nullptr || path[0] == 0)
    {
        return false;
    }
    std::string full(path);
    // create each prefix ending before a slash, then the whole path
    for (size_t pos = full.find('/', 1); ; pos = full.find('/', pos + 1))
    {
        std::string part = full.substr(0, pos);
        if (!part.empty() && part.back() != '/' && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
        {
            return false;
        }
        if (pos == std::string::npos)
        {
            break;
        }
    }
    return IsFolder(full);
}

bool GetHomeFolder(char* path, size_t pathSize)
{
    std::string value;
    return Home(value) ? CopyOut(value, path, pathSize) : CopyOut("", path, pathSize);
}

bool GetLocalAppDataFolder(char* path, size_t pathSize)
{
    std::string value;
    return XdgFolder("XDG_DATA_HOME", "/.local/share", value) ? CopyOut(value, path, pathSize)
                                                               : CopyOut("", path, pathSize);
}

bool GetDocumentsFolder(char* path, size_t pathSize)
{
    std::string value;
    if (!Documents(value) || !MakeFolders(value.c_str()))
    {
        return CopyOut("", path, pathSize);
    }
    return CopyOut(value, path, pathSize);
}

bool GetConfigFolder(char* path, size_t pathSize)
{
    std::string value;
    return XdgFolder("XDG_CONFIG_HOME", "/.config", value) ? CopyOut(value, path, pathSize)
                                                            : CopyOut("", path, pathSize);
}

bool GetTempFolder(char* path, size_t pathSize)
{
    std::string value;
    Temp(value);
    return CopyOut(value, path, pathSize);
}

bool GetRuntimeFolder(char* path, size_t pathSize)
{
    std::string value;
    if (!AbsoluteEnv("XDG_RUNTIME_DIR", value) && !PrivateTempFolder(value))
    {
        return CopyOut("", path, pathSize);
    }
    return CopyOut(value, path, pathSize);
}

bool GetExecutablePath(char* path, size_t pathSize)
{
    std::string value;
    return Executable(value) ? CopyOut(value, path, pathSize) : CopyOut("", path, pathSize);
}

bool GetExecutableFolder(char* path, size_t pathSize)
{
    std::string value;
    if (!Executable(value))
    {
        return CopyOut("", path, pathSize);
    }
    size_t slash = value.rfind('/');
    value = (slash == 0 || slash == std::string::npos) ? std::string("/") : value.substr(0, slash);
    return CopyOut(value, path, pathSize);
}

int GetFolderPath(int folder, char* path, size_t pathSize)
{
    const bool create = (folder & CSIDL_FLAG_CREATE) != 0;
    bool ok = false;
    switch (folder & ~CSIDL_FLAG_CREATE)
    {
    case CSIDL_PERSONAL:
        ok = GetDocumentsFolder(path, pathSize);  // always created
        break;
    case CSIDL_LOCAL_APPDATA:
        ok = GetLocalAppDataFolder(path, pathSize) && (!create || MakeFolders(path));
        break;
    default:
        CopyOut("", path, pathSize);
        break;
    }
    if (!ok && path != nullptr && pathSize > 0)
    {
        path[0] = 0;
    }
    return ok ? FOLDER_OK : FOLDER_FAILED;
}
}
