//------------------------------------------------------------------------------
//  Support for the application tests.
//------------------------------------------------------------------------------
#include "veldorin/application/apptest.h"
#include "support/testenv.h"
#include "support/veldorin/datatree.h"
#include "support/veldorin/recorders.h"

#include <cstdlib>
#include <filesystem>

// These register each test class with its base for the run-time type info, whose name
// ("apptest::RecordingManager") the tests read through GetRtti.
VL_IMPLEMENT_CLASS(apptest::RecordingManager, Game::Manager)
VL_IMPLEMENT_CLASS(apptest::RecordingTimeSource, Game::TimeSource)

namespace apptest
{
std::string LogPath()
{
    // With XDG_DATA_HOME set to "/tmp/x" this gives a path under "/tmp/x" ending in "App Test -
    // 1.0.0.log".
    return std::string(getenv("XDG_DATA_HOME")) + "/PellamLabs/Ostrel2/" + kApp + " - " + kVersion + ".log";
}

std::string StartupScript(bool keepExit)
{
    std::string script = testenv::ReadFile(testenv::SourceDir() + "/data/scripts/startup.tcl");
    if (!keepExit)
    {
        const std::string exitLine = "\n    exit\n";
        // Only the first occurrence is removed; when the line is not found, the script is left as
        // it is.
        const size_t at = script.find(exitLine);
        if (at != std::string::npos)
        {
            // Erasing from one past the match keeps the newline before "exit" and removes the
            // rest, so "a\n    exit\nb" becomes "a\nb".
            script.erase(at + 1, exitLine.size() - 1);
        }
    }
    // the project's render paths (the program names its own there)
    script += "\nproc OnGraphicsStartup {} {\n"
              "    /sys/servers/file2.setassign paths proj:data/paths/\n"
              "    " + datatree::UseRenderPath("paths:test.xml") + "\n"
              "}\n";
    return script;
}

std::string MakeProject(bool keepExit, const std::initializer_list<std::pair<std::string, std::string>>& files)
{
    const std::string dir = testenv::MakeTempDir("project");
    testenv::WriteFile(dir + "/data/scripts/startup.tcl", StartupScript(keepExit));
    testenv::WriteFile(dir + "/data/tables/materials.xml",
                       testenv::ReadFile(testenv::SourceDir() + "/data/tables/materials.xml"));
    // the effects the device loads when the display opens
    std::error_code error;
    // The error_code overload reports a failure instead of throwing, and the result is not
    // checked, so the project is made even if the shaders cannot be copied.
    std::filesystem::copy(testenv::SourceDir() + "/data/shaders", dir + "/data/shaders",
                          std::filesystem::copy_options::recursive, error);
    testenv::WriteFile(dir + "/data/paths/test.xml", datatree::RenderPathXml());
    testenv::WriteFile(dir + "/data/paths/custom.xml", datatree::RenderPathXml());
    // the world database and the widgets' click the build's data tool made
    for (const char* made : {"export/db/world.db3", "export/audio/gui/click.wav"})
    {
        const std::string bytes = testenv::ReadFile(testenv::SourceDir() + "/" + made);
        // A missing or unwritable exported file makes the whole call return an empty string
        // instead of a folder.
        if (bytes.empty() || !testenv::WriteFile(dir + "/" + made, bytes))
        {
            return std::string();
        }
    }
    // The extra files are written last, so one given at a path written above, such as the start-up
    // script, replaces it.
    for (const auto& file : files)
    {
        testenv::WriteFile(dir + "/" + file.first, file.second);
    }
    return dir;
}

RecordingManager::RecordingManager()
{
}

RecordingManager::~RecordingManager()
{
}

void RecordingManager::OnFrame()
{
    recorders::CallLog::Record("RecordingManager::OnFrame");
    Game::Manager::OnFrame();
}

void RecordingManager::OnRenderDebug()
{
    // This hook only records the call and does not call the base class.
    recorders::CallLog::Record("RecordingManager::OnRenderDebug");
}

void RecordingManager::OnDeactivate()
{
    recorders::CallLog::Record("RecordingManager::OnDeactivate");
    // The hook runs before the base deactivation, so it still sees the state from just before the
    // manager is detached.
    if (this->onDeactivate)
    {
        this->onDeactivate();
    }
    Game::Manager::OnDeactivate();
}

RecordingTimeSource::RecordingTimeSource()
{
}

RecordingTimeSource::~RecordingTimeSource()
{
}

void RecordingTimeSource::UpdateTime(double frameTime)
{
    recorders::CallLog::Record("TimeSource::UpdateTime");
    Game::TimeSource::UpdateTime(frameTime);
}

TestApp::TestApp()
{
    // the framework's servers are recorders
    recorders::FillSlots(this->GetSubsystems());
}

void TestApp::SetupSettings()
{
    App::SetupSettings();
    recorders::UseEngineRecorders(this->GetFoundationServer());
}

TestApp::~TestApp()
{
}

void TestApp::SetCommandLine(const char* text)
{
    // The split arguments are kept in the member so the argv handed to SetCmdLineArgs outlives
    // this call; a later call replaces the earlier arguments.
    this->args.reset(new nCommandLineArgs(text));
    this->SetCmdLineArgs(this->args->GetArgc(), this->args->GetArgv());
}

void TestApp::SetupGameFeatures()
{
    App::SetupGameFeatures();
    // The hook runs only after the base features are set up, and only if a test has set it.
    if (this->afterSetupGameFeatures)
    {
        this->afterSetupGameFeatures(*this);
    }
}

void TestApp::SetupStateHandlers()
{
    Ptr<Application::GameStateHandler> handler = Application::GameStateHandler::Create();
    handler->SetName("stageMenu");
    handler->SetExitState("Exit");
    handler->SetSetupMode(Application::GameStateHandler::NewGame);
    handler->SetLevelName("stageMenu");
    // A plain pointer is kept next to the Ptr handed to AddStateHandler, so tests can compare it
    // with the current handler.
    this->menuHandler = handler;
    this->AddStateHandler(handler);
    // The state is only selected by name here; the application enters it during Open.
    this->SetState("stageMenu");
}
}
