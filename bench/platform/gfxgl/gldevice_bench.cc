//------------------------------------------------------------------------------
//  The GL device on llvmpipe: presenting a 1024x768 frame, and many small
//  draws per frame through the device beside a raw GL loop doing the same
//  work (their ratio is the device's overhead).
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gladapter.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform::gfx;

namespace
{
const uint32_t Width = 1024;
const uint32_t Height = 768;
const int DrawsPerFrame = 1000;

/// A device of 1024x768, on an SDL window of the offscreen driver when SDL
/// can make one (Present then blits and swaps), else headless.
struct Bench
{
    Bench()
    {
        setenv("LP_NUM_THREADS", "2", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PresentParams pp;
        pp.backBufferWidth = Width;
        pp.backBufferHeight = Height;
        pp.presentationInterval = PresentInterval::Immediate;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        {
            this->window = SDL_CreateWindow("bench", 0, 0, int(Width), int(Height), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        }
        pp.deviceWindow = this->window;
        std::unique_ptr<Device> d;
        if (this->adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &d) != Result::Ok && this->window)
        {
            SDL_DestroyWindow(this->window);
            this->window = nullptr;
            pp.deviceWindow = nullptr;
            this->adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &d);
        }
        this->device.reset(static_cast<GLDevice*>(d.release()));
    }

