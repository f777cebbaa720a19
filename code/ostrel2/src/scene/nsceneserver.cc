//------------------------------------------------------------------------------
//  nSceneServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nsceneserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nSceneServer, "nroot")

nSceneServer* nSceneServer::Singleton = nullptr;

nSceneServer::nSceneServer()
{
    n_assert(0 == Singleton);
    Singleton = this;
}

nSceneServer::~nSceneServer()
{
    n_assert(Singleton);
    Singleton = nullptr;
}

nSceneServer* nSceneServer::Instance()
{
    n_assert(Singleton);
    return Singleton;
}
