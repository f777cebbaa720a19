#ifndef N_FILE_H
#define N_FILE_H
//------------------------------------------------------------------------------
//  nFile: a reference-counted handle on one operating-system file, obtained
//  from the file server.
//  Placeholder until the file system is built: plain POSIX files, paths
//  through the file server's ManglePath().
//------------------------------------------------------------------------------
#include "kernel/nrefcounted.h"
#include "util/nstring.h"

class nFile : public nRefCounted
{
public:
    enum nSeekType
    {
        CURRENT = 0,
        START = 1,
        END = 2,
    };

    nFile();
    virtual bool Exists(const nString& fileName) const;
    /// "r" asks for reading, "w" for writing (created or emptied)
    virtual bool Open(const nString& fileName, const nString& accessMode);
    virtual void Close();
    virtual int Write(const void* buffer, int numBytes);
    virtual int Read(void* buffer, int numBytes);
    virtual int Tell() const;
    virtual bool Seek(int byteOffset, nSeekType origin);
    virtual bool Eof() const;
    virtual int GetSize() const;

    /// writes the text without a line end; true when all of it went out
    bool PutS(const nString& buffer);
    bool IsOpen() const { return this->isOpen; }

protected:
    ~nFile() override;

    bool isOpen;
    int fd;
};

#endif
