//------------------------------------------------------------------------------
//  nConServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "misc/nconserver.h"
#include "kernel/nkernelserver.h"

// Registers nConServer under nroot with a singleton instance; the constructor and destructor do
// nothing beyond the singleton macros.
N_IMPLEMENT_CLASS(nConServer, "nroot")

N_IMPLEMENT_SINGLETON(nConServer)

nConServer::nConServer()
{
    N_SINGLETON_CONSTRUCT(nConServer);
}

nConServer::~nConServer()
{
    N_SINGLETON_DESTRUCT(nConServer);
}

