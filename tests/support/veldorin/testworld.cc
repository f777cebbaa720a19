//------------------------------------------------------------------------------
//  testworld.cc
//------------------------------------------------------------------------------
#include "support/veldorin/testworld.h"
#include "application/frameworkclasses.h"
#include "file/nfileserver2.h"
#include "foundation/factory.h"
#include "foundation/server.h"
#include "game/server.h"
#include "kernel/nkernelserver.h"
#include "support/testenv.h"

namespace testworld
{
// Only the test home and the framework class registration happen here; no kernel starts, so a test
// picks StartKernel, StartEngine or its own foundation server before Open.
World::World()
{
    testenv::EnsureHome();
    FrameworkClasses(Foundation::Factory::Instance());
}

World::~World()
{
    // A world still open when destroyed fails this assertion; Close must run first so that game
    // features, layers, the application object and the engine come down in that order.
    n_assert2(!this->isOpen, "a test world is closed before it is destroyed");
}

void World::StartKernel()
{
    // benchmarks run on it too: the kernel's own log handler keeps nothing
    this->engine.SetKeepLog(false);
    this->StartEngine({nServerTable::Resource, nServerTable::Sql});
}

void World::StartEngine(std::initializer_list<nServerTable::Slot> slots)
{
    // A second start on the same world, through StartKernel or StartEngine, fails here.
    n_assert2(!this->engine.IsStarted(), "a test world starts one kernel");
    this->engine.Start(slots);
    // Every start makes a new temporary folder for "export:", so files one world exports are not
    // seen by another.
    this->exportDir = testenv::MakeTempDir("export");
    nFileServer2::Instance()->SetAssign("export", this->exportDir.c_str());
}

void World::Open(int layers, const char* stateName)
{
    n_assert2(!this->isOpen, "a test world is opened once");
    // StartKernel, StartEngine or a foundation server made by the test must already have put a
    // kernel in place.
    n_assert2(nKernelServer::InstanceOrNull(), "a kernel or a foundation server comes first");
    this->app = new Application::App;
    if (stateName)
    {
        this->app->SetState(stateName);
    }
    // The foundation bit is cleared because the foundation server is the caller's to make and
    // open; passing FoundationLayer with other layers opens just the other layers.
    this->subsystems.SetLayers(layers & ~Application::Subsystems::FoundationLayer);
    this->subsystems.Open(nullptr);
    this->isOpen = true;
}

void World::OpenGameFeatures(int managers)
{
    n_assert2(this->isOpen, "the layers open before the game features");
    this->subsystems.SetManagers(managers);
    this->subsystems.OpenGameFeatures();
}

void World::Close()
{
    n_assert2(this->isOpen, "the test world is not open");
    // Game features are torn down only when they were opened, and a started game server is stopped
    // before they close.
    if (this->subsystems.HasGameFeatures())
    {
        Game::Server* gameServer = this->subsystems.GetGameServer();
        if (gameServer->IsStarted())
        {
            gameServer->Stop();
        }
        this->subsystems.CloseGameFeatures();
    }
    this->subsystems.Close();
    delete this->app;
    this->app = nullptr;
    // The engine is stopped only when this world started it; a foundation server made by the test
    // is left to the test.
    if (this->engine.IsStarted())
    {
        this->engine.Stop();
    }
    this->isOpen = false;
}
}
