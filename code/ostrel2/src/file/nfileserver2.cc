//------------------------------------------------------------------------------
//  nFileServer2
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "file/ncrc.h"
#include "file/ndirectory.h"
#include "file/nfile.h"
#include "file/nfilenode.h"
#include "kernel/nenv.h"
#include "kernel/nkernelserver.h"
#include "kernel/nwin32wrapper.h"
#include "platform/system/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

N_IMPLEMENT_CLASS_CMDS(nFileServer2, "nroot")

N_IMPLEMENT_SINGLETON(nFileServer2)

namespace
{
// Every assign is one nenv object under this folder of the object tree, named after the assign.
const char* const AssignPath = "/sys/share/assigns";

/// holds the kernel lock for one scope: assigns are tree objects, read by
/// the loader thread while the main thread may change them
class KernelLock
{
public:
    // Locks on construction and unlocks on destruction, so every return path releases the kernel
    // lock.
    KernelLock() : ks(nKernelServer::Instance()) { this->ks->Lock(); }
    ~KernelLock() { this->ks->Unlock(); }

private:
    nKernelServer* ks;
};

/// the parent folder of a path, without trailing separators
nString ParentPath(const nString& path)
{
    // MakePath() stops climbing when this returns the path unchanged, as at the root.
    return path.DirectoryPart().TrimRight("/\\");
}
}

//------------------------------------------------------------------------------
nFileServer2::nFileServer2()
{
    // The assigns are built only when no earlier server left them in the tree; existing ones are
    // reused as they are.
    N_SINGLETON_CONSTRUCT(nFileServer2);
    // a file server that existed before left its assigns in the tree
    nRoot* dir = nKernelServer::Instance()->Lookup(AssignPath);
    if (dir)
    {
        this->assignDir = dir;
    }
    else
    {
        this->InitAssigns();
    }
}

nFileServer2::~nFileServer2()
{
    N_SINGLETON_DESTRUCT(nFileServer2);
    // Only the reference is dropped; the assign objects stay in the tree for a later file server.
    this->assignDir.invalidate();
}


//------------------------------------------------------------------------------
//  Assigns
//------------------------------------------------------------------------------
void nFileServer2::InitAssigns()
{
    // Builds the folder and then the four standard assigns, home, bin, user and temp, in that
    // order.
    n_assert(!this->assignDir.isvalid());
    this->assignDir = nKernelServer::Instance()->New("nroot", AssignPath);
    this->InitHomeAssign();
    this->InitBinAssign();
    this->InitUserAssign();
    this->InitTempAssign();
}

nString nFileServer2::ExecutablePath()
{
    char buf[platform::FOLDER_PATH_SIZE];
    if (!platform::GetExecutablePath(buf, sizeof(buf)))
    {
        // Without its own path the program cannot place any of its assigns, so this is fatal.
        n_fatal_error("nFileServer2::InitHomeAssign(): GetModuleFileName() failed!\n");
    }
    nString path(buf);
    path.ReplaceChar('\\', '/');
    return path;
}

nString nFileServer2::HomeFromExecutable(const nString& exePath)
{
    nString path = exePath;
    path.ReplaceChar('\\', '/');
    // Home starts as the executable's folder and moves two levels up only when that folder is a
    // known platform folder.
    nString home = path.UpToLastSeparator();
    const nString folder = path.LastDirectoryName();
    // the platform folders of the build: programs live two levels below the
    // project (bin/win32, bin/linux, ...)
    static const char* const platformFolders[] = {"win32", "win32d", "linux", "linuxd"};
    for (const char* name : platformFolders)
    {
        // The comparison ignores case, so "Linux" matches too. For ".../proj/bin/linux/prog", home
        // becomes ".../proj/".
        if (0 == strcasecmp(folder.Get(), name))
        {
            home = home.TrimRight("/").UpToLastSeparator();
            home = home.TrimRight("/").UpToLastSeparator();
            break;
        }
    }
    return home;
}

void nFileServer2::InitHomeAssign()
{
    this->SetAssign("home", HomeFromExecutable(ExecutablePath()));
}

