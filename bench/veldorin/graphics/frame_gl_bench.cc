//------------------------------------------------------------------------------
//  A whole frame of the graphics layer on the GL device (llvmpipe, 2
//  threads, 1024 x 768): the movers step, the server begins the frame (the
//  visibility search), the camera's entities attach their render contexts,
//  the scene server draws them lit by the sun through the render path and
//  the frame is presented. Beside it a raw GL program of our own draws the
//  same cubes (those the camera saw that frame, with the same matrices and
//  one lit shader) into a framebuffer of the same size.
//
//  Counters: "fps" of the server, "cubes" drawn per frame, "ratio" (server
//  frame time / raw frame time), "allocs/frame" of the server's frames
//  after a warm-up turn (must be 0).
//------------------------------------------------------------------------------
#include "benchlevel.h"
#include "platform/gfx/gl/gldevice.h"
#include "platform/gfx/gl/glinc.h"
#include "support/heapcount.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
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
uniform vec3 LightDir;
out vec4 color;
void main()
{
    vec3 lit = vec3(0.2) + vec3(max(dot(normalize(n), LightDir), 0.0));
    color = vec4(vec3(1.0, 0.5, 0.25) * lit, 1.0);
}
)";

/// the cubes straight against GL, into a framebuffer of the display's size
class RawScene
{
public:
    RawScene(int w, int h) :
        width(w),
        height(h)
    {
        GLuint vs = Compile(GL_VERTEX_SHADER, RawVertex);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, RawFragment);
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
        this->lightDir = glGetUniformLocation(this->program, "LightDir");

        const meshfiles::Mesh cube = meshfiles::Cube();
        std::vector<float> vertices;
        for (int v = 0; v < cube.NumVertices(); v++)
        {
            vertices.insert(vertices.end(), &cube.vertices[v * cube.width], &cube.vertices[v * cube.width] + 6);
        }
        std::vector<uint16_t> indices(cube.indices.begin(), cube.indices.end());
        glGenVertexArrays(1, &this->vao);
        glBindVertexArray(this->vao);
        glGenBuffers(1, &this->vbo);
        glBindBuffer(GL_ARRAY_BUFFER, this->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &this->ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, this->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<void*>(12));
        glBindVertexArray(0);
        glGenRenderbuffers(2, this->buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, this->width, this->height);
        glBindRenderbuffer(GL_RENDERBUFFER, this->buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, this->width, this->height);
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
    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;

    /// the models of the cubes to draw and the camera's view-projection
    void Frame(const std::vector<matrix44>& models, const matrix44& viewProjection, const vector3& towardsLight)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, this->fbo);
        glViewport(0, 0, this->width, this->height);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0.25f, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(this->program);
        glUniform3f(this->lightDir, towardsLight.x, towardsLight.y, towardsLight.z);
        glBindVertexArray(this->vao);
        for (const matrix44& m : models)
        {
            const matrix44 full = m * viewProjection;
            glUniformMatrix4fv(this->model, 1, GL_FALSE, &m.m[0][0]);
            glUniformMatrix4fv(this->mvp, 1, GL_FALSE, &full.m[0][0]);
            glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }

private:
    static GLuint Compile(GLenum stage, const char* text)
    {
        GLuint s = glCreateShader(stage);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    }

    int width;
    int height;
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint buffers[2] = {0, 0};
    GLuint fbo = 0;
    GLint model = -1;
    GLint mvp = -1;
    GLint lightDir = -1;
};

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
    long serverAllocations = 0;
    {
        RawScene raw(width, height);
        for (auto _ : state)
        {
            const auto t0 = std::chrono::steady_clock::now();
            const long allocationsBefore = heapcount::Allocations().load();
            scene.Move(frame++);
            if (server->BeginRender())
            {
                server->Render();
                server->EndRender();
            }
            serverAllocations += heapcount::Allocations().load() - allocationsBefore;
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            SeenModels(scene, models);
            const matrix44 viewProjection = scene.level->GetCamera()->GetViewProjection();
            const auto t2 = std::chrono::steady_clock::now();
            raw.Frame(models, viewProjection, towardsLight);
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
    state.counters["allocs/frame"] = double(serverAllocations) / frames;
}
BENCHMARK(BM_WholeFrameOfTheLevelGL)->Unit(benchmark::kMillisecond)->UseRealTime();
}
