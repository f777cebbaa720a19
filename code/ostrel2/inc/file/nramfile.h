#ifndef N_RAMFILE_H
#define N_RAMFILE_H
//------------------------------------------------------------------------------
//  nRamFile: a file whose contents live in a named shared memory block
//  (nSharedMemory) instead of on disk.
//
//  The block of a file name is the object "/usr/share/memory/<name>", where
//  <name> is the file name's last component only: "a/x.bin" and "b/x.bin"
//  share one block. Writing fills the block and Close() publishes it, so a
//  later reader, in this process or another, gets exactly the bytes
//  written. Opening for reading a name that no one publishes opens the disk
//  file of that name instead.
//
//  One file at a time uses a block: opening a name whose block another
//  file holds open fails.
//------------------------------------------------------------------------------
#include "file/nfile.h"
#include "kernel/nref.h"

class nSharedMemory;

class nRamFile : public nFile
{
public:
    nRamFile();

    /// the block object exists, or a disk file of that name
    bool Exists(const nString& fileName) const override;
    /// 'r'/'R' reads the published block, 'w'/'W' starts a new one; falls
    /// back to the disk file when the block can't be opened
    bool Open(const nString& fileName, const nString& accessMode) override;
    /// a written block is published; the block object stays in the tree
    void Close() override;
    /// a block grows by doubling; 0 when the block is only read
    int Write(const void* buffer, int numBytes) override;
    int Read(void* buffer, int numBytes) override;
    int Tell() const override;
    /// block: END counts a positive offset back from the end; the position
    /// is clamped to 0 ... size; always true
    bool Seek(int byteOffset, nSeekType origin) override;
    bool Eof() const override;
    int GetSize() const override;
    /// block: 0
    nFileTime GetLastWriteTime() const override;
    int AppendFile(nFile* other) override;
    /// a save that replaces a file goes to disk: a block has no rename
    bool OpenReplacement(const nString& fileName) override;
    bool CommitReplacement(ReplacementSync sync = SyncToDisk) override;

    /// the file is open on a disk file, not a block
    bool IsDiskFile() const { return this->isDiskFile; }
    /// the path of a file name's block object
    static nString BlockPath(const nString& fileName);

protected:
    ~nRamFile() override;

private:
    nRef<nSharedMemory> refSharedMemory;
    bool isDiskFile;
    int filePos;
};

#endif