void nFileServer2::InitBinAssign()
{
    // bin is always the executable's own folder, with no platform adjustment.
    this->SetAssign("bin", ExecutablePath().UpToLastSeparator());
}

void nFileServer2::InitUserAssign()
{
    // the user's documents folder, created when missing; the working folder
    // would put profiles wherever the program happened to be started
    char buf[platform::FOLDER_PATH_SIZE];
    nWin32Wrapper* win32 = nWin32Wrapper::Instance();
    const int flags = platform::CSIDL_PERSONAL | platform::CSIDL_FLAG_CREATE;
    // The first attempt also creates the documents folder; the second only asks where it would be.
    if (platform::FOLDER_OK == win32->SHGetFolderPath(flags, buf, sizeof(buf)))
    {
        nString path(buf);
        path.ReplaceChar('\\', '/');
        this->SetAssign("user", path);
    }
    else if (platform::FOLDER_OK == win32->SHGetFolderPath(platform::CSIDL_PERSONAL, buf, sizeof(buf)))
    {
        // the folder it would be (a read-only home): writes there fail as
        // they should, never landing in the working folder
        nString path(buf);
        path.ReplaceChar('\\', '/');
        nKernelServer::Instance()->Print("nFileServer2: the documents folder '%s' cannot be made, nothing can be "
                                         "saved in \"user\"!\n",
                                         path.Get());
        this->SetAssign("user", path);
    }
    else
    {
        // an undefined assign makes every path below it empty
        nKernelServer::Instance()->Print("nFileServer2: no documents folder, \"user\" is not defined!\n");
    }
}

void nFileServer2::InitTempAssign()
{
    char buf[platform::FOLDER_PATH_SIZE];
    int numChars = platform::GetTempFolder(buf, sizeof(buf)) ? int(strlen(buf)) : 0;
    // The temporary folder is required: a failed lookup leaves 0 characters and asserts.
    n_assert(numChars > 0);
    nString path(buf);
    path.ReplaceChar('\\', '/');
    this->SetAssign("temp", path);
}

bool nFileServer2::SetAssign(const nString& assignName, const nString& pathName)
{
    // the name becomes an object name under the assign folder: a separator,
    // "." or ".." would place it elsewhere in the tree, and ManglePath()
    // never looks up a name holding a separator or a colon
    if (assignName.IsEmpty() || assignName.ContainsCharFromSet("/\\:") || (assignName == ".") ||
        (assignName == ".."))
    {
        nKernelServer::Instance()->Print("nFileServer2::SetAssign(): '%s' is no assign name!\n", assignName.Get());
        return false;
    }
    nString path = pathName;
    path.StripTrailingSlash();
    path.Append("/");

    nKernelServer* ks = nKernelServer::Instance();
    // The lock covers the change of working object, the creation and the restore together, so
    // another thread never creates objects under the assign folder.
    KernelLock lock;
    ks->PushCwd(this->assignDir.get());
    nRoot* node = ks->New("nenv", assignName.Get());
    // Whatever New() returns for the name must be an nenv holding the path; anything else asserts.
    n_assert(node && node->IsA("nenv"));
    static_cast<nEnv*>(node)->SetS(path.Get());
    ks->PopCwd();
    return true;
}

nString nFileServer2::GetAssign(const nString& assignName) const
{
    nString result;
    bool found = false;
    {
        // The lookup and the copy of the string happen under the lock; the missing-assign message
        // is printed after it is released.
        KernelLock lock;
        nRoot* node = this->assignDir.isvalid() ? this->assignDir->Find(assignName.Get()) : nullptr;
        // "." and ".." name the folder and its parent, never an assign
        if (node && (node != this->assignDir.get()) && (node != this->assignDir->GetParent()) && node->IsA("nenv"))
        {
            nEnv* env = static_cast<nEnv*>(node);
            n_assert(nArg::String == env->GetType());
            result = env->GetS();
            found = true;
        }
    }
    if (!found)
    {
        nKernelServer::Instance()->Print("Assign '%s' not defined!\n", assignName.Get());
    }
    // An undefined assign gives an empty string, which ManglePath() turns into an empty path.
    return result;
}

