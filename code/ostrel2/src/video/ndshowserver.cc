//------------------------------------------------------------------------------
//  nDShowServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "video/ndshowserver.h"
#include "kernel/nkernelserver.h"
#include "util/ncalllog.h"

N_IMPLEMENT_CLASS(nDShowServer, "nroot")

nDShowServer* nDShowServer::Singleton = nullptr;

nDShowServer::nDShowServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nDShowServer::~nDShowServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nDShowServer* nDShowServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}

void nDShowServer::Trigger()
{
    nCallLog::Record("nDShowServer::Trigger");
}
