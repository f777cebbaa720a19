//------------------------------------------------------------------------------
//  nSceneServer (placeholder until its subsystem is built)
//------------------------------------------------------------------------------
#include "scene/nsceneserver.h"
#include "kernel/nkernelserver.h"

N_IMPLEMENT_CLASS(nSceneServer, "nroot")

N_IMPLEMENT_SINGLETON(nSceneServer)

nSceneServer::nSceneServer()
{
    N_SINGLETON_CONSTRUCT(nSceneServer);
}

nSceneServer::~nSceneServer()
{
    N_SINGLETON_DESTRUCT(nSceneServer);
}


bool nSceneServer::BeginScene(const matrix44& /*viewMatrix*/)
{
    return true;
}

void nSceneServer::EndScene()
{
}

void nSceneServer::RenderScene()
{
}

void nSceneServer::PresentScene()
{
}
