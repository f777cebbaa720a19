#ifndef N_RAMFILESERVER_H
#define N_RAMFILESERVER_H
//------------------------------------------------------------------------------
//  nRamFileServer: a file server whose files live in named shared memory
//  blocks (see nRamFile), falling back to disk files when no block can be
//  opened. It takes the place of the file server through
//  nKernelServer::ReplaceFileServer(); nothing in the program does that.
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"

class nRamFileServer : public nFileServer2
{
public:
    nRamFileServer();

    /// an nRamFile
    nFile* NewFileObject() const override;

protected:
    ~nRamFileServer() override;
};

#endif