void nFileServer2::CleanupPathName(nString& path)
{
    path.ReplaceChar('\\', '/');
    path.StripTrailingSlash();
}

nString nFileServer2::ManglePath(const nString& pathName) const
{
    nString path = pathName;
    int numExpansions = 0;
    // Expands one leading assign per pass, since an assign's value may itself start with another.
    // "home:data/x" with home "/games/proj/" becomes "/games/proj/data/x".
    for (;;)
    {
        // no colon, or one at 0 or 1: a plain path or a drive letter
        const int colon = path.IndexOf(':', 0);
        // A colon at index 0 or 1, or no colon, ends the expansion: "c:/x" is left alone as a
        // drive path.
        if (colon <= 1)
        {
            break;
        }
        nString prefix = path.ExtractRange(0, colon);
        if (prefix.ContainsCharFromSet("/\\"))
        {
            // a colon further into a plain path ("/data/a:b"): assign names
            // hold no separators
            break;
        }
        // Assigns that refer to each other would loop forever; past MaxAssignExpansions the result
        // is the empty path.
        if (++numExpansions > MaxAssignExpansions)
        {
            nKernelServer::Instance()->Print("nFileServer2::ManglePath(): more than %d assign expansions in '%s', "
                                             "the assigns refer to each other!\n",
                                             int(MaxAssignExpansions), pathName.Get());
            path.Clear();
            break;
        }
        nString assign = this->GetAssign(prefix);
        if (assign.IsEmpty())
        {
            path.Clear();
            break;
        }
        // The stored value ends in a slash, so appending everything after the colon joins the two
        // parts.
        assign.Append(path.Get() + colon + 1);
        path = assign;
    }
    // Backslashes become slashes and the trailing slash is stripped.
    CleanupPathName(path);
    return path;
}

//------------------------------------------------------------------------------
//  Whole-file services
//------------------------------------------------------------------------------
bool nFileServer2::MakePath(const nString& dirName)
{
    nDirectory* dir = this->NewDirectoryObject();
    n_assert(dir);
    nString path = this->ManglePath(dirName);

    // walk up to the first folder that exists, remembering the missing ones
    nArray<nString> missing(8, 8);
    // Walks up from the target until a folder opens. For "/a/b/c" with only "/a" present, missing
    // holds "/a/b/c" and "/a/b".
    while (path.IsValid() && !dir->Open(path))
    {
        missing.Append(path);
        nString parent = ParentPath(path);
        // At the top no parent remains, so the loop stops there and that path is also created
        // below.
        if (parent == path)
        {
            break;
        }
        path = parent;
    }
    if (dir->IsOpen())
    {
        dir->Close();
    }
    delete dir;
    // An empty path here means the mangling failed.
    if (path.IsEmpty())
    {
        return false;
    }

    // Creation runs from the outermost missing folder inward, so each parent exists before its
    // child.
    for (int i = missing.Size() - 1; i >= 0; i--)
    {
        if (mkdir(missing[i].Get(), 0755) != 0)
        {
            // another thread or process may have made it meanwhile
            struct stat st;
            // Losing the race to another creator counts as success only when what now exists is a
            // folder.
            if (!((errno == EEXIST) && (stat(missing[i].Get(), &st) == 0) && S_ISDIR(st.st_mode)))
            {
                return false;
            }
        }
    }
    return true;
}

