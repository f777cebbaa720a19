#ifndef N_OPKFILE_H
#define N_OPKFILE_H
//------------------------------------------------------------------------------
//  nOpkFile: the file object of the archive file server. Every operation
//  first decides between disk and archive: a loose file on disk always
//  wins; only when the path does not open there is it looked up in the
//  mounted archives.
//
//  An archived file is read-only: writing to it is a fatal error. Its
//  position is its own; the archive is read with positioned reads.
//------------------------------------------------------------------------------
#include "file/nfile.h"

class nOpkFileServer;
class nOpkTocEntry;

class nOpkFile : public nFile
{
public:
    explicit nOpkFile(const nOpkFileServer* server);

    bool Exists(const nString& fileName) const override;
    bool Open(const nString& fileName, const nString& accessMode) override;
    void Close() override;
    int Write(const void* buffer, int numBytes) override;
    int Read(void* buffer, int numBytes) override;
    int Tell() const override;
    /// archived: clamped to 0 ... size, always true
    bool Seek(int byteOffset, nSeekType origin) override;
    bool Eof() const override;
    int GetSize() const override;
    /// archived: 0
    nFileTime GetLastWriteTime() const override;
    int AppendFile(nFile* other) override;

    /// the file lies inside an archive
    bool IsOpkFile() const { return this->isOpkFile; }

protected:
    ~nOpkFile() override;

private:
    const nOpkFileServer* server;
    bool isOpkFile;
    /// the mode held neither 'b' nor 'B'
    bool isAscii;
    nOpkTocEntry* tocEntry;
    int filePos;
};

#endif
