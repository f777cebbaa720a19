//------------------------------------------------------------------------------
//  Known folders after the XDG base directory rules.
//------------------------------------------------------------------------------
#include "platform/system/folders.h"

#include "platform/system/privatefolder.h"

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
    // A null or zero-size buffer cannot hold even the empty string, so the call fails without
    // writing anything.
    if (path == nullptr || pathSize == 0)
    {
        return false;
    }
    // An empty answer counts as failure. The size test keeps room for the terminating zero: a
    // 10-character path needs pathSize 11 or more. On failure the buffer is emptied rather than
    // cut.
    if (value.empty() || value.size() >= pathSize)
    {
        path[0] = 0;
        return false;
    }
    // The size + 1 copies the terminating zero along with the characters.
    memcpy(path, value.c_str(), value.size() + 1);
    return true;
}

/// Trailing slashes removed, but "/" stays "/".
std::string StripSlashes(std::string path)
{
    // The size > 1 test keeps "/" as it is, while "/home/u//" becomes "/home/u".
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
    // Unset, empty and relative values are all rejected; an empty value fails because its first
    // character is the terminator.
    if (value == nullptr || value[0] != '/')
    {
        return false;
    }
    out = StripSlashes(value);
    return true;
}

bool Home(std::string& out)
{
    // An absolute HOME wins; otherwise the password entry of the real uid is used, and only when
    // its home field is absolute.
    if (AbsoluteEnv("HOME", out))
    {
        return true;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    // An entry that does not fit these 4096 bytes makes getpwuid_r fail, and then no home is
    // found.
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
    // A home of "/" becomes "", so the answer is "/.config" and not "//.config".
    out = (home == "/" ? std::string() : home) + fallback;
    return true;
}

/// The value of one line of user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Docs".
/// Only "$HOME/..." and absolute paths are valid there.
bool ParseUserDirsValue(const std::string& raw, const std::string& home, std::string& out)
{
    std::string value;
    // In the quoted form a backslash takes the next character literally, and the value ends at the
    // first unescaped quote. For example, "$HOME/My \"Docs\"" gives $HOME/My "Docs".
    if (!raw.empty() && raw[0] == '"')
    {
        size_t i = 1;
        for (; i < raw.size() && raw[i] != '"'; ++i)
        {
            // A backslash that is the last character has nothing to escape and is kept as it
            // stands.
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
        // An unquoted value ends at the first space, tab or carriage return; the caller has
        // already removed the newline.
        value = raw.substr(0, raw.find_first_of(" \t\r"));
    }
    // Only "$HOME" alone or followed by '/' is expanded. "$HOMEX" stays unexpanded and then fails
    // the absolute-path check.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
    {
        // With home "/home/u", "$HOME/Docs" gives "/home/u/Docs" and "$HOME" alone gives
        // "/home/u".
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
    // user-dirs.dirs is looked up in the config folder, so XDG_CONFIG_HOME moves it too.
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
    // The search stops at the first key line whose value parses. A key line with an invalid value
    // does not stop it, so later lines are still tried.
    while (!found && fgets(line, sizeof(line), file) != nullptr)
    {
        // Blanks may come before the key. Comment lines start with '#' and so never match.
        const char* start = line + strspn(line, " \t");
        if (strncmp(start, key, sizeof(key) - 1) == 0)
        {
            std::string raw(start + sizeof(key) - 1);
            // Line ends are removed so the quoted form's closing quote is the last character.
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
    // Lookup order: the XDG_DOCUMENTS_DIR variable, then user-dirs.dirs, then home + "/Documents".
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
    // This last fallback is answered whether or not the folder exists; GetDocumentsFolder is what
    // creates it.
    out = (home == "/" ? std::string() : home) + "/Documents";
    return true;
}

bool Temp(std::string& out)
{
    // Never fails: an unset or relative TMPDIR gives "/tmp".
    if (!AbsoluteEnv("TMPDIR", out))
    {
        out = "/tmp";
    }
    return true;
}

/// Adds "'folder' why" to the refusals.
void Refuse(std::string* refused, const std::string& folder, const std::string& why)
{
    // A null refused drops the note; entries after the first are joined with "; ".
    if (refused != nullptr)
    {
        *refused += (refused->empty() ? "" : "; ") + ("'" + folder + "' " + why);
    }
}

/// Opens folder as a private folder; its path and descriptor, or why not
/// among the refusals.
int TryPrivateFolder(const std::string& folder, PrivateFolderWay way, std::string* out, std::string* refused)
{
    std::string why;
    // A negative descriptor means the folder was refused, and why then holds the reason.
    const int fd = OpenPrivateFolder(folder, way, &why);
    if (fd < 0)
    {
        Refuse(refused, folder, why);
        return -1;
    }
    *out = folder;
    return fd;
}

/// The runtime folder in the order of GetRuntimeFolder().
bool RuntimeFolder(std::string& out, std::string* refused)
{
    // The effective uid names the per-user folder, matching the uid the peer check in the channel
    // compares.
    const std::string uid = std::to_string(geteuid());
    std::string folder;
    // the variable may outlive a change of user (su): another user's
    // folder, or one others may write, is passed over
    int fd = AbsoluteEnv("XDG_RUNTIME_DIR", folder) ? TryPrivateFolder(folder, FindPrivateFolder, &out, refused) : -1;
    if (fd < 0)
    {
        // the temp folder is shared by every user: what stands there under
        // our name may have been put there by another
        Temp(folder);
        // With TMPDIR unset and euid 1000 this is "/tmp/ostrel-1000", made without its parents.
        folder = (folder == "/" ? std::string() : folder) + "/ostrel-" + uid;
        fd = TryPrivateFolder(folder, MakePrivateFolder, &out, refused);
    }
    if (fd < 0)
    {
        // below the home folder only the user makes folders
        if (!XdgFolder("XDG_DATA_HOME", "/.local/share", folder))
        {
            Refuse(refused, "~", "is unknown (no home folder)");
            return false;
        }
        folder = (folder == "/" ? std::string() : folder) + "/ostrel-" + uid;
        // Parents are made too, since ~/.local/share may not exist yet.
        fd = TryPrivateFolder(folder, MakePrivateFolderAndParents, &out, refused);
    }
    if (fd < 0)
    {
        return false;
    }
    // Only the path is answered, so the descriptor opened for the check is closed here.
    close(fd);
    return true;
}

bool Executable(std::string& out)
{
    std::string buffer(256, '\0');
    for (;;)
    {
        // readlink writes no terminator and returns the bytes written. A result equal to the
        // buffer size may be cut, so the buffer doubles and the call repeats. For example, a
        // 300-character path gives n = 256 in a 256-byte buffer, then n = 300 < 512.
        ssize_t n = readlink("/proc/self/exe", &buffer[0], buffer.size());
        if (n < 0)
        {
            return false;
        }
        if (size_t(n) < buffer.size())
        {
            buffer.resize(size_t(n));
            out = buffer;
            // An empty link counts as failure.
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
    // stat follows links, so a link to a folder counts as a folder.
    return IsFolder(full);
}

bool GetHomeFolder(char* path, size_t pathSize)
{
    std::string value;
    // On failure CopyOut("") empties the buffer and returns false.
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
    // The documents folder is created when missing, and a failure to create it fails the call.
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
    // Temp cannot fail, so only a buffer too small can fail this call.
    Temp(value);
    return CopyOut(value, path, pathSize);
}

bool GetRuntimeFolder(char* path, size_t pathSize, std::string* refused)
{
    std::string value;
    // Cleared first, so refused lists only this call's refusals.
    if (refused != nullptr)
    {
        refused->clear();
    }
    if (!RuntimeFolder(value, refused))
    {
        return CopyOut("", path, pathSize);
    }
    return CopyOut(value, path, pathSize);
}

int OpenLockFolder(std::string* path, std::string* refused)
{
    if (refused != nullptr)
    {
        refused->clear();
    }
    std::string home;
    if (!Home(home))
    {
        Refuse(refused, "~", "is unknown (no home folder)");
        return -1;
    }
    // only the home folder decides: the XDG variables and TMPDIR of one
    // user differ between a desktop session and a shell or a job
    home = (home == "/") ? std::string() : home;
    const std::string uid = std::to_string(geteuid());
    std::string folder;
    // ~/.local/share/ostrel-<uid> is tried first with its parents, then ~/.ostrel-<uid>. folder is
    // set only by the attempt that succeeds.
    int fd = TryPrivateFolder(home + "/.local/share/ostrel-" + uid, MakePrivateFolderAndParents, &folder, refused);
    if (fd < 0)
    {
        fd = TryPrivateFolder(home + "/.ostrel-" + uid, MakePrivateFolder, &folder, refused);
    }
    // The caller's path is written only on success.
    if (fd >= 0 && path != nullptr)
    {
        *path = folder;
    }
    return fd;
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
    // "/prog" has its slash at index 0 and gives "/". A value with no slash also gives "/".
    value = (slash == 0 || slash == std::string::npos) ? std::string("/") : value.substr(0, slash);
    return CopyOut(value, path, pathSize);
}

int GetFolderPath(int folder, char* path, size_t pathSize)
{
    // The create bit is split from the id: 0x8005 means CSIDL_PERSONAL with creation.
    const bool create = (folder & CSIDL_FLAG_CREATE) != 0;
    bool ok = false;
    switch (folder & ~CSIDL_FLAG_CREATE)
    {
    case CSIDL_PERSONAL:
    {
        std::string value;
        // Without the create bit the documents path is only looked up, not made.
        ok = create ? GetDocumentsFolder(path, pathSize) : (Documents(value) && CopyOut(value, path, pathSize));
        break;
    }
    case CSIDL_LOCAL_APPDATA:
        // MakeFolders works on the buffer just filled, so it runs only after CopyOut succeeded.
        ok = GetLocalAppDataFolder(path, pathSize) && (!create || MakeFolders(path));
        break;
    default:
        CopyOut("", path, pathSize);
        break;
    }
    // Empties the buffer on every failure, including when MakeFolders failed after CopyOut had
    // written the path.
    if (!ok && path != nullptr && pathSize > 0)
    {
        path[0] = 0;
    }
    return ok ? FOLDER_OK : FOLDER_FAILED;
}
}
