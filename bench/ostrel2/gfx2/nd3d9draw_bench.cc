//------------------------------------------------------------------------------
//  Draws through the Direct3D 9 server:
//  - the CPU cost of one draw on the null device (a new model transform fed
//    to the shared shader, commit, indexed draw), in draws per second;
//  - 1000 small lit cubes per 1024 x 768 frame on the GL device (llvmpipe,
//    2 threads), beside a raw GL program drawing the same cubes with the
//    same two matrices per draw into a framebuffer of the same size;
//    "ratio" is the server's frame time over the raw one, "cpu_ratio" the
//    same for the main thread's CPU time alone (llvmpipe's threads do the
//    drawing), "fps" the server's frames per second.
//------------------------------------------------------------------------------
#include "benchdisplay.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nshader2.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/null/nulldevice.h"
#include "platform/gfx/gl/glinc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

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
    benchdisplay::Display d("null");
    static_cast<platform::gfx::NullDevice*>(d.gfx->GetD3DDevice())->SetRecording(false);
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

const char* const RawVertex = R"(#version 330 core
in vec3 POSITION;
in vec3 NORMAL;
uniform mat4 Model;
uniform mat4 ModelViewProjection;
out vec3 n;
void main() { gl_Position = ModelViewProjection * vec4(POSITION, 1.0); n = mat3(Model) * NORMAL; }
)";
const char* const RawFragment = R"(#version 330 core
in vec3 n;
out vec4 color;
void main() { color = vec4(vec3(0.2) + max(dot(normalize(n), vec3(0.3, 0.8, 0.5)), 0.0), 1.0); }
)";

/// the same cubes straight against GL
struct RawScene
{
    RawScene()
    {
        auto compile = [](GLenum stage, const char* text) {
            GLuint s = glCreateShader(stage);
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            return s;
        };
        GLuint vs = compile(GL_VERTEX_SHADER, RawVertex);
        GLuint fs = compile(GL_FRAGMENT_SHADER, RawFragment);
        this->program = glCreateProgram();
        glAttachShader(this->program, vs);
        glAttachShader(this->program, fs);
        glBindAttribLocation(this->program, 0, "POSITION");
        glBindAttribLocation(this->program, 1, "NORMAL");
        glLinkProgram(this->program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        this->model = glGetUniformLocation(this->program, "Model");
        this->mvp = glGetUniformLocation(this->program, "ModelViewProjection");
        float vertices[8 * 6];
        for (int i = 0; i < 8; i++)
        {
            const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.0f : -1.0f, z = (i & 4) ? 1.0f : -1.0f;
            const float v[6] = {x, y, z, x, y, z};
            for (int k = 0; k < 6; k++)
            {
                vertices[6 * i + k] = v[k];
            }
        }
        static const uint16_t cube[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                          2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        glGenVertexArrays(1, &this->vao);
        glBindVertexArray(this->vao);
        glGenBuffers(1, &this->vbo);
        glBindBuffer(GL_ARRAY_BUFFER, this->vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        glGenBuffers(1, &this->ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, this->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(cube), cube, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        glBindVertexArray(0);
        glGenRenderbuffers(2, this->buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1024, 768);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1024, 768);
        glGenFramebuffers(1, &this->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, this->buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, this->buffers[1]);
    }
    ~RawScene()
    {
        glDeleteFramebuffers(1, &this->fbo);
        glDeleteRenderbuffers(2, this->buffers);
        glDeleteBuffers(1, &this->vbo);
        glDeleteBuffers(1, &this->ibo);
        glDeleteVertexArrays(1, &this->vao);
        glDeleteProgram(this->program);
    }

    void Frame(nD3D9Server* gfx)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glViewport(0, 0, 1024, 768);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(this->program);
        glBindVertexArray(this->vao);
        const matrix44 viewProjection = gfx->GetTransform(nGfxServer2::ViewProjection);
        for (int i = 0; i < DrawsPerFrame; i++)
        {
            const matrix44 m = ModelOf(i);
            const matrix44 mvp = m * viewProjection;
            glUniformMatrix4fv(this->model, 1, GL_FALSE, &m.m[0][0]);
            glUniformMatrix4fv(this->mvp, 1, GL_FALSE, &mvp.m[0][0]);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }

    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint buffers[2] = {0, 0};
    GLuint fbo = 0;
    GLint model = -1;
    GLint mvp = -1;
};

void BM_ThousandCubesGL(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 1);
    benchdisplay::Display d("gl");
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
    {
        RawScene raw;
        for (auto _ : state)
        {
            auto t0 = std::chrono::steady_clock::now();
            const double c0 = ThreadSeconds();
            ServerFrame(d.gfx, mesh);
            glFinish();
            const double c1 = ThreadSeconds();
            auto t1 = std::chrono::steady_clock::now();
            raw.Frame(d.gfx);
            const double c2 = ThreadSeconds();
            auto t2 = std::chrono::steady_clock::now();
            // the raw frame moved GL's bindings behind the device's back
            device->InvalidateGLState();
            serverSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t2 - t1).count();
            serverCpu += c1 - c0;
            rawCpu += c2 - c1;
        }
    }
    const double frames = double(state.iterations());
    state.counters["fps"] = serverSeconds > 0.0 ? frames / serverSeconds : 0.0;
    state.counters["draws/s"] = serverSeconds > 0.0 ? frames * DrawsPerFrame / serverSeconds : 0.0;
    state.counters["ratio"] = rawSeconds > 0.0 ? serverSeconds / rawSeconds : 0.0;
    state.counters["cpu_ratio"] = rawCpu > 0.0 ? serverCpu / rawCpu : 0.0;
    mesh->Release();
}
BENCHMARK(BM_ThousandCubesGL)->Unit(benchmark::kMillisecond)->UseRealTime();
}
