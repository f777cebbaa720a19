//------------------------------------------------------------------------------
//  nRemoteServer (placeholder until the remote server is built)
//------------------------------------------------------------------------------
#include "kernel/nremoteserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nRemoteServer, "nroot")

nRemoteServer* nRemoteServer::Singleton = nullptr;

nRemoteServer::nRemoteServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nRemoteServer::~nRemoteServer()
{
    n_assert(0 != Singleton);
    Singleton = nullptr;
}
