//------------------------------------------------------------------------------
//  The GL device on llvmpipe: presenting a 1024x768 frame, and many small
//  draws per frame through the device beside a raw GL loop doing the same
//  work (their ratio is the device's overhead).
//
//  BM_PresentToWindowRatio shows cleared frames on a window of SDL's video
//  driver (X11 when DISPLAY names a display, else the offscreen one) beside
//  a raw SDL and GL program clearing and swapping a window of its own of
//  the same size beside it (a display of 2100 x 800 pixels shows both
//  whole); "ratio" is the device's frame time over the raw one's (1 / ratio
//  is its share of the raw frames per second).
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gladapter.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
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

namespace
{
/// a shown window of the size at x, with the framebuffer a frame needs
/// (side by side, neither window hides the other)
SDL_Window* OpenWindow(const char* title, int x)
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    return SDL_CreateWindow(title, x, 0, int(Width), int(Height), SDL_WINDOW_OPENGL);
}

/// the raw program: its own window and context, cleared and swapped
struct RawPresenter
{
    RawPresenter()
    {
        this->window = OpenWindow("raw", int(Width) + 16);
        if (this->window)
        {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            this->context = SDL_GL_CreateContext(this->window);
        }
        if (this->context)
        {
            SDL_GL_SetSwapInterval(0);
        }
    }

    ~RawPresenter()
    {
        if (this->context)
        {
            SDL_GL_DeleteContext(this->context);
        }
        if (this->window)
        {
            SDL_DestroyWindow(this->window);
        }
    }

    void Frame()
    {
        glClearColor(0.125f, 0.25f, 0.375f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(this->window);
        glFinish();
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

double SecondsOf(const std::function<void()>& frame, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
    {
        frame();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

static void BM_PresentToWindowRatio(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 0);
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no SDL video");
        return;
    }
    {
        SDL_Window* window = OpenWindow("device", 0);
        GLAdapter adapter;
        PresentParams pp;
        pp.backBufferWidth = Width;
        pp.backBufferHeight = Height;
        pp.enableAutoDepthStencil = true;
        pp.autoDepthStencilFormat = Format::D24S8;
        pp.presentationInterval = PresentInterval::Immediate;
        pp.deviceWindow = window;
        std::unique_ptr<Device> d;
        RawPresenter raw;
        if (!window || !raw.context || adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &d) != Result::Ok)
        {
            state.SkipWithError("no GL window");
        }
        else
        {
            auto* device = static_cast<GLDevice*>(d.get());
            auto deviceFrame = [device] {
                device->BeginScene();
                device->Clear(ClearTarget | ClearZBuffer, 0xff204060, 1.0f, 0);
                device->EndScene();
                device->Present();
                glFinish();
            };
            auto rawFrame = [&raw] { raw.Frame(); };
            const bool smoke = getenv("OSTREL_BENCH_SMOKE") != nullptr;
            const int frames = smoke ? 1 : 20;
            double bestDevice = 1e30;
            double bestRaw = 1e30;
            for (auto _ : state)
            {
                // whole batches of each, so that neither pays for the other's
                // context switch
                device->Context()->MakeCurrent();
                bestDevice = std::min(bestDevice, SecondsOf(deviceFrame, frames));
                SDL_GL_MakeCurrent(raw.window, raw.context);
                bestRaw = std::min(bestRaw, SecondsOf(rawFrame, frames));
            }
            device->Context()->MakeCurrent();
            state.counters["ratio"] = bestDevice / bestRaw;
            state.counters["fps"] = frames / bestDevice;
            state.counters["raw_fps"] = frames / bestRaw;
            state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) +
                           (device->RendersToWindow() ? ", into the window" : ", through a framebuffer"));
        }
        d.reset();
        if (window)
        {
            SDL_DestroyWindow(window);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_PresentToWindowRatio)->Unit(benchmark::kMillisecond);
