#ifndef N_FILESERVER2_H
#define N_FILESERVER2_H
//------------------------------------------------------------------------------
//  nFileServer2: the engine's single entry point to the file system.
//
//  Path assigns: named prefixes such as "home:" or "data:". Each assign is
//  an nEnv under /sys/share/assigns holding its path with exactly one
//  trailing "/", so the assigns outlive a replaced file server and scripts
//  can list them. ManglePath() expands them from the front, repeatedly, so
//  an assign may start with another one ("audio" = "proj:export/audio").
//  A prefix of one character is a drive letter and is kept; a prefix that
//  holds a path separator is no assign name and is kept too.
//
//  File names are case-sensitive. Data names must be written in the exact
//  case the files have on disk; nothing is looked up case-insensitively.
//
//  Derived servers (archives, RAM files) override NewFileObject() and
//  NewDirectoryObject() only: the existence tests, copies, checksums,
//  sizes, times and listings here go through those two.
//
//  Threads: the resource loader thread mangles paths and reads files while
//  the main thread does the same. Assign reads and changes run under the
//  kernel lock, so an assign may change while another thread mangles.
//------------------------------------------------------------------------------
#include "file/nfile.h"
#include "kernel/nref.h"
#include "kernel/nroot.h"
#include "kernel/nsingleton.h"
#include "util/narray.h"
#include "util/nstring.h"

class nDirectory;
class nFileNode;

class nFileServer2 : public nRoot
{
    N_DECLARE_SINGLETON(nFileServer2)
public:
    /// expansions ManglePath() allows before it takes the assigns for a cycle
    enum { MaxAssignExpansions = 32 };

    nFileServer2();

    /// creates every missing folder of the path
    virtual bool MakePath(const nString& path);
    /// copies the whole file; a source or target that cannot be opened is
    /// fatal. The target is replaced in one step once the copy is complete
    /// and synced (NoSync: without waiting for the disk), so a failed write
    /// (full disk) answers false with a message and leaves the old target
    /// whole.
    virtual bool CopyFile(const nString& from, const nString& to,
                          nFile::ReplacementSync sync = nFile::SyncToDisk);
    virtual bool DeleteFile(const nString& filename);
    /// removes an empty folder
    virtual bool DeleteDirectory(const nString& dirName);
    /// CRC-32 of the whole file (nCRC); false when it can't be opened or read
    virtual bool Checksum(const nString& filename, uint& crc);
    /// the owner's write permission stands for the read-only attribute
    virtual void SetFileReadOnly(const nString& filename, bool readOnly);
    virtual bool IsFileReadOnly(const nString& filename);
    /// full paths of the folder's files, sorted by name
    virtual nArray<nString> ListFiles(const nString& dirName);
    /// files whose full path matches the wildcard pattern
    virtual nArray<nString> ListMatchingFiles(const nString& dirName, const nString& pattern);
    /// full paths of the folder's sub-folders, sorted by name
    virtual nArray<nString> ListDirectories(const nString& dirName);
    virtual nArray<nString> ListMatchingDirectories(const nString& dirName, const nString& pattern);
    virtual bool FileExists(const nString& pathName) const;
    /// 0 when the file can't be opened
    virtual int GetFileSize(const nString& pathName) const;
    virtual bool DirectoryExists(const nString& pathName) const;
    /// 0 when the file can't be opened
    virtual nFileTime GetFileWriteTime(const nString& pathName) const;
    /// a new, closed directory object, deleted by the caller
    virtual nDirectory* NewDirectoryObject() const;
    /// a new, closed file object with a reference count of 0
    virtual nFile* NewFileObject() const;
    /// the script-visible file node of that name under /sys/share/files/
    virtual nFileNode* CreateFileNode(const nString& name);

    /// sets or replaces an assign; the stored path ends with one "/". False
    /// (with a message) for a name holding a separator or a colon, or "."
    /// or "..": no path could ever use it
    bool SetAssign(const nString& assignName, const nString& pathName);
    /// the assign's path; prints "Assign '%s' not defined!" and answers ""
    /// when there is none
    nString GetAssign(const nString& assignName) const;
    /// the operating-system path: assigns expanded, "\" turned into "/",
    /// one trailing "/" removed; "" after an undefined or cyclic assign
    nString ManglePath(const nString& pathName) const;
    /// "\" becomes "/", one trailing "/" goes
    static void CleanupPathName(nString& path);

    /// the "home" folder for an executable path: the executable's folder, or
    /// two levels above it when that folder is win32, win32d, linux or linuxd
    /// (in any case); ends with "/"
    static nString HomeFromExecutable(const nString& exePath);

protected:
    ~nFileServer2() override;

    void InitAssigns();
    void InitHomeAssign();
    void InitBinAssign();
    void InitUserAssign();
    void InitTempAssign();

    nRef<nRoot> assignDir;

private:
    /// the executable's full path with "/" separators; fatal when unknown
    static nString ExecutablePath();

};

#endif
