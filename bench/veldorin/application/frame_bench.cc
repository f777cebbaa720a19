//------------------------------------------------------------------------------
//  One frame of the game state handler on an empty world: the cost of the
//  frame function itself, the graphics layer drawing an empty level through
//  a one-pass render path, the layers still placeholders doing nothing.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/gamestatehandler.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
/// the repository, found from this file's place in it
std::string SourceDir()
{
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path().string();
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string g_home;

void RemoveHome()
{
    std::error_code ec;
    fs::remove_all(g_home, ec);
}

/// a private home, removed at exit, so the run writes no log or profile into
/// the real one
void IsolateHome()
{
    if (!g_home.empty())
    {
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    g_home = mkdtemp(pattern.data());
    atexit(RemoveHome);
    const std::string& home = g_home;
    setenv("HOME", home.c_str(), 1);
    const char* dirs[][2] = {{"XDG_DATA_HOME", "/share"},
                             {"XDG_CONFIG_HOME", "/config"},
                             {"XDG_RUNTIME_DIR", "/run"},
                             {"XDG_DOCUMENTS_DIR", "/Documents"}};
    for (const auto& d : dirs)
    {
        fs::create_directories(home + d[1]);
        setenv(d[0], (home + d[1]).c_str(), 1);
    }
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// the program's data tree without its "exit", and its world database
std::string MakeProject()
{
    const std::string project = std::string(getenv("HOME")) + "/project";
    fs::create_directories(project + "/data/scripts");
    fs::create_directories(project + "/export/db");
    std::string script = ReadFile(SourceDir() + "/data/scripts/startup.tcl");
    const size_t exitAt = script.find("\n    exit\n");
    if (exitAt != std::string::npos)
    {
        script.erase(exitAt + 1, 9);
    }
    // the program names its render path there; the bench draws with one pass
    script += "\nproc OnGraphicsStartup {} { /sys/servers/scene.setrenderpathfilename proj:renderpath.xml }\n";
    std::ofstream(project + "/data/scripts/startup.tcl") << script;
    std::ofstream(project + "/renderpath.xml")
        << "<?xml version=\"1.0\"?>\n<RenderPath name=\"bench\" shaderPath=\"" << SourceDir()
        << "/data/shaders\">\n  <Shaders>\n    <Shader name=\"phase\" file=\"shaders:shared.fx\"/>\n"
           "    <Shader name=\"static\" file=\"shaders:shape.fx\"/>\n  </Shaders>\n"
           "  <Section name=\"default\">\n    <Pass name=\"scene\" clearColor=\"0 0 0 1\" clearDepth=\"1\">\n"
           "      <Phase name=\"opaque\" shader=\"phase\" sort=\"FrontToBack\" lightMode=\"Shader\">\n"
           "        <Sequence shader=\"static\"/>\n      </Phase>\n    </Pass>\n  </Section>\n</RenderPath>\n";
    const std::string dbPath = project + "/export/db/world.db3";
    fs::remove(dbPath);
    sqlite3* db = nullptr;
    sqlite3_open(dbPath.c_str(), &db);
    sqlite3_exec(db, ReadFile(SourceDir() + "/data/db/world.sql").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return project;
}

class BenchApp : public Application::App
{
public:
    nString GetAppName() const override { return "Frame Bench"; }
    nString GetAppVersion() const override { return "1.0.0"; }
    nString GetVendorName() const override { return "t81m6 software"; }
    Application::GameStateHandler* handler = nullptr;

protected:
    void SetupStateHandlers() override
    {
        Ptr<Application::GameStateHandler> h = Application::GameStateHandler::Create();
        h->SetName("stageMenu");
        h->SetSetupMode(Application::GameStateHandler::NewGame);
        h->SetLevelName("stageMenu");
        this->handler = h;
        this->AddStateHandler(h);
        this->SetState("stageMenu");
    }
};
}

static void BM_GameStateHandlerEmptyFrame(benchmark::State& state)
{
    IsolateHome();
    BenchApp app;
    app.SetProjectDirectory(MakeProject().c_str());
    if (!app.Open())
    {
        state.SkipWithError("the application did not open");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(app.handler->OnFrame());
    }
    app.SetState("Exit");
    app.Close();
}
BENCHMARK(BM_GameStateHandlerEmptyFrame);
