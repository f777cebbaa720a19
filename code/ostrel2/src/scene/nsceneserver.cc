//------------------------------------------------------------------------------
//  nSceneServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nsceneserver.h"
#include "kernel/nkernelserver.h"
#include "util/ncalllog.h"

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

bool nSceneServer::BeginScene(const matrix44& /*viewMatrix*/)
{
    nCallLog::Record("nSceneServer::BeginScene");
    return true;
}

void nSceneServer::EndScene()
{
    nCallLog::Record("nSceneServer::EndScene");
}

void nSceneServer::RenderScene()
{
    nCallLog::Record("nSceneServer::RenderScene");
}

void nSceneServer::PresentScene()
{
    nCallLog::Record("nSceneServer::PresentScene");
}
