#ifndef TESTS_VELDORIN_APPLICATION_APPTEST_H
#define TESTS_VELDORIN_APPLICATION_APPTEST_H
//------------------------------------------------------------------------------
//  Support for the application tests: an application with names of its own
//  and its set-up steps reachable, a project folder made from the program's
//  own data tree, and a manager and a time source that note their calls in
//  the call log, so a test can read the order of a frame or a shut-down.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/gamestatehandler.h"
#include "game/manager.h"
#include "game/timesource.h"
#include "util/ncommandlineargs.h"

#include <functional>
#include <memory>
#include <string>

namespace apptest
{
const char* const kVendor = "t81m6 software";
const char* const kApp = "App Test";
const char* const kVersion = "1.0.0";
/// the log file of the test application
std::string LogPath();

/// the program's start-up script; without the "exit" that ends the program
/// after its first frame unless asked to keep it
std::string StartupScript(bool keepExit);

/// a project folder holding the start-up script, the material table, the
/// world database the data tool made (export/db/world.db3) and the given
/// extra files
/// (path inside the project, contents)
std::string MakeProject(bool keepExit = false,
                        const std::initializer_list<std::pair<std::string, std::string>>& files = {});

/// notes its frame, debug drawing and deactivation
class RecordingManager : public Game::Manager
{
    VL_DECLARE_CLASS(RecordingManager)
public:
    RecordingManager();
    virtual ~RecordingManager();
    void OnFrame() override;
    void OnRenderDebug() override;
    void OnDeactivate() override;
    /// called while it is deactivated
    std::function<void()> onDeactivate;
};

/// notes every time update
class RecordingTimeSource : public Game::TimeSource
{
    VL_DECLARE_CLASS(RecordingTimeSource)
public:
    RecordingTimeSource();
    virtual ~RecordingTimeSource();
    void UpdateTime(double frameTime) override;
};

/// the framework's application with test names; its one state is "stageMenu",
/// a new game on the menu level, as in the program
class TestApp : public Application::App
{
public:
    TestApp();
    virtual ~TestApp();

    nString GetAppName() const override { return kApp; }
    nString GetAppVersion() const override { return kVersion; }
    nString GetVendorName() const override { return kVendor; }

    /// splits the text as the program's entry does
    void SetCommandLine(const char* text);
    Application::GameStateHandler* GetMenuHandler() const { return this->menuHandler; }

    using App::ParseCmdLineArgs;
    using App::SetupDisplayMode;

    /// after the base game features
    std::function<void(TestApp&)> afterSetupGameFeatures;

protected:
    /// the engine's frame servers are recorders
    void SetupSettings() override;
    void SetupGameFeatures() override;
    void SetupStateHandlers() override;

private:
    std::unique_ptr<nCommandLineArgs> args;
    Application::GameStateHandler* menuHandler = nullptr;
};
}
#endif