bool nFileServer2::CopyFile(const nString& from, const nString& to, nFile::ReplacementSync sync)
{
    if (this->FileExists(to))
    {
        // A read-only target is made writable before it is replaced.
        this->SetFileReadOnly(to, false);
    }
    nFile* src = this->NewFileObject();
    n_assert(src);
    if (!src->Open(from, "rb"))
    {
        // An unopenable source is fatal here, not a false return.
        n_fatal_error("nFileServer2::CopyFile(%s, %s): could not open source file!", from.Get(), to.Get());
    }
    // the whole source is read before the target is written: when both name
    // the same file, the copy must not read what it writes
    const int bufSize = src->GetSize();
    void* buffer = nullptr;
    int bytesRead = 0;
    if (bufSize > 0)
    {
        buffer = malloc(size_t(bufSize));
        n_assert2(buffer, "out of memory");
        bytesRead = src->Read(buffer, bufSize);
    }
    src->Close();
    src->Release();
    // A short read fails before the target is touched, so the target keeps its old content.
    if (bytesRead != bufSize)
    {
        n_log_print("nFileServer2::CopyFile(%s, %s): could not read source file!\n", from.Get(), to.Get());
        free(buffer);
        return false;
    }

    // the copy replaces the target in one step once it is complete and on
    // disk: a full disk or a crash leaves the old target whole
    nFile* dst = this->NewFileObject();
    n_assert(dst);
    if (!dst->OpenReplacement(to))
    {
        n_fatal_error("nFileServer2::CopyFile(%s, %s): could not open target file!", from.Get(), to.Get());
    }
    if (bufSize > 0)
    {
        // The write result is not checked here; a replacement keeps its first write failure and
        // reports it at the commit.
        dst->Write(buffer, bufSize);
    }
    free(buffer);
    const bool copied = dst->CommitReplacement(sync);
    if (!copied)
    {
        n_log_print("nFileServer2::CopyFile(%s, %s): could not write target file (%s)!\n", from.Get(), to.Get(),
                    dst->GetReplacementError().Get());
    }
    // The commit already closed the file, so only the object is released.
    dst->Release();
    return copied;
}

bool nFileServer2::DeleteFile(const nString& filename)
{
    nString path = this->ManglePath(filename);
    // unlink() removes files only, and rmdir() below removes only empty folders.
    return path.IsValid() && (0 == unlink(path.Get()));
}

bool nFileServer2::DeleteDirectory(const nString& dirName)
{
    nString path = this->ManglePath(dirName);
    return path.IsValid() && (0 == rmdir(path.Get()));
}

bool nFileServer2::Checksum(const nString& filename, uint& crc)
{
    // crc stays 0 on every failure; an empty file succeeds with crc 0 too.
    crc = 0;
    nFile* file = this->NewFileObject();
    n_assert(file);
    if (!file->Open(filename, "rb"))
    {
        file->Release();
        return false;
    }
    const int numBytes = file->GetSize();
    if (numBytes > 0)
    {
        uchar* buffer = static_cast<uchar*>(malloc(size_t(numBytes)));
        n_assert2(buffer, "out of memory");
        const int numRead = file->Read(buffer, numBytes);
        if (numRead == numBytes)
        {
            // The whole file is loaded into memory and checksummed in one call.
            crc = nCRC::Checksum(buffer, uint(numBytes));
        }
        free(buffer);
        if (numRead != numBytes)
        {
            // an I/O error: no checksum rather than one of half the file
            file->Close();
            file->Release();
            return false;
        }
    }
    file->Close();
    file->Release();
    return true;
}

