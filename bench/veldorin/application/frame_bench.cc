//------------------------------------------------------------------------------
//  One frame of the game state handler on an empty world: the cost of the
//  frame function itself, the graphics layer drawing an empty level through
//  a one-pass render path, the layers still placeholders doing nothing.
//  The frame renders headless on GL, as the program's does.
//
//  BM_GameFrameAllocations runs the same frames on the null device, which
//  records nothing there, so that the GL driver's own allocations stay out:
//  "allocs/frame" counts the heap allocations of the frames after a few
//  warm-up frames, and must be 0.
//
//  BM_TimeToFirstFrame opens the application and draws its first frame
//  beside a minimal program of our own: a Tcl interpreter running the same
//  start-up script, the world database opened and its entities read with
//  SQLite, a headless GL context drawing one frame of the application's size
//  (cleared, one triangle). The two run in turns, 9 rounds after one that
//  is not counted (it loads the libraries and warms the files and the
//  shader cache for both). "ratio" is the median of the rounds' wall-time
//  ratios: on a shared machine either side may wait for a processor in
//  any round, and the best time of each side (taken before) matched the
//  minimal program's luckiest round against the application's, whose
//  longer start has more to wait on. "first_frame_ms" and "minimal_ms" are
//  the median wall times, "cpu_ratio" the median ratio of the process's CPU
//  time (its rasteriser threads included), which waiting does not move.
//------------------------------------------------------------------------------
#include "application/app.h"
#include "application/gamestatehandler.h"
#include "gfx2/nd3d9server.h"
#include "platform/gfx/null/nulldevice.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/glinc.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
/// the repository (the build names it: this file's own path may be relative)
std::string SourceDir()
{
    const char* dir = getenv("OSTREL_SOURCE_DIR");
    return dir ? dir : OSTREL_SOURCE_DIR;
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

/// the program's start-up script, shaders and tables, a one-pass render
/// path, and the export tree the build's data tool made
std::string MakeProject()
{
    const std::string project = std::string(getenv("HOME")) + "/project";
    fs::create_directories(project + "/data/scripts");
    std::string script = ReadFile(SourceDir() + "/data/scripts/startup.tcl");
    // the program names its render path there; the bench draws with one pass
    script += "\nproc OnGraphicsStartup {} { /sys/servers/scene.setrenderpathfilename proj:renderpath.xml }\n";
    std::ofstream(project + "/data/scripts/startup.tcl") << script;
    std::error_code error;
    fs::copy(SourceDir() + "/data/shaders", project + "/data/shaders", fs::copy_options::recursive, error);
    fs::copy(SourceDir() + "/data/tables", project + "/data/tables", fs::copy_options::recursive, error);
    // the menu's screen is the game's own property, which the framework
    // does not have: its entity stays, without the screen
    std::string blueprints = ReadFile(project + "/data/tables/blueprints.xml");
    const std::string menuProperty = "<Property type=\"MenuProperty\"/>";
    for (size_t at = blueprints.find(menuProperty); at != std::string::npos; at = blueprints.find(menuProperty))
    {
        blueprints.erase(at, menuProperty.size());
    }
    std::ofstream(project + "/data/tables/blueprints.xml", std::ios::trunc) << blueprints;
    // the export tree the build's data tool made: world database, sounds, ...
    fs::copy(SourceDir() + "/export", project + "/export",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    std::ofstream(project + "/renderpath.xml")
        << "<?xml version=\"1.0\"?>\n<RenderPath name=\"bench\" shaderPath=\"data:shaders\">\n  <Shaders>\n"
           "    <Shader name=\"phase\" file=\"shaders:shared.fx\"/>\n"
           "    <Shader name=\"static\" file=\"shaders:shape.fx\"/>\n  </Shaders>\n"
           "  <Section name=\"default\">\n    <Pass name=\"scene\" clearColor=\"0 0 0 1\" clearDepth=\"1\">\n"
           "      <Phase name=\"opaque\" shader=\"phase\" sort=\"FrontToBack\" lightMode=\"Shader\">\n"
           "        <Sequence shader=\"static\"/>\n      </Phase>\n    </Pass>\n  </Section>\n</RenderPath>\n";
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

/// The same frames on the null device, which draws nothing and here
/// records nothing: every allocation left is the frame's own.
static void BM_GameFrameAllocations(benchmark::State& state)
{
    IsolateHome();
    BenchApp app;
    app.SetProjectDirectory(MakeProject().c_str());
    setenv("OSTREL_GFX_DEVICE", "null", 1);
    const bool open = app.Open();
    unsetenv("OSTREL_GFX_DEVICE");
    auto* gfx = open ? dynamic_cast<nD3D9Server*>(nGfxServer2::Instance()) : nullptr;
    auto* device = gfx ? dynamic_cast<platform::gfx::NullDevice*>(gfx->GetD3DDevice()) : nullptr;
    if (!device)
    {
        state.SkipWithError(open ? "no null device" : "the application did not open");
        return;
    }
    device->SetRecording(false);
    // the event pools and the render path's buckets grow in the first frames
    for (int i = 0; i < 3; i++)
    {
        app.handler->OnFrame();
    }
    const long before = heapcount::Allocations().load();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(app.handler->OnFrame());
    }
    state.counters["allocs/frame"] =
        double(heapcount::Allocations().load() - before) / double(state.iterations());
    app.SetState("Exit");
    app.Close();
}
BENCHMARK(BM_GameFrameAllocations);

namespace
{
GLuint CompileStage(GLenum stage, const char* source)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// The least frame the application's is: a headless context has no frame
/// of its own, so a back buffer of the display mode's size with a depth and
/// stencil buffer is made and cleared, and one triangle is drawn with a
/// program of one colour (a core context draws nothing without a program).
void DrawOneFrame()
{
    const GLsizei width = 1024;
    const GLsizei height = 768;
    GLuint framebuffer = 0;
    GLuint buffers[2] = {0, 0};
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(2, buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    GLuint program = glCreateProgram();
    GLuint vs = CompileStage(GL_VERTEX_SHADER,
                             "#version 330 core\n"
                             "void main() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) - 0.5, 0.5, 1.0); }\n");
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER,
                             "#version 330 core\nout vec4 color;\nvoid main() { color = vec4(1.0, 0.5, 0.25, 1.0); }\n");
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glUseProgram(program);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();

    glDeleteVertexArrays(1, &vertexArray);
    glDeleteShader(vs);
    glDeleteShader(fs);
    glDeleteProgram(program);
    glDeleteRenderbuffers(2, buffers);
    glDeleteFramebuffers(1, &framebuffer);
}

/// the minimal program: script, database and a drawn GL frame
void MinimalFirstFrame(const std::string& project)
{
    Tcl_Interp* tcl = Tcl_CreateInterp();
    Tcl_Eval(tcl, ReadFile(project + "/data/scripts/startup.tcl").c_str());
    sqlite3* db = nullptr;
    sqlite3_open_v2((project + "/export/db/world.db3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM _Entities", -1, &select, nullptr);
    while (select && SQLITE_ROW == sqlite3_step(select))
    {
        benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    std::string error;
    std::unique_ptr<platform::gfx::GLContext> context = platform::gfx::GLContext::Create(nullptr, &error);
    if (context)
    {
        DrawOneFrame();
    }
    context.reset();
    Tcl_DeleteInterp(tcl);
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// CPU time of the whole process: the rasteriser's and compiler's threads
/// count too
double ProcessSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/// the middle value (the mean of the two middle ones); 0 for none
double Median(std::vector<double> values)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : 0.5 * (values[half - 1] + values[half]);
}
}

static void BM_TimeToFirstFrame(benchmark::State& state)
{
    IsolateHome();
    const std::string project = MakeProject();
    // the smoke run (a CTest test with a time limit) counts one round alone
    const bool smoke = getenv("OSTREL_BENCH_SMOKE");
    const int uncounted = smoke ? 0 : 1;
    const int rounds = smoke ? 1 : 9;
    std::vector<double> appWall;
    std::vector<double> minimalWall;
    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    for (auto _ : state)
    {
        // the first round loads the libraries, fills the shader cache and
        // warms the files for both sides: not counted
        for (int round = 0; round < uncounted + rounds; round++)
        {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ProcessSeconds();
            double wall = 0.0;
            double cpu = 0.0;
            {
                auto app = std::make_unique<BenchApp>();
                app->SetProjectDirectory(project.c_str());
                if (!app->Open())
                {
                    state.SkipWithError("the application did not open");
                    return;
                }
                app->handler->OnFrame();
                glFinish();
                wall = SecondsSince(start);
                cpu = ProcessSeconds() - cpuStart;
                app->SetState("Exit");
                app->Close();
            }
            const auto minimalStart = std::chrono::steady_clock::now();
            const double minimalCpuStart = ProcessSeconds();
            MinimalFirstFrame(project);
            const double minimal = SecondsSince(minimalStart);
            const double minimalCpu = ProcessSeconds() - minimalCpuStart;
            if (round >= uncounted)
            {
                appWall.push_back(wall);
                minimalWall.push_back(minimal);
                wallRatios.push_back(wall / minimal);
                cpuRatios.push_back(cpu / minimalCpu);
            }
        }
    }
    state.counters["ratio"] = Median(wallRatios);
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["first_frame_ms"] = 1e3 * Median(appWall);
    state.counters["minimal_ms"] = 1e3 * Median(minimalWall);
}
BENCHMARK(BM_TimeToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