    ~Bench()
    {
        this->device.reset();
        if (this->window)
        {
            SDL_DestroyWindow(this->window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// Waits until the frame is rendered (llvmpipe renders on flush).
    void Finish() { glFinish(); }

    GLAdapter adapter;
    SDL_Window* window = nullptr;
    std::unique_ptr<GLDevice> device;
};

const char* const vertexBody =
    "in vec2 POSITION;\n"
    "uniform vec4 Offset;\n"
    "void main() { gl_Position = vec4(POSITION * 0.02 + Offset.xy, 0.5, 1.0); }\n";
const char* const fragmentBody =
    "uniform vec4 Color;\n"
    "void main() { gfx_Color0 = Color; }\n";

float OffsetOf(int i, int axis)
{
    return axis == 0 ? float(i % 40) / 20.0f - 0.975f : float(i / 40) / 13.0f - 0.96f;
}

/// The small-draw frame through the device.
struct DeviceScene
{
    explicit DeviceScene(GLDevice* device) : device(device)
    {
        std::vector<VertexElement> elements(1);
        elements[0].type = DeclType::Float2;
        device->CreateVertexDeclaration(elements, &this->declaration);
        std::string log;
        device->CreateProgram(vertexBody, fragmentBody, &this->program, &log);
        const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        device->CreateVertexBuffer(sizeof(quad), 0, Pool::Managed, &this->vertices);
        device->CreateIndexBuffer(sizeof(indices), 0, Format::Index16, Pool::Managed, &this->indices);
        void* p = nullptr;
        this->vertices->Lock(0, 0, &p, 0);
        memcpy(p, quad, sizeof(quad));
        this->vertices->Unlock();
        this->indices->Lock(0, 0, &p, 0);
        memcpy(p, indices, sizeof(indices));
        this->indices->Unlock();
        this->offset = this->program->UniformLocation("Offset");
        this->color = this->program->UniformLocation("Color");
    }

    void Frame()
    {
        Device* d = this->device;
        d->SetRenderState(RenderState::CullMode, CullNone);
        d->SetRenderState(RenderState::ZEnable, ZBufferFalse);
        d->SetProgram(this->program.get());
        d->SetVertexDeclaration(this->declaration.get());
        d->SetStreamSource(0, this->vertices.get(), 0, 8);
        d->SetIndices(this->indices.get());
        d->BeginScene();
        d->Clear(ClearTarget, 0xff000000, 1.0f, 0);
        for (int i = 0; i < DrawsPerFrame; ++i)
        {
            const float o[4] = {OffsetOf(i, 0), OffsetOf(i, 1), 0.0f, 0.0f};
            const float c[4] = {float(i & 1), float((i >> 1) & 1), 1.0f, 1.0f};
            this->program->SetVector(this->offset, o);
            this->program->SetVector(this->color, c);
            d->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2);
        }
        d->EndScene();
    }

    GLDevice* device;
    std::unique_ptr<VertexDeclaration> declaration;
    std::unique_ptr<Program> program;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    int offset = -1;
    int color = -1;
};

/// The same frame written straight against GL, into a framebuffer of the
/// same size.
struct RawScene
{
    RawScene()
    {
        auto compile = [](GLenum stage, const std::string& source) {
            GLuint s = glCreateShader(stage);
            const char* text = source.c_str();
            glShaderSource(s, 1, &text, nullptr);
            glCompileShader(s);
            return s;
        };
        GLuint vs = compile(GL_VERTEX_SHADER, std::string("#version 330 core\n") + vertexBody);
        GLuint fs = compile(GL_FRAGMENT_SHADER, "#version 330 core\nout vec4 gfx_Color0;\n" + std::string(fragmentBody));
        this->program = glCreateProgram();
        glAttachShader(this->program, vs);
        glAttachShader(this->program, fs);
        glBindAttribLocation(this->program, 0, "POSITION");
        glLinkProgram(this->program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        this->offset = glGetUniformLocation(this->program, "Offset");
        this->color = glGetUniformLocation(this->program, "Color");
        const float quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        glGenVertexArrays(1, &this->vao);
        glBindVertexArray(this->vao);
        glGenBuffers(1, &this->vbo);
        glBindBuffer(GL_ARRAY_BUFFER, this->vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glGenBuffers(1, &this->ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, this->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glBindVertexArray(0);
        glGenRenderbuffers(1, &this->colour);
        glBindRenderbuffer(GL_RENDERBUFFER, this->colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(Width), GLsizei(Height));
        glGenFramebuffers(1, &this->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, this->colour);
    }

    ~RawScene()
    {
        glDeleteFramebuffers(1, &this->fbo);
        glDeleteRenderbuffers(1, &this->colour);
        glDeleteBuffers(1, &this->vbo);
        glDeleteBuffers(1, &this->ibo);
        glDeleteVertexArrays(1, &this->vao);
        glDeleteProgram(this->program);
    }

    void Frame()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glViewport(0, 0, GLsizei(Width), GLsizei(Height));
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(this->program);
        glBindVertexArray(this->vao);
        for (int i = 0; i < DrawsPerFrame; ++i)
        {
            const float o[4] = {OffsetOf(i, 0), OffsetOf(i, 1), 0.0f, 0.0f};
            const float c[4] = {float(i & 1), float((i >> 1) & 1), 1.0f, 1.0f};
            glUniform4fv(this->offset, 1, o);
            glUniform4fv(this->color, 1, c);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
    }

    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint colour = 0;
    GLuint fbo = 0;
    GLint offset = -1;
    GLint color = -1;
};
}

static void BM_Present1024x768(benchmark::State& state)
{
    Bench bench;
    if (!bench.device)
    {
        state.SkipWithError("no GL device");
        return;
    }
    for (auto _ : state)
    {
        bench.device->BeginScene();
        bench.device->Clear(ClearTarget | ClearZBuffer, 0xff204060, 1.0f, 0);
        bench.device->EndScene();
        bench.device->Present();
        bench.Finish();
    }
    state.SetLabel(bench.window ? "offscreen window" : "headless");
}
BENCHMARK(BM_Present1024x768)->Unit(benchmark::kMillisecond);

static void BM_SmallDrawsDevice(benchmark::State& state)
{
    Bench bench;
    if (!bench.device)
    {
        state.SkipWithError("no GL device");
        return;
    }
    DeviceScene scene(bench.device.get());
    for (auto _ : state)
    {
        scene.Frame();
        bench.Finish();
    }
    state.counters["draws/s"] = benchmark::Counter(double(DrawsPerFrame), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SmallDrawsDevice)->Unit(benchmark::kMillisecond);

static void BM_SmallDrawsRawGL(benchmark::State& state)
{
    Bench bench;
    if (!bench.device)
    {
        state.SkipWithError("no GL device");
        return;
    }
    RawScene scene;
    for (auto _ : state)
    {
        scene.Frame();
        bench.Finish();
    }
    state.counters["draws/s"] = benchmark::Counter(double(DrawsPerFrame), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SmallDrawsRawGL)->Unit(benchmark::kMillisecond);

/// Both frames alternately; "ratio" is device time over raw GL time.
static void BM_SmallDrawsRatio(benchmark::State& state)
{
    Bench bench;
    if (!bench.device)
    {
        state.SkipWithError("no GL device");
        return;
    }
    DeviceScene deviceScene(bench.device.get());
    double deviceSeconds = 0.0;
    double rawSeconds = 0.0;
    {
        RawScene rawScene;
        for (auto _ : state)
        {
            auto t0 = std::chrono::steady_clock::now();
            deviceScene.Frame();
            bench.Finish();
            auto t1 = std::chrono::steady_clock::now();
            rawScene.Frame();
            bench.Finish();
            auto t2 = std::chrono::steady_clock::now();
            // the raw loop moved GL's bindings behind the device's back
            bench.device->InvalidateGLState();
            deviceSeconds += std::chrono::duration<double>(t1 - t0).count();
            rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    state.counters["ratio"] = rawSeconds > 0.0 ? deviceSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_SmallDrawsRatio)->Unit(benchmark::kMillisecond);
