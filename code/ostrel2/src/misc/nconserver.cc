//------------------------------------------------------------------------------
//  nConServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "misc/nconserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nConServer, "nroot")

nConServer* nConServer::Singleton = nullptr;

nConServer::nConServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nConServer::~nConServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nConServer* nConServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
