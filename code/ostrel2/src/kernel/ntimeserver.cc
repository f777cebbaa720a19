//------------------------------------------------------------------------------
//  nTimeServer (placeholder until the time server is built)
//------------------------------------------------------------------------------
#include "kernel/ntimeserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nTimeServer, "nroot")

nTimeServer* nTimeServer::Singleton = nullptr;

nTimeServer::nTimeServer() : baseTime(std::chrono::steady_clock::now())
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nTimeServer::~nTimeServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nTimeServer* nTimeServer::Instance()
{
    n_assert(0 != Singleton);
    return Singleton;
}

double nTimeServer::GetTime() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - this->baseTime).count();
}
