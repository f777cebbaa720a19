//------------------------------------------------------------------------------
//  application/guistatehandler.cc
//------------------------------------------------------------------------------
#include "application/guistatehandler.h"
#include "audio/server.h"
#include "foundation/server.h"
#include "graphics/server.h"
#include "input/server.h"
#include "kernel/nkernelserver.h"
#include "managers/setupmanager.h"
#include "managers/timemanager.h"
#include "particle/nparticleserver.h"
#include "particle/nparticleserver2.h"
#include "script/nscriptserver.h"
#include "ui/server.h"
#include "vfx/server.h"
#include "video/nvideoserver.h"

// Creatable through the factory as a kind of StateHandler.
VL_IMPLEMENT_FACTORY(Application::GuiStateHandler, Application::StateHandler)

namespace Application
{
GuiStateHandler::GuiStateHandler()
{
}

GuiStateHandler::~GuiStateHandler()
{
    // The state must have been left before the handler is destroyed, because OnStateLeave is what
    // releases the event handler.
    n_assert(!this->eventHandler.isvalid());
}

// Always starts from an empty world. The event handler is created and linked back before the
// window that uses it opens.
void GuiStateHandler::OnStateEnter(const nString& /*prevState*/)
{
    Managers::TimeManager* timeManager = Managers::TimeManager::Instance();
    timeManager->ResetTimeSources();
    timeManager->Update();

    Managers::SetupManager::Instance()->SetupEmptyWorld();

    this->eventHandler = GuiEventHandler::Create();
    this->eventHandler->SetGuiStateHandler(this);
    this->window = UI::Window::Create();
    this->window->SetResourceName(this->guiResource);
    this->window->SetEventHandler(this->eventHandler);
    this->window->Open();
}

void GuiStateHandler::OnStateLeave(const nString& /*nextState*/)
{
    // Undoes the entry in reverse: closes the window, drops both objects, then cleans up the world
    // last.
    this->window->Close();
    this->window = 0;
    this->eventHandler = 0;
    Managers::SetupManager::Instance()->CleanupWorld();
}

// Like GameStateHandler's frame without the game server, navigation, debug drawings or profilers;
// here audio updates after the effects.
nString GuiStateHandler::OnFrame()
{
    Managers::TimeManager::Instance()->Update();
    nVideoServer::Instance()->Trigger();
    Input::Server::Instance()->Trigger();
    const bool scriptRunning = Foundation::Server::Instance()->GetScriptServer()->Trigger();

    Audio::Server* audioServer = Audio::Server::Instance();
    audioServer->BeginScene();
    VFX::Server* vfxServer = VFX::Server::Instance();
    vfxServer->HandlePendingMessages();
    nParticleServer::Instance()->Trigger();
    nParticleServer2::Instance()->Trigger();

    // the input step already ran the windows' update of this frame
    UI::Server* uiServer = UI::Server::Instance();
    Graphics::Server* graphicsServer = Graphics::Server::Instance();
    const bool windowOpen = graphicsServer->Trigger();
    if (graphicsServer->BeginRender())
    {
        uiServer->Render();
        graphicsServer->Render();
        graphicsServer->EndRender();
    }

    vfxServer->OnFrame();
    audioServer->OnFrame();
    nKernelServer::Instance()->UpdateMemoryStats();

    // Quits to the literal "Exit"; unlike GameStateHandler, this exit name cannot be changed.
    return (scriptRunning && windowOpen) ? this->stateName : nString("Exit");
}

// Empty by default. A concrete GUI state overrides it to react to its window, which exists only
// while the state is active.
void GuiStateHandler::OnEvent(UI::Event* /*e*/)
{
}
}
