#ifndef N_FILE_H
#define N_FILE_H
//------------------------------------------------------------------------------
//  nFile: a reference-counted handle on one operating-system file.
//
//  Never created directly: nFileServer2::NewFileObject() hands them out, so a
//  derived file server (archives, RAM files) can substitute its own subclass.
//  Every path goes through nFileServer2::ManglePath() first.
//
//  There is no text mode: "r", "rb" and "rt" read the same bytes. Write access
//  ('w' anywhere in the mode) creates or empties the file; read-only access
//  needs an existing file. There is no append mode.
//
//  Saves that replace a file open it with OpenReplacement() instead: the
//  bytes go to a temporary file beside it, and CommitReplacement() syncs
//  them (unless asked not to) and renames them over the file in one step
//  (platform AtomicFile).
//  Closing without the commit drops them, so a failed or interrupted save
//  never leaves a half-written file.
//
//  A file object belongs to the thread that obtained it; it has no lock.
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"
#include "util/nstring.h"

#include <cstdint>

namespace platform
{
class AtomicFile;
}

/// last write time: 100-nanosecond ticks since 1601-01-01 UTC; 0 means
/// unknown
typedef uint64_t nFileTime;

class nFile : public nRefCounted
{
public:
    /// origins of Seek(), in this order (not the operating system's)
    enum nSeekType
    {
        CURRENT = 0,
        START = 1,
        END = 2,
    };

    nFile();

    /// a regular file exists at the path (a folder is not a file)
    virtual bool Exists(const nString& fileName) const;
    /// 'r'/'R' asks for reading, 'w'/'W' for writing (created or emptied);
    /// other letters are ignored
    virtual bool Open(const nString& fileName, const nString& accessMode);
    virtual void Close();
    /// the number of bytes actually written
    virtual int Write(const void* buffer, int numBytes);
    /// the number of bytes actually read; short at the end of the file
    virtual int Read(void* buffer, int numBytes);
    virtual int Tell() const;
    /// false only when the operating system refuses the move
    virtual bool Seek(int byteOffset, nSeekType origin);
    /// the position is at or beyond the size
    virtual bool Eof() const;
    virtual int GetSize() const;
    virtual nFileTime GetLastWriteTime() const;
    /// copies the rest of the other file (from its current position) to this
    /// one; answers the byte count written, short when reading or writing
    /// failed
    virtual int AppendFile(nFile* other);
    /// opens a new, empty temporary file beside the named one for writing;
    /// the named file changes only in CommitReplacement(). False when the
    /// temporary file cannot be created (GetReplacementError() says why).
    virtual bool OpenReplacement(const nString& fileName);
    /// what CommitReplacement() waits for: the disk, or only the rename
    /// (for copies the program can make again; platform AtomicFile::Sync)
    enum ReplacementSync
    {
        SyncToDisk,
        NoSync,
    };
    /// syncs the written bytes (unless NoSync) and renames them over the
    /// named file; false (the file untouched, the temporary file gone) when
    /// that or any write failed. Closed afterwards either way.
    virtual bool CommitReplacement(ReplacementSync sync = SyncToDisk);
    /// why the last replacement failed or was closed without a commit
    /// ("write: File too large"); empty when nothing failed
    const nString& GetReplacementError() const { return this->replacementError; }

    /// writes the text without a line end; true when all of it went out
    bool PutS(const nString& buffer);
    /// reads one line without its line feed (see nfile.cc); false at the end
    bool GetS(char* buf, int bufSize);
    bool IsOpen() const { return this->isOpen; }

    /// the file time of a POSIX time stamp
    static nFileTime FileTimeFromUnix(int64_t seconds, long nanoseconds);

protected:
    /// Release() deletes; a file still open is closed first
    ~nFile() override;

    bool isOpen;
    /// the operating-system descriptor, -1 while closed
    int handle;
    /// the pending replacement while open through OpenReplacement()
    platform::AtomicFile* replacement;
    nString replacementError;
};

#endif
