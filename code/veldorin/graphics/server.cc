//------------------------------------------------------------------------------
//  graphics/server.cc
//------------------------------------------------------------------------------
#include "graphics/server.h"
#include "foundation/server.h"
#include "script/nscriptserver.h"

VL_IMPLEMENT_FACTORY(Graphics::Server, Foundation::RefCounted)

namespace Graphics
{
VL_IMPLEMENT_SINGLETON(Graphics::Server)

Server::Server() :
    isOpen(false),
    frameCount(0),
    time(0.0),
    frameTime(0.0)
{
    N_SINGLETON_CONSTRUCT(Graphics::Server);
}

Server::~Server()
{
    n_assert(!this->isOpen);
    N_SINGLETON_DESTRUCT(Graphics::Server);
}


bool Server::Open()
{
    n_assert(!this->isOpen);
    this->isOpen = true;
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run("OnGraphicsStartup", result);
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run("OnGraphicsShutdown", result);
    this->SetLevel(0);
    this->isOpen = false;
}

void Server::SetLevel(Level* level)
{
    n_assert(this->isOpen);
    this->curLevel = level;
}

bool Server::Trigger()
{
    return true;
}

bool Server::BeginRender()
{
    n_assert(this->isOpen);
    n_assert(this->curLevel != 0);
    this->frameCount++;
    return true;
}

void Server::Render()
{
}

void Server::RenderDebug()
{
}

void Server::EndRender()
{
}

void Server::GetEntitiesInFrustum(const vector3& /*lookAt*/, float /*fovDegrees*/, float /*aspect*/,
                                  nArray<Ptr<Entity>>& /*entities*/)
{
}
}
