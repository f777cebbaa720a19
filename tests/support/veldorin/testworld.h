#ifndef TESTS_SUPPORT_VELDORIN_TESTWORLD_H
#define TESTS_SUPPORT_VELDORIN_TESTWORLD_H
//------------------------------------------------------------------------------
//  The running world for framework tests and benchmarks: the application's
//  own subsystem set-up (Application::Subsystems) with only the layers and
//  managers a test asks for, on either
//    - a bare kernel with the engine package, the resource and SQL servers
//      and "export:" on a fresh folder (no start-up script, no archives), or
//    - a foundation server the test made on its own data tree.
//  An unopened application object stands by for the current state name,
//  which entities and properties read.
//
//  No test framework here, so benchmarks link it too.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/subsystems.h"

#include <string>

class nKernelServer;
namespace Foundation
{
class Server;
}

namespace testworld
{
class World
{
public:
    /// registers the framework's classes, as start-up does
    World();
    ~World();

    /// the subsystems, for filling their slots before Open
    Application::Subsystems& Subsystems() { return this->subsystems; }
    const Application::Subsystems& Subsystems() const { return this->subsystems; }

    /// a bare kernel to build the world on; "export:" names a fresh folder
    void StartKernel();
    /// the layers (the foundation layer never: a foundation server is made
    /// and opened by the caller), then the application stands in the state
    void Open(int layers, const char* stateName = "Game");
    /// the game server with these managers, after Open
    void OpenGameFeatures(int managers);
    /// game features first, then the layers, then the kernel (when ours)
    void Close();
    bool IsOpen() const { return this->isOpen; }

    Application::App* GetApp() const { return this->app; }
    const std::string& GetExportDir() const { return this->exportDir; }

private:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Application::Subsystems subsystems;
    Application::App* app = nullptr;
    nKernelServer* ks = nullptr;
    std::string exportDir;
    bool isOpen = false;
};
}
#endif
