//------------------------------------------------------------------------------
//  nSignalServer (placeholder until the signal system is built)
//------------------------------------------------------------------------------
#include "signals/nsignalserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nSignalServer, "nroot")

nSignalServer* nSignalServer::Singleton = nullptr;

nSignalServer::nSignalServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nSignalServer::~nSignalServer()
{
    n_assert(0 != Singleton);
    Singleton = nullptr;
}

nSignalServer* nSignalServer::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}
