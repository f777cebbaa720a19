//------------------------------------------------------------------------------
//  nRamFileServer
//------------------------------------------------------------------------------
#include "file/nramfileserver.h"
#include "file/nramfile.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nRamFileServer, "nfileserver2")

nRamFileServer::nRamFileServer()
{
}

nRamFileServer::~nRamFileServer()
{
}

nFile* nRamFileServer::NewFileObject() const
{
    // Each file object this server makes is an nRamFile, which tries a named memory block before
    // the disk.
    return new nRamFile;
}
