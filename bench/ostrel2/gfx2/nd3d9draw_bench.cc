//------------------------------------------------------------------------------
//  Draws through the Direct3D 9 server:
//  - the CPU cost of one draw on the null device (a new model transform fed
//    to the shared shader, commit, indexed draw), in draws per second;
//  - 1000 small lit cubes per 1024 x 768 frame on the GL device (llvmpipe,
//    2 threads), beside raw GL drawing the same cubes with the same
//    compiled program (the "shape" effect's, as the device linked it) and
//    the same two matrices per draw into a framebuffer of the same size.
//    Each side's timed frame follows a frame of its own, as in a program
//    that draws alone (the device's frame after the raw one sets every GL
//    binding again and is not timed).
//    "ratio" is the server's frame time over the raw one, "cpu_ratio" the
//    same for the main thread's CPU time alone (llvmpipe's threads do the
//    drawing), "cpu_ratio_best" that of the fastest frame of each (what
//    is left when a busy machine slows some frames), "fps" the server's
//    frames per second.
//------------------------------------------------------------------------------
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"
#include "platform/gfx/vertexdeclaration.h"
#include "support/enginescene.h"
#include "support/rawcubes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace
{
const int DrawsPerFrame = 1000;

/// CPU seconds of the calling thread
double ThreadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

/// a cube of 8 corners (position and normal) and 36 indices
nMesh2* MakeCube(nGfxServer2* gfx)
{
    nMesh2* mesh = gfx->NewMesh("benchcube");
    mesh->SetVertexComponents(nMesh2::Coord | nMesh2::Normal);
    mesh->SetNumVertices(8);
    mesh->SetNumIndices(36);
    mesh->Load();
    float* v = mesh->LockVertices();
    for (int i = 0; i < 8; i++)
    {
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f, z = (i & 4) ? 1.0f : -1.0f;
        const float values[6] = {x, y, z, x, y, z};
        for (int k = 0; k < 6; k++)
        {
            v[6 * i + k] = values[k];
        }
    }
    mesh->UnlockVertices();
    static const ushort cube[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    ushort* idx = mesh->LockIndices();
    for (int i = 0; i < 36; i++)
    {
        idx[i] = cube[i];
    }
    mesh->UnlockIndices();
    return mesh;
}

/// where cube i stands: a 40 x 25 grid seen from z = 30
matrix44 ModelOf(int i)
{
    matrix44 m;
    m.Scale(vector3(0.3f, 0.3f, 0.3f));
    m.SetTranslation(vector3(float(i % 40) - 19.5f, float(i / 40) - 12.0f, 0.0f));
    return m;
}

/// one frame of the server: clear and the cubes in one shader pass
void ServerFrame(nD3D9Server* gfx, nMesh2* mesh)
{
    if (!gfx->BeginFrame())
    {
        return;
    }
    gfx->BeginScene();
    gfx->Clear(nGfxServer2::AllBuffers, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0);
    nShader2* shape = gfx->GetShapeShader();
    gfx->SetMesh(mesh, mesh);
    gfx->SetShader(shape);
    gfx->SetVertexRange(0, 8);
    gfx->SetIndexRange(0, 36);
    shape->Begin(false);
    shape->BeginPass(0);
    for (int i = 0; i < DrawsPerFrame; i++)
    {
        gfx->SetTransform(nGfxServer2::Model, ModelOf(i));
        gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    }
    shape->EndPass();
    shape->End();
    gfx->EndScene();
    gfx->PresentScene();
    gfx->EndFrame();
}

void SetCamera(nD3D9Server* gfx)
{
    nCamera2 camera(60.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    gfx->SetCamera(camera);
    matrix44 view;
    view.SetTranslation(vector3(0.0f, 0.0f, -30.0f));
    gfx->SetTransform(nGfxServer2::View, view);
}

void BM_DrawCpuNullDevice(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::Null);
    nMesh2* mesh = MakeCube(d.gfx);
    SetCamera(d.gfx);
    d.gfx->BeginFrame();
    d.gfx->BeginScene();
    nShader2* shape = d.gfx->GetShapeShader();
    d.gfx->SetMesh(mesh, mesh);
    d.gfx->SetShader(shape);
    d.gfx->SetVertexRange(0, 8);
    d.gfx->SetIndexRange(0, 36);
    shape->Begin(false);
    shape->BeginPass(0);
    int i = 0;
    for (auto _ : state)
    {
        d.gfx->SetTransform(nGfxServer2::Model, ModelOf(i++ % DrawsPerFrame));
        d.gfx->DrawIndexedNS(nGfxServer2::TriangleList);
    }
    shape->EndPass();
    shape->End();
    d.gfx->EndScene();
    d.gfx->EndFrame();
    state.SetItemsProcessed(state.iterations());
    mesh->Release();
}
BENCHMARK(BM_DrawCpuNullDevice);

void BM_ThousandCubesGL(benchmark::State& state)
{
    enginescene::Display d(engineworld::DeviceKind::GL, 2);
    auto* device = dynamic_cast<platform::gfx::GLDevice*>(d.gfx->GetD3DDevice());
    if (!device)
    {
        state.SkipWithError("no GL device");
        return;
    }
    nMesh2* mesh = MakeCube(d.gfx);
    SetCamera(d.gfx);
    double serverSeconds = 0.0;
    double rawSeconds = 0.0;
    double serverCpu = 0.0;
    double rawCpu = 0.0;
    double bestServerCpu = 1e30;
    double bestRawCpu = 1e30;
    std::vector<matrix44> models;
    for (int i = 0; i < DrawsPerFrame; i++)
    {
        models.push_back(ModelOf(i));
    }
    vector3 towardsLight(0.3f, 0.8f, 0.5f);
    towardsLight.Norm();
    {
        // one frame first: the shape program is linked and its shared
        // values set, and it is the program GL has in use afterwards
        ServerFrame(d.gfx, mesh);
        GLint shapeProgram = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &shapeProgram);
        rawcubes::Scene raw(1024, 768, GLuint(shapeProgram),
                            GLuint(platform::gfx::AttributeSlot(platform::gfx::DeclUsage::Position, 0)),
                            GLuint(platform::gfx::AttributeSlot(platform::gfx::DeclUsage::Normal, 0)));
        for (auto _ : state)
        {
            // the raw frame before moved GL's bindings behind the device's
            // back: one untimed frame sets them all again, as no frame of a
            // program that draws alone has to
            device->InvalidateGLState();
            ServerFrame(d.gfx, mesh);
            glFinish();
            auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadSeconds();
            ServerFrame(d.gfx, mesh);
            glFinish();
            const double c1 = ThreadSeconds();
            auto t1 = std::chrono::steady_clock::now();
            const matrix44& viewProjection = d.gfx->GetTransform(nGfxServer2::ViewProjection);
            raw.Frame(models.data(), DrawsPerFrame, viewProjection, towardsLight);
            const double c2 = ThreadSeconds();
            auto t2 = std::chrono::steady_clock::now();
            serverSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t2 - t1).count();
            serverCpu += c1 - c0;
            rawCpu += c2 - c1;
            bestServerCpu = std::min(bestServerCpu, c1 - c0);
            bestRawCpu = std::min(bestRawCpu, c2 - c1);
        }
        device->InvalidateGLState();
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = serverSeconds > 0.0 ? frames / serverSeconds : 0.0;
    state.counters["draws/s"] = serverSeconds > 0.0 ? frames * DrawsPerFrame / serverSeconds : 0.0;
    state.counters["ratio"] = rawSeconds > 0.0 ? serverSeconds / rawSeconds : 0.0;
    state.counters["cpu_ratio"] = rawCpu > 0.0 ? serverCpu / rawCpu : 0.0;
    state.counters["cpu_ratio_best"] = bestRawCpu > 0.0 ? bestServerCpu / bestRawCpu : 0.0;
    mesh->Release();
}
BENCHMARK(BM_ThousandCubesGL)->Unit(benchmark::kMillisecond)->UseRealTime();
}
