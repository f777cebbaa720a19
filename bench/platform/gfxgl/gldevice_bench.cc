//------------------------------------------------------------------------------
//  The GL device on llvmpipe: presenting a 1024x768 frame, and many small
//  draws per frame through the device beside a raw GL loop doing the same
//  work (their ratio is the device's overhead); the raw loop hands its
//  queue to the driver's threads after as many primitives as the device.
//
//  BM_PresentToWindowRatio shows cleared frames on a window of SDL's video
//  driver (X11 when DISPLAY names a display, else the offscreen one) beside
//  a raw SDL and GL program clearing and swapping a window of its own of
//  the same size beside it (a display of 2100 x 800 pixels shows both
//  whole); "ratio" is the device's frame time over the raw one's (1 / ratio
//  is its share of the raw frames per second).
//
//  BM_StageFrameDisplayRatio draws a frame of a stage's kind (a sky dome and
//  41 lit meshes into an off-screen picture with depth, three particle
//  batches, the post pass onto the back buffer, a few GUI quads, Present)
//  on a device on a shown window of the size and on a headless device, in
//  alternating batches; "ratio" is the main thread's CPU time per frame on
//  the window over headless ("window_ms", "headless_ms"). With DISPLAY set
//  the window is on that X display, else on SDL's offscreen driver.
//  "window_faults" and "headless_faults" are the most page faults the main
//  thread took a frame in a batch.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gladapter.h"
#include "platform/gfx/gl/glcontext.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <sys/resource.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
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

/// Untimed frames before a measurement: the first draws of a program make
/// llvmpipe compile its shader variants, hundreds of milliseconds that are
/// no frame's work (the device's programs, wrapped in its prelude and
/// epilogue, compile longest). A first iteration that long also leaves the
/// benchmark library content with one iteration, the compile alone.
void WarmUp(const std::function<void()>& frame, Bench& bench)
{
    for (int i = 0; i < 2; ++i)
    {
        frame();
        bench.Finish();
    }
}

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
            this->Queued(2);
        }
        glBindVertexArray(0);
    }

    /// hands the queue to the driver's threads as often as the device does
    /// (its count runs on across frames, as the device's does between swaps)
    void Queued(uint32_t primitives)
    {
        this->queued += primitives;
        if (this->queued >= GLDevice::SubmitPrimitives)
        {
            glDeleteSync(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
            this->queued = 0;
        }
    }

    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint colour = 0;
    GLuint fbo = 0;
    GLint offset = -1;
    GLint color = -1;
    uint32_t queued = 0;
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
    WarmUp([&] { scene.Frame(); }, bench);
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
    WarmUp([&] { scene.Frame(); }, bench);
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
        WarmUp([&] { deviceScene.Frame(); }, bench);
        WarmUp([&] { rawScene.Frame(); }, bench);
        bench.device->InvalidateGLState();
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

/// a device of the frame's size, with the automatic depth-stencil surface
std::unique_ptr<Device> StageDevice(SDL_Window* window)
{
    GLAdapter adapter;
    PresentParams pp;
    pp.backBufferWidth = Width;
    pp.backBufferHeight = Height;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = Format::D24S8;
    pp.presentationInterval = PresentInterval::Immediate;
    pp.deviceWindow = window;
    std::unique_ptr<Device> d;
    adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &d);
    return d;
}

/// SDL video for the window benchmarks: the X display DISPLAY names, else
/// SDL's offscreen driver; false (the run skipped) without either
bool StartWindowVideo(benchmark::State& state)
{
    setenv("LP_NUM_THREADS", "2", 0);
    if (!getenv("DISPLAY") || !*getenv("DISPLAY"))
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        state.SkipWithError("no SDL video");
        return false;
    }
    return true;
}
}

