#ifndef N_FILENODE_H
#define N_FILENODE_H
//------------------------------------------------------------------------------
//  nFileNode: a named object through which scripts open a text file and
//  write lines into it (script class "nfilenode"). Created by
//  nFileServer2::CreateFileNode() under /sys/share/files/.
//------------------------------------------------------------------------------
#include "kernel/nroot.h"
#include "util/nstring.h"

class nFile;

class nFileNode : public nRoot
{
public:
    nFileNode();

    /// a new file object from the file server, opened with the mode
    bool Open(const nString& filename, const nString& accessMode);
    void Close();
    bool IsOpen() const { return 0 != this->file; }
    /// writes the text as it is, no line end added
    bool PutS(const nString& buffer);

protected:
    /// closes a file still open
    ~nFileNode() override;

    nFile* file;
};

#endif
