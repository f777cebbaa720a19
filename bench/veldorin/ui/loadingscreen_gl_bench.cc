//------------------------------------------------------------------------------
//  One redraw of the loading screen on the GL device (llvmpipe, 2 threads,
//  1024 x 768), as the loader does it after every progress step: the
//  project's own "gui/progressbar" (title, bar and its back, lit by the
//  user-interface light) through the game's render path (scene picture,
//  post effect), the message of the day as text, presented; in ms.
//
//  Beside it a raw GL program of our own draws the screen's three boxes
//  (same matrices, one lit shader) into a framebuffer of the same size.
//  It has no post pass and no text, which the redraw pays for too.
//  Counters: "ratio" (redraw time / raw time), "raw_ms".
//------------------------------------------------------------------------------
#include "file/nfileserver2.h"
#include "foundation/server.h"
#include "gfx2/nd3d9server.h"
#include "graphics/server.h"
#include "input/server.h"
#include "kernel/nkernelserver.h"
#include "kernel/nloghandler.h"
#include "loader/server.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"
#include "support/benchhome.h"
#include "support/rawcubes.h"
#include "support/veldorin/testworld.h"
#include "ui/progressbarwindow.h"
#include "ui/server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
const int Width = 1024;
const int Height = 768;

/// the layers a level load draws its loading screen with, on the
/// project's data, the loading screen open
struct World
{
    World()
    {
        root = benchhome::Make();
        fs::create_directories(root / "user");
        setenv("OSTREL_GFX_DEVICE", "gl", 1);
        setenv("LP_NUM_THREADS", "2", 1);

        foundation = new Foundation::Server("t81m6 software", "Kryvane Episode I", "Loading Screen Bench");
        nFileServer2::Instance()->SetAssign("home", OSTREL_SOURCE_DIR "/");
        foundation->Open();
        nFileServer2::Instance()->SetAssign("user", (root / "user").c_str());
        nKernelServer::Instance()->SetLogHandler(&silent);

        typedef Application::Subsystems S;
        Application::Subsystems::Display display;
        display.mode = nDisplayMode2("Loading Screen Bench", nDisplayMode2::Windowed, 0, 0, Width, Height, false,
                                     true, "Icon");
        world.Subsystems().SetDisplay(display);
        world.Subsystems().SetInputMappingHook(
            []() { Input::Server::Instance()->AddMapping("mousePosition", "mouse0:position"); });
        world.Open(S::InputLayer | S::GraphicsLayer | S::UiLayer | S::LoaderLayer, nullptr);
        loaderServer = world.Subsystems().GetLoaderServer();
        loaderServer->OpenProgressIndicator();
    }

    ~World()
    {
        loaderServer->CloseProgressIndicator();
        world.Close();
        nKernelServer::Instance()->SetLogHandler(0);
        foundation->Close();
        delete foundation;
        fs::remove_all(root);
    }

    fs::path root;
    nLogHandler silent;
    Foundation::Server* foundation = nullptr;
    testworld::World world;
    Loader::Server* loaderServer = nullptr;
};

/// a box of the screen as the raw cube's model: half sizes and place
matrix44 BoxModel(float hx, float hy, float hz, const vector3& at)
{
    matrix44 m;
    m.Scale(vector3(hx, hy, hz));
    m.Translate(at);
    return m;
}

void BM_LoadingScreenRedrawGL(benchmark::State& state)
{
    World world;
    auto* device = dynamic_cast<platform::gfx::GLDevice*>(nD3D9Server::Instance()->GetD3DDevice());
    UI::ProgressBarWindow* window = world.loaderServer->GetProgressWindow();
    if (!device || !window->GetCanvas()->GetGraphicsEntity())
    {
        state.SkipWithError("no GL device or no loading screen resource (build the export tree)");
        return;
    }
    Loader::Server* loader = world.loaderServer;
    // the title, the bar's back and the bar, where the resource puts them
    const matrix44 models[3] = {BoxModel(1.0f, 0.25f, 0.01f, vector3(0.0f, 0.95f, -2.598f)),
                                BoxModel(1.55f, 0.1f, 0.01f, vector3(0.0f, -0.8f, -2.598f)),
                                BoxModel(1.5f, 0.06f, 0.01f, vector3(0.0f, -0.8f, -2.568f))};
    const matrix44 viewProjection = window->GetCameraEntity()->GetViewProjection();
    const vector3 towardsLight = world.world.Subsystems().GetUiServer()->GetLightEntity()->GetTransform().ZAxis();

    double redrawSeconds = 0.0;
    double rawSeconds = 0.0;
    {
        rawcubes::Scene raw(Width, Height);
        for (auto _ : state)
        {
            if (window->GetProgressValue() == window->GetMaxProgressValue())
            {
                // the next load: the bar runs through its second again
                loader->CloseProgressIndicator();
                loader->OpenProgressIndicator();
            }
            const auto t0 = std::chrono::steady_clock::now();
            loader->AdvanceProgress(1);
            loader->UpdateProgressIndicator();
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            raw.Frame(models, 3, viewProjection, towardsLight);
            const auto t2 = std::chrono::steady_clock::now();
            // the raw frame moved GL's bindings behind the device's back
            device->InvalidateGLState();
            redrawSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    const double frames = double(state.iterations());
    state.counters["ms"] = frames > 0.0 ? 1000.0 * redrawSeconds / frames : 0.0;
    state.counters["raw_ms"] = frames > 0.0 ? 1000.0 * rawSeconds / frames : 0.0;
    state.counters["ratio"] = rawSeconds > 0.0 ? redrawSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_LoadingScreenRedrawGL)->Unit(benchmark::kMillisecond)->UseRealTime();
}