static void BM_PresentToWindowRatio(benchmark::State& state)
{
    if (!StartWindowVideo(state))
    {
        return;
    }
    {
        SDL_Window* window = OpenWindow("device", 0);
        RawPresenter raw;
        std::unique_ptr<Device> d = (window && raw.context) ? StageDevice(window) : nullptr;
        if (!d)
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

namespace
{
/// A frame of a stage's kind through one device: the resources and the
/// draws, the programs small (the frame's cost on the main thread is the
/// point, not the pixels').
class StageFrame
{
public:
    static const int NumHulls = 41;

    explicit StageFrame(Device* device) : device(device)
    {
        std::vector<VertexElement> mesh(3);
        mesh[1].offset = 12;
        mesh[1].usage = DeclUsage::Normal;
        mesh[2].offset = 24;
        mesh[2].type = DeclType::Float2;
        mesh[2].usage = DeclUsage::TexCoord;
        device->CreateVertexDeclaration(mesh, &this->meshDeclaration);
        std::vector<VertexElement> quad(2);
        quad[1].offset = 12;
        quad[1].type = DeclType::Float2;
        quad[1].usage = DeclUsage::TexCoord;
        device->CreateVertexDeclaration(quad, &this->quadDeclaration);
        std::string log;
        device->CreateProgram(
            "in vec3 POSITION;\nin vec3 NORMAL;\nuniform mat4 ModelViewProjection;\nout vec3 n;\n"
            "void main() { gl_Position = ModelViewProjection * vec4(POSITION, 1.0); n = NORMAL; }\n",
            "in vec3 n;\nuniform vec4 Color;\n"
            "void main() { gfx_Color0 = Color * (0.2 + max(dot(normalize(n), vec3(0.0, 0.8, 0.6)), 0.0)); }\n",
            &this->lit, &log);
        device->CreateProgram("in vec3 POSITION;\nin vec2 TEXCOORD0;\nout vec2 uv;\n"
                              "void main() { gl_Position = vec4(POSITION, 1.0); uv = TEXCOORD0; }\n",
                              "in vec2 uv;\nuniform sampler2D Picture;\nuniform vec4 Color;\n"
                              "void main() { gfx_Color0 = texture(Picture, uv) * Color; }\n",
                              &this->textured, &log);
        this->mvp = this->lit->UniformLocation("ModelViewProjection");
        this->litColor = this->lit->UniformLocation("Color");
        this->quadColor = this->textured->UniformLocation("Color");
        this->MakeSphere();
        device->CreateTexture(Width, Height, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &this->scene);
        device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, &this->sprite);
        LockedRect r;
        if (this->sprite->LockRect(0, &r, nullptr, 0) == Result::Ok)
        {
            memset(r.bits, 0x80, size_t(r.pitch) * 64);
            this->sprite->UnlockRect(0);
        }
    }

    bool IsValid() const { return this->lit && this->textured && this->scene && this->sprite && this->indices; }

    void Frame()
    {
        Device* d = this->device;
        d->BeginScene();
        d->SetRenderTarget(0, this->scene->GetSurfaceLevel(0));
        d->Clear(ClearTarget | ClearZBuffer | ClearStencil, 0xff000000, 1.0f, 0);
        d->SetProgram(this->lit.get());
        d->SetVertexDeclaration(this->meshDeclaration.get());
        d->SetStreamSource(0, this->vertices.get(), 0, 32);
        d->SetIndices(this->indices.get());
        // the sky dome around the camera, then the hulls front to back
        d->SetRenderState(RenderState::ZEnable, ZBufferFalse);
        d->SetRenderState(RenderState::CullMode, CullNone);
        this->DrawSphere(0.0f, 0.0f, 0.9f, 4.0f, 0xff102040);
        d->SetRenderState(RenderState::ZEnable, ZBufferTrue);
        d->SetRenderState(RenderState::ZWriteEnable, 1);
        d->SetRenderState(RenderState::CullMode, CullCCW);
        for (int i = 0; i < NumHulls; ++i)
        {
            this->DrawSphere(float(i % 7) / 3.5f - 0.85f, float(i / 7) / 3.0f - 0.8f, 0.5f + 0.01f * float(i), 0.12f,
                             0xff808080 + uint32_t(i));
        }
        // glowing particles, added on top
        d->SetRenderState(RenderState::ZWriteEnable, 0);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::SrcBlend, BlendOne);
        d->SetRenderState(RenderState::DestBlend, BlendOne);
        d->SetProgram(this->textured.get());
        d->SetVertexDeclaration(this->quadDeclaration.get());
        d->SetTexture(0, this->sprite.get());
        for (int batch = 0; batch < 3; ++batch)
        {
            this->DrawQuads(100, 0.02f, float(batch) * 0.1f);
        }
        // the post pass onto the back buffer, then the GUI
        d->SetRenderTarget(0, d->GetBackBuffer());
        d->SetRenderState(RenderState::ZEnable, ZBufferFalse);
        d->SetRenderState(RenderState::AlphaBlendEnable, 0);
        d->SetTexture(0, this->scene.get());
        this->DrawQuads(1, 1.0f, 0.0f);
        d->SetRenderState(RenderState::AlphaBlendEnable, 1);
        d->SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
        d->SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
        d->SetTexture(0, this->sprite.get());
        this->DrawQuads(40, 0.03f, 0.5f);
        d->EndScene();
        d->Present();
    }

private:
    struct MeshVertex
    {
        float position[3];
        float normal[3];
        float uv[2];
    };
    struct QuadVertex
    {
        float position[3];
        float uv[2];
    };

    void MakeSphere()
    {
        const int rings = 16;
        const int segments = 32;
        std::vector<MeshVertex> v;
        for (int r = 0; r <= rings; ++r)
        {
            for (int s = 0; s <= segments; ++s)
            {
                const float theta = 3.14159265f * float(r) / float(rings);
                const float phi = 6.2831853f * float(s) / float(segments);
                const float n[3] = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                v.push_back({{n[0], n[1], n[2]}, {n[0], n[1], n[2]}, {float(s) / segments, float(r) / rings}});
            }
        }
        std::vector<uint16_t> i;
        for (int r = 0; r < rings; ++r)
        {
            for (int s = 0; s < segments; ++s)
            {
                const uint16_t a = uint16_t(r * (segments + 1) + s);
                const uint16_t b = uint16_t(a + segments + 1);
                const uint16_t quad[6] = {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)};
                i.insert(i.end(), quad, quad + 6);
            }
        }
        this->numVertices = uint32_t(v.size());
        this->numTriangles = uint32_t(i.size() / 3);
        const uint32_t vertexBytes = uint32_t(v.size() * sizeof(MeshVertex));
        const uint32_t indexBytes = uint32_t(i.size() * sizeof(uint16_t));
        std::unique_ptr<VertexBuffer> vb;
        std::unique_ptr<IndexBuffer> ib;
        if (this->device->CreateVertexBuffer(vertexBytes, 0, Pool::Managed, &vb) != Result::Ok ||
            this->device->CreateIndexBuffer(indexBytes, 0, Format::Index16, Pool::Managed, &ib) != Result::Ok)
        {
            return;
        }
        void* p = nullptr;
        vb->Lock(0, 0, &p, 0);
        memcpy(p, v.data(), vertexBytes);
        vb->Unlock();
        ib->Lock(0, 0, &p, 0);
        memcpy(p, i.data(), indexBytes);
        ib->Unlock();
        this->vertices = std::move(vb);
        this->indices = std::move(ib);
    }

    /// the sphere at (x, y) in clip space, depth z, of the radius
    void DrawSphere(float x, float y, float z, float radius, uint32_t color)
    {
        const float m[16] = {radius, 0, 0, 0, 0, radius * 1.33f, 0, 0, 0, 0, radius * 0.1f, 0, x, y, z, 1};
        const float c[4] = {float((color >> 16) & 0xff) / 255.0f, float((color >> 8) & 0xff) / 255.0f,
                            float(color & 0xff) / 255.0f, 1.0f};
        this->lit->SetMatrix(this->mvp, m);
        this->lit->SetVector(this->litColor, c);
        this->device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, this->numVertices, 0,
                                           this->numTriangles);
    }

    /// n quads of the size in a row from (-1 + offset, offset), from memory
    void DrawQuads(int n, float size, float offset)
    {
        this->quadVertices.clear();
        for (int q = 0; q < n; ++q)
        {
            const float x = n == 1 ? -1.0f : -1.0f + offset + 2.0f * float(q) / float(n);
            const float y = n == 1 ? -1.0f : offset;
            const float s = n == 1 ? 2.0f : size;
            const QuadVertex corners[6] = {{{x, y, 0.5f}, {0, 1}},         {{x, y + s, 0.5f}, {0, 0}},
                                           {{x + s, y, 0.5f}, {1, 1}},     {{x + s, y, 0.5f}, {1, 1}},
                                           {{x, y + s, 0.5f}, {0, 0}},     {{x + s, y + s, 0.5f}, {1, 0}}};
            this->quadVertices.insert(this->quadVertices.end(), corners, corners + 6);
        }
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        this->textured->SetVector(this->quadColor, white);
        this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(2 * n), this->quadVertices.data(),
                                      sizeof(QuadVertex));
    }

    Device* device;
    std::unique_ptr<VertexDeclaration> meshDeclaration;
    std::unique_ptr<VertexDeclaration> quadDeclaration;
    std::unique_ptr<Program> lit;
    std::unique_ptr<Program> textured;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    std::unique_ptr<Texture> scene;
    std::unique_ptr<Texture> sprite;
    std::vector<QuadVertex> quadVertices;
    uint32_t numVertices = 0;
    uint32_t numTriangles = 0;
    int mvp = -1;
    int litColor = -1;
    int quadColor = -1;
};

double MainThreadSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

long MainThreadPageFaults()
{
    rusage usage;
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

/// the main thread's CPU seconds per frame over a batch, the rasteriser's
/// threads waited for after every frame (their time is not the main
/// thread's); also its page faults per frame
double BatchSeconds(StageFrame& frame, int frames, double* faults)
{
    double sum = 0.0;
    long faulted = 0;
    for (int i = 0; i < frames; ++i)
    {
        const double start = MainThreadSeconds();
        const long startFaults = MainThreadPageFaults();
        frame.Frame();
        sum += MainThreadSeconds() - start;
        faulted += MainThreadPageFaults() - startFaults;
        glFinish();
    }
    *faults = double(faulted) / frames;
    return sum / frames;
}
}

static void BM_StageFrameDisplayRatio(benchmark::State& state)
{
    if (!StartWindowVideo(state))
    {
        return;
    }
    {
        SDL_Window* window = OpenWindow("stage", 0);
        std::unique_ptr<Device> onWindow = window ? StageDevice(window) : nullptr;
        // GL allows one current context a thread across EGL and the
        // window's interface: each batch lets go of the other's first
        SDL_GL_MakeCurrent(window, nullptr);
        std::unique_ptr<Device> headless = StageDevice(nullptr);
        std::unique_ptr<StageFrame> headlessFrame = headless ? std::make_unique<StageFrame>(headless.get()) : nullptr;
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        auto* windowDevice = static_cast<GLDevice*>(onWindow.get());
        if (windowDevice)
        {
            windowDevice->Context()->MakeCurrent();
        }
        std::unique_ptr<StageFrame> windowFrame = windowDevice ? std::make_unique<StageFrame>(windowDevice) : nullptr;
        if (!windowFrame || !headlessFrame || !windowFrame->IsValid() || !headlessFrame->IsValid())
        {
            state.SkipWithError("no GL window or no headless device");
        }
        else
        {
            const int frames = getenv("OSTREL_BENCH_SMOKE") ? 1 : 10;
            auto* headlessDevice = static_cast<GLDevice*>(headless.get());
            double bestWindow = 1e30;
            double bestHeadless = 1e30;
            double faults = 0.0;
            double windowFaults = 0.0;
            double headlessFaults = 0.0;
            for (auto _ : state)
            {
                SDL_GL_MakeCurrent(window, nullptr);
                headlessDevice->Context()->MakeCurrent();
                bestHeadless = std::min(bestHeadless, BatchSeconds(*headlessFrame, frames, &faults));
                headlessFaults = std::max(headlessFaults, faults);
                eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
                windowDevice->Context()->MakeCurrent();
                bestWindow = std::min(bestWindow, BatchSeconds(*windowFrame, frames, &faults));
                windowFaults = std::max(windowFaults, faults);
            }
            state.counters["ratio"] = bestWindow / bestHeadless;
            state.counters["window_ms"] = 1e3 * bestWindow;
            state.counters["headless_ms"] = 1e3 * bestHeadless;
            // freed memory faulted in again every frame is what made a
            // window cost ten times headless
            state.counters["window_faults"] = windowFaults;
            state.counters["headless_faults"] = headlessFaults;
            state.SetLabel(std::string(SDL_GetCurrentVideoDriver()) +
                           (windowDevice->RendersToWindow() ? ", into the window" : ", through a framebuffer"));
        }
        // each device goes with its own context current
        SDL_GL_MakeCurrent(window, nullptr);
        if (headless)
        {
            static_cast<GLDevice*>(headless.get())->Context()->MakeCurrent();
        }
        headlessFrame.reset();
        headless.reset();
        if (windowDevice)
        {
            windowDevice->Context()->MakeCurrent();
        }
        windowFrame.reset();
        onWindow.reset();
        if (window)
        {
            SDL_DestroyWindow(window);
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_StageFrameDisplayRatio)->Unit(benchmark::kMillisecond)->Iterations(8);
