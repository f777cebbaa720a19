#ifndef TESTS_PLATFORM_GFXGL_GLTESTDEVICE_H
#define TESTS_PLATFORM_GFXGL_GLTESTDEVICE_H
//------------------------------------------------------------------------------
//  A headless GL device of a small size, with helpers to draw screen-space
//  quads and read the back buffer or a render target back. The fixture
//  GLDeviceOnWindowOrNot runs a test twice: headless, and on a window of
//  SDL's offscreen driver, where the back buffer is the window's own
//  framebuffer.
//------------------------------------------------------------------------------
#include "platform/gfx/gl/gladapter.h"
#include "platform/gfx/gl/gldevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace gltest
{
using namespace platform::gfx;

/// one element of a vertex declaration
inline VertexElement Element(uint16_t offset, DeclType type, DeclUsage usage, uint8_t index = 0,
                             uint16_t stream = 0)
{
    VertexElement e;
    e.stream = stream;
    e.offset = offset;
    e.type = type;
    e.usage = usage;
    e.usageIndex = index;
    return e;
}

/// Position in pixels (Direct3D screen space: x right, y down), depth, uv.
struct ScreenVertex
{
    float x, y, z;
    float u, v;
};

class GLDeviceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // llvmpipe renders the same pixels for a fixed thread count
        setenv("LP_NUM_THREADS", "1", 1);
    }

    void SetUp() override { this->Open(64, 64); }

    void Open(uint32_t width, uint32_t height)
    {
        this->device.reset();
        this->CloseWindow();
        PresentParams pp;
        pp.backBufferWidth = width;
        pp.backBufferHeight = height;
        pp.backBufferFormat = Format::X8R8G8B8;
        pp.enableAutoDepthStencil = true;
        pp.autoDepthStencilFormat = Format::D24S8;
        if (this->onWindow)
        {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
            this->window = SDL_CreateWindow("gl test", 0, 0, int(width), int(height),
                                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            ASSERT_NE(this->window, nullptr) << SDL_GetError();
            pp.deviceWindow = this->window;
        }
        std::unique_ptr<Device> d;
        ASSERT_EQ(this->adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &d), Result::Ok)
            << this->adapter.LastError();
        this->device.reset(static_cast<GLDevice*>(d.release()));
        ASSERT_EQ(this->onWindow, this->device->RendersToWindow());
    }

    void CloseWindow()
    {
        if (this->window)
        {
            SDL_DestroyWindow(this->window);
            this->window = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    void TearDown() override
    {
        this->program.reset();
        this->declaration.reset();
        this->device.reset();
        this->CloseWindow();
    }

    /// Position-and-uv declaration plus a program that maps pixel positions
    /// to clip space (the engine's convention: y down, depth as given) and
    /// writes the uniform colour or the texture.
    void UseScreenProgram(bool textured)
    {
        const std::vector<VertexElement> elements = {Element(0, DeclType::Float3, DeclUsage::Position),
                                                     Element(12, DeclType::Float2, DeclUsage::TexCoord)};
        ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
        const std::string vs =
            "in vec3 POSITION;\n"
            "in vec2 TEXCOORD0;\n"
            "uniform vec2 TargetSize;\n"
            "out vec2 uv;\n"
            "void main() {\n"
            "    uv = TEXCOORD0;\n"
            "    gl_Position = vec4(POSITION.x / TargetSize.x * 2.0 - 1.0,\n"
            "                       1.0 - POSITION.y / TargetSize.y * 2.0, POSITION.z, 1.0);\n"
            "}\n";
        const std::string fs = textured ? "in vec2 uv;\n"
                                          "uniform sampler2D Map;\n"
                                          "void main() { gfx_Color0 = texture(Map, uv); }\n"
                                        : "in vec2 uv;\n"
                                          "uniform vec4 Color;\n"
                                          "void main() { gfx_Color0 = Color; }\n";
        std::string log;
        ASSERT_EQ(this->device->CreateProgram(vs, fs, &this->program, &log), Result::Ok) << log;
        this->device->SetProgram(this->program.get());
        this->device->SetVertexDeclaration(this->declaration.get());
        this->SetTargetSize(this->device->GetBackBuffer()->Width(), this->device->GetBackBuffer()->Height());
        if (textured)
        {
            this->program->SetInt(this->program->UniformLocation("Map"), 0);
        }
    }

    void SetTargetSize(uint32_t w, uint32_t h)
    {
        const float size[4] = {float(w), float(h), 0.0f, 0.0f};
        this->program->SetVector(this->program->UniformLocation("TargetSize"), size);
    }

    void SetColor(float r, float g, float b, float a)
    {
        const float c[4] = {r, g, b, a};
        this->program->SetVector(this->program->UniformLocation("Color"), c);
    }

    /// A rectangle of pixel edges as two triangles, clockwise on screen.
    static std::vector<ScreenVertex> Quad(float left, float top, float right, float bottom, float z)
    {
        return {{left, top, z, 0, 0},     {right, top, z, 1, 0},    {left, bottom, z, 0, 1},
                {right, top, z, 1, 0},    {right, bottom, z, 1, 1}, {left, bottom, z, 0, 1}};
    }

    Result DrawTriangles(const std::vector<ScreenVertex>& v)
    {
        return this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(v.size() / 3), v.data(),
                                             sizeof(ScreenVertex));
    }

    /// The pixels of a 32-bit render target, row 0 first.
    std::vector<uint32_t> ReadBack(Surface* target)
    {
        std::unique_ptr<Surface> copy;
        EXPECT_EQ(this->device->CreateOffscreenPlainSurface(target->Width(), target->Height(), target->GetFormat(),
                                                            Pool::SystemMem, &copy),
                  Result::Ok);
        EXPECT_EQ(this->device->GetRenderTargetData(target, copy.get()), Result::Ok);
        const uint32_t* p = reinterpret_cast<const uint32_t*>(copy->MemoryData());
        return std::vector<uint32_t>(p, p + target->Width() * target->Height());
    }

    std::vector<uint32_t> ReadBackBuffer() { return this->ReadBack(this->device->GetBackBuffer()); }

    /// open the device on a window of SDL's offscreen driver
    bool onWindow = false;
    SDL_Window* window = nullptr;
    GLAdapter adapter;
    std::unique_ptr<GLDevice> device;
    std::unique_ptr<VertexDeclaration> declaration;
    std::unique_ptr<Program> program;
};

/// the test headless (false) and on a window (true)
class GLDeviceOnWindowOrNot : public GLDeviceTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        this->onWindow = this->GetParam();
        GLDeviceTest::SetUp();
    }
};
}
#endif
