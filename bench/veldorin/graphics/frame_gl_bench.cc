//------------------------------------------------------------------------------
//  A whole frame of the graphics layer on the GL device (llvmpipe, 2
//  threads, 1024 x 768): the movers step, the server begins the frame (the
//  visibility search), the camera's entities attach their render contexts,
//  the scene server draws them lit by the sun through the render path and
//  the frame is presented. Beside it a raw GL program of our own draws the
//  same cubes (those the camera saw that frame, with the same matrices and
//  one lit shader, support/rawcubes.h) into a framebuffer of the same size.
//
//  Counters: "fps" of the server, "cubes" drawn per frame, "ratio" (server
//  frame time / raw frame time). The frame's allocations are counted on the
//  null device (visibility_bench.cc): the GL driver allocates for its draws.
//------------------------------------------------------------------------------
#include "benchlevel.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"
#include "support/rawcubes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
/// the models of the shapes the camera saw in the last frame
void SeenModels(benchlevel::Scene& scene, std::vector<matrix44>& models)
{
    models.clear();
    Graphics::CameraEntity* camera = scene.level->GetCamera();
    for (int i = 0; i < camera->GetNumLinks(Graphics::Entity::CameraLink); i++)
    {
        Graphics::Entity* entity = camera->GetLinkAt(Graphics::Entity::CameraLink, i);
        if (Graphics::Entity::Shape == entity->GetType())
        {
            models.push_back(entity->GetTransform());
        }
    }
}

void BM_WholeFrameOfTheLevelGL(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 1);
    const int width = 1024;
    const int height = 768;
    benchlevel::Scene scene("gl", width, height);
    auto* device = dynamic_cast<platform::gfx::GLDevice*>(nD3D9Server::Instance()->GetD3DDevice());
    if (!device)
    {
        state.SkipWithError("no GL device");
        return;
    }
    Graphics::Server* server = scene.server;
    int frame = 0;
    for (; frame < benchlevel::FramesPerTurn; frame++)
    {
        scene.Move(frame);
        if (server->BeginRender())
        {
            server->Render();
            server->EndRender();
        }
    }
    const vector3 towardsLight = scene.sun->GetTransform().ZAxis();
    double serverSeconds = 0.0;
    double rawSeconds = 0.0;
    double cubes = 0.0;
    std::vector<matrix44> models;
    models.reserve(benchlevel::NumStatic + benchlevel::NumMoving);
    {
        rawcubes::Scene raw(width, height);
        for (auto _ : state)
        {
            const auto t0 = std::chrono::steady_clock::now();
            scene.Move(frame++);
            if (server->BeginRender())
            {
                server->Render();
                server->EndRender();
            }
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            SeenModels(scene, models);
            const matrix44 viewProjection = scene.level->GetCamera()->GetViewProjection();
            const auto t2 = std::chrono::steady_clock::now();
            raw.Frame(models.data(), int(models.size()), viewProjection, towardsLight);
            const auto t3 = std::chrono::steady_clock::now();
            // the raw frame moved GL's bindings behind the device's back
            device->InvalidateGLState();
            serverSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t3 - t2).count();
            cubes += double(models.size());
        }
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = serverSeconds > 0.0 ? frames / serverSeconds : 0.0;
    state.counters["cubes"] = cubes / frames;
    state.counters["ratio"] = rawSeconds > 0.0 ? serverSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_WholeFrameOfTheLevelGL)->Unit(benchmark::kMillisecond)->UseRealTime();
}
