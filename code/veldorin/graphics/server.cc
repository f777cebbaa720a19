//------------------------------------------------------------------------------
//  graphics/server.cc
//------------------------------------------------------------------------------
#include "graphics/server.h"
#include "foundation/server.h"
#include "gfx2/ngfxserver2.h"
#include "script/nscriptserver.h"
#include "video/nvideoserver.h"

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
    nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    if (gfx)
    {
        gfx->SetDisplayMode(this->displayMode);
        if (this->featureSet.IsValid())
        {
            gfx->SetFeatureSetOverride(nGfxServer2::StringToFeatureSet(this->featureSet.Get()));
        }
    }
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run("OnGraphicsStartup", result);
    // the window and the device; the scene server will open them with its
    // render path
    if (gfx && !gfx->IsDisplayOpen())
    {
        gfx->OpenDisplay();
    }
    nVideoServer* video = nVideoServer::InstanceOrNull();
    if (video && !video->IsOpen())
    {
        video->Open();
    }
    return true;
}

void Server::Close()
{
    n_assert(this->isOpen);
    nString result;
    Foundation::Server::Instance()->GetScriptServer()->Run("OnGraphicsShutdown", result);
    this->SetLevel(0);
    nVideoServer* video = nVideoServer::InstanceOrNull();
    if (video && video->IsOpen())
    {
        video->Close();
    }
    nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    if (gfx && gfx->IsDisplayOpen())
    {
        gfx->CloseDisplay();
    }
    this->isOpen = false;
}

void Server::SetLevel(Level* level)
{
    n_assert(this->isOpen);
    this->curLevel = level;
}

bool Server::Trigger()
{
    nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    return gfx ? gfx->Trigger() : true;
}

bool Server::BeginRender()
{
    n_assert(this->isOpen);
    n_assert(this->curLevel != 0);
    this->frameCount++;
    // until the scene server renders, a frame is a cleared back buffer
    nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    if (!gfx || !gfx->IsDisplayOpen())
    {
        return true;
    }
    if (!gfx->BeginFrame())
    {
        return false;
    }
    if (!gfx->BeginScene())
    {
        gfx->EndFrame();
        return false;
    }
    gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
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
    nGfxServer2* gfx = nGfxServer2::InstanceOrNull();
    if (gfx && gfx->InBeginScene())
    {
        gfx->EndScene();
        gfx->PresentScene();
        gfx->EndFrame();
    }
}

void Server::GetEntitiesInFrustum(const vector3& /*lookAt*/, float /*fovDegrees*/, float /*aspect*/,
                                  nArray<Ptr<Entity>>& /*entities*/)
{
}
}
