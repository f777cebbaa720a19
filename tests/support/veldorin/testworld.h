#ifndef TESTS_SUPPORT_VELDORIN_TESTWORLD_H
#define TESTS_SUPPORT_VELDORIN_TESTWORLD_H
//------------------------------------------------------------------------------
//  The running world for framework tests and benchmarks: the application's
//  own subsystem set-up (Application::Subsystems) with only the layers and
//  managers a test asks for, on either
//    - the engine test world (support/ostrel2/engineworld.h) with the
//      resource and SQL servers, or the servers a test names, and "export:"
//      on a fresh folder (no start-up script, no archives), or
//    - a foundation server the test made on its own data tree.
//  An unopened application object stands by for the current state name,
//  which entities and properties read.
//
//  No test framework here, so benchmarks link it too.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/subsystems.h"
#include "support/ostrel2/engineworld.h"

#include <string>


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

    /// the engine to build the world on: the resource and SQL servers;
    /// "export:" names a fresh folder
    void StartKernel();
    /// the same with these engine servers (and what they need); the device
    /// and server classes are chosen on Engine() before
    void StartEngine(std::initializer_list<nServerTable::Slot> slots);
    /// the engine world under the framework (started by StartKernel or
    /// StartEngine, else not started)
    engineworld::World& Engine() { return this->engine; }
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
    engineworld::World engine;
    std::string exportDir;
    bool isOpen = false;
};
}
#endif