void nFileServer2::SetFileReadOnly(const nString& filename, bool readOnly)
{
    nString path = this->ManglePath(filename);
    struct stat st;
    if (path.IsEmpty() || (stat(path.Get(), &st) != 0))
    {
        return;
    }
    // Keeps all permission bits. Read-only clears every write bit, while writable adds the owner's
    // only: 0664 becomes 0444, and then 0644.
    mode_t mode = st.st_mode & 07777;
    if (readOnly)
    {
        mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    else
    {
        mode |= S_IWUSR;
    }
    // A failing chmod() goes unreported.
    chmod(path.Get(), mode);
}

bool nFileServer2::IsFileReadOnly(const nString& filename)
{
    nString path = this->ManglePath(filename);
    struct stat st;
    if (path.IsEmpty() || (stat(path.Get(), &st) != 0))
    {
        return false;
    }
    // Only the owner's write bit is checked; a missing file counts as writable.
    return 0 == (st.st_mode & S_IWUSR);
}

namespace
{
/// full paths of the entries of one type, optionally matching a pattern
nArray<nString> ListEntries(const nFileServer2* server, const nString& dirName, nDirectory::EntryType type,
                            const char* pattern)
{
    // The entries come back as full paths, in nDirectory's name order. The pattern is matched
    // against the whole path, not the bare name.
    nArray<nString> result(0, 16);
    nDirectory* dir = server->NewDirectoryObject();
    n_assert(dir);
    if (dir->Open(dirName))
    {
        // An empty folder is skipped because the entry accessors assert that an entry is present.
        if (!dir->IsEmpty())
        {
            do
            {
                if (dir->GetEntryType() == type)
                {
                    nString entry = dir->GetEntryName();
                    if (!pattern || n_wildcard_match(entry.Get(), pattern))
                    {
                        result.Append(entry);
                    }
                }
            } while (dir->SetToNextEntry());
        }
        dir->Close();
    }
    delete dir;
    return result;
}
}

nArray<nString> nFileServer2::ListFiles(const nString& dirName)
{
    return ListEntries(this, dirName, nDirectory::FILE, nullptr);
}

nArray<nString> nFileServer2::ListMatchingFiles(const nString& dirName, const nString& pattern)
{
    return ListEntries(this, dirName, nDirectory::FILE, pattern.Get());
}

nArray<nString> nFileServer2::ListDirectories(const nString& dirName)
{
    return ListEntries(this, dirName, nDirectory::DIRECTORY, nullptr);
}

nArray<nString> nFileServer2::ListMatchingDirectories(const nString& dirName, const nString& pattern)
{
    return ListEntries(this, dirName, nDirectory::DIRECTORY, pattern.Get());
}

bool nFileServer2::FileExists(const nString& pathName) const
{
    n_assert(pathName.IsValid());
    nFile* file = this->NewFileObject();
    // nFile::Exists() accepts regular files only, so a folder gives false here.
    const bool exists = file->Exists(pathName);
    file->Release();
    return exists;
}

int nFileServer2::GetFileSize(const nString& pathName) const
{
    n_assert(pathName.IsValid());
    int size = 0;
    nFile* file = this->NewFileObject();
    // A missing or unopenable file reports size 0, the same as an empty one.
    if (file->Open(pathName, "r"))
    {
        size = file->GetSize();
        file->Close();
    }
    file->Release();
    return size;
}

bool nFileServer2::DirectoryExists(const nString& pathName) const
{
    n_assert(pathName.IsValid());
    nDirectory* dir = this->NewDirectoryObject();
    // A folder exists when it opens; unreadable folders still open and count as existing.
    const bool exists = dir->Open(pathName);
    if (exists)
    {
        dir->Close();
    }
    delete dir;
    return exists;
}

nFileTime nFileServer2::GetFileWriteTime(const nString& pathName) const
{
    nFileTime time = 0;
    nFile* file = this->NewFileObject();
    // Write time 0 means the file could not be opened.
    if (pathName.IsValid() && file->Open(pathName, "r"))
    {
        time = file->GetLastWriteTime();
        file->Close();
    }
    file->Release();
    return time;
}

// The caller owns the result and deletes it; file objects from NewFileObject() are released with
// Release() instead.
nDirectory* nFileServer2::NewDirectoryObject() const
{
    nDirectory* result = new nDirectory;
    n_assert(result != 0);
    return result;
}

nFile* nFileServer2::NewFileObject() const
{
    nFile* result = new nFile;
    n_assert(result != 0);
    return result;
}

nFileNode* nFileServer2::CreateFileNode(const nString& name)
{
    nString path("/sys/share/files/");
    path.Append(name);
    nKernelServer* ks = nKernelServer::Instance();
    // Lookup and creation run under one lock, so no other thread can create the same node in
    // between; an existing name is fatal.
    KernelLock lock;
    if (ks->Lookup(path.Get()))
    {
        n_fatal_error("nFileServer2: file node '%s' exists!", name.Get());
    }
    return static_cast<nFileNode*>(ks->New("nfilenode", path.Get()));
}
