#ifndef PLATFORM_SYSTEM_FOLDERS_H
#define PLATFORM_SYSTEM_FOLDERS_H
//------------------------------------------------------------------------------
//  The user's known folders, the temp folder and the executable's path.
//
//  The folders follow the XDG base directory rules: a variable counts only
//  when it is set to an absolute path; otherwise the documented default
//  below the home folder is used. Every answer is an absolute path without
//  a trailing slash, written into the caller's buffer; a buffer too small
//  for the answer makes the call fail with the buffer emptied, never cut.
//------------------------------------------------------------------------------
#include <cstddef>
#include <string>

namespace platform
{
/// Folder ids of GetFolderPath(); CSIDL_FLAG_CREATE may be or-ed in.
enum FolderId
{
    CSIDL_PERSONAL = 0x0005,      ///< the user's documents folder
    CSIDL_LOCAL_APPDATA = 0x001c, ///< local application data
    CSIDL_FLAG_CREATE = 0x8000,   ///< create the folder when it is missing
};

/// Results of GetFolderPath().
enum FolderResult
{
    FOLDER_OK = 0,
    FOLDER_FAILED = 1,  ///< unknown id, no home, buffer too small or not creatable
};

/// A buffer of this size holds any path the folder calls answer.
const size_t FOLDER_PATH_SIZE = 4096;

/// The folder lookup: fills path with the folder of the id, created when
/// CSIDL_FLAG_CREATE is or-ed in; FOLDER_OK or FOLDER_FAILED.
int GetFolderPath(int folder, char* path, size_t pathSize);

/// $HOME, else the password database's home folder.
bool GetHomeFolder(char* path, size_t pathSize);
/// $XDG_DATA_HOME, else ~/.local/share (not created).
bool GetLocalAppDataFolder(char* path, size_t pathSize);
/// $XDG_DOCUMENTS_DIR, else the entry of user-dirs.dirs, else ~/Documents;
/// created when missing (false when that fails).
bool GetDocumentsFolder(char* path, size_t pathSize);
/// $XDG_CONFIG_HOME, else ~/.config (not created).
bool GetConfigFolder(char* path, size_t pathSize);
/// $TMPDIR, else /tmp.
bool GetTempFolder(char* path, size_t pathSize);
/// The first of these that is a folder of the user's own, closed to others
/// and writable, in a folder no one else may change (privatefolder.h), so
/// that what one user keeps there never meets another's:
/// $XDG_RUNTIME_DIR, else the user's folder in the temp folder
/// ("ostrel-<uid>", made 0700), else one in the local application data
/// folder ("ostrel-<uid>", made 0700 with its parents). A folder passed
/// over adds "'<folder>' <why>" to refused (emptied first, "; " between);
/// false when none is usable.
bool GetRuntimeFolder(char* path, size_t pathSize, std::string* refused = nullptr);
/// The folder where every program of the user meets, whatever its
/// environment (the single-instance lock): "~/.local/share/ostrel-<uid>"
/// (made 0700 with its parents), else "~/.ostrel-<uid>" (made 0700), the
/// first that is private as GetRuntimeFolder() requires. Only the home
/// folder decides it: XDG_DATA_HOME, XDG_RUNTIME_DIR and TMPDIR differ
/// between a desktop session and a shell or a job of the same user. Its
/// descriptor (O_PATH, close-on-exec; the caller closes it) and its path,
/// or -1; refused as GetRuntimeFolder() fills it.
int OpenLockFolder(std::string* path, std::string* refused = nullptr);
/// Full path of the running program (/proc/self/exe).
bool GetExecutablePath(char* path, size_t pathSize);
/// Folder of the running program.
bool GetExecutableFolder(char* path, size_t pathSize);

/// Creates every missing folder of an absolute or relative path; true when
/// the path is a folder afterwards.
bool MakeFolders(const char* path);
}
#endif
