/*
 * Tests the GL device by drawing into its back buffer and reading the pixels back. The
 * parameterized fixture from gltestdevice.h supplies the device, shader program, vertex
 * declaration and the readback helper. The tests cover indexed draws, per-instance streams, the
 * light block seen by programs and compile-error reporting. A last test creates a device on a
 * hidden SDL window and checks presenting, gamma ramps and cursor calls.
 */
#include "gltestdevice.h"

#include "platform/gfx/gl/glcontext.h"

#include <SDL.h>

#include <cstring>

using namespace gltest;

namespace
{
// Counts pixels equal to 0xffffffff, so only fully opaque pure white counts; blended or partly
// covered pixels do not.
int CountWhite(const std::vector<uint32_t>& pixels)
{
    int n = 0;
    for (uint32_t p : pixels)
    {
        n += p == 0xffffffffu ? 1 : 0;
    }
    return n;
}

// Creates a write-only managed vertex buffer of exactly data.size()*sizeof(T) bytes and fills it
// from offset 0 with one memcpy. Failures are recorded with non-fatal EXPECTs, so the caller still
// gets a result.
template <class T>
std::unique_ptr<VertexBuffer> MakeVertices(Device* device, const std::vector<T>& data)
{
    std::unique_ptr<VertexBuffer> vb;
    EXPECT_EQ(device->CreateVertexBuffer(uint32_t(data.size() * sizeof(T)), UsageWriteOnly, Pool::Managed, &vb),
              Result::Ok);
    void* p = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), Result::Ok);
    memcpy(p, data.data(), data.size() * sizeof(T));
    EXPECT_EQ(vb->Unlock(), Result::Ok);
    return vb;
}
}

// The first quad covers 8x8 = 64 pixels at the origin, and the second covers 16x16 = 256 pixels
// from (32,32). A count of 256 therefore shows that only the second quad was drawn.
TEST_P(GLDeviceOnWindowOrNot, IndexedDrawsFromBuffersHonourBaseVertexAndStartIndex)
{
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    // two quads in one buffer; the second is drawn through base vertex 4
    std::vector<ScreenVertex> v = {{0, 0, 0.5f, 0, 0},   {8, 0, 0.5f, 0, 0},   {0, 8, 0.5f, 0, 0},
                                   {8, 8, 0.5f, 0, 0},   {32, 32, 0.5f, 0, 0}, {48, 32, 0.5f, 0, 0},
                                   {32, 48, 0.5f, 0, 0}, {48, 48, 0.5f, 0, 0}};
    std::unique_ptr<VertexBuffer> vb = MakeVertices(this->device.get(), v);
    std::unique_ptr<IndexBuffer> ib;
    ASSERT_EQ(this->device->CreateIndexBuffer(16 * 2, 0, Format::Index16, Pool::Managed, &ib), Result::Ok);
    void* p = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), Result::Ok);
    // The leading 9s lie beyond the eight vertices and would draw garbage if start index 4 were
    // ignored. The six unlisted entries are zero.
    const uint16_t indices[16] = {9, 9, 9, 9, 0, 1, 2, 1, 3, 2};
    memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    this->device->SetStreamSource(0, vb.get(), 0, sizeof(ScreenVertex));
    this->device->SetIndices(ib.get());
    this->device->BeginScene();
    // Start index 4 reads 0,1,2,1,3,2, and base vertex 4 shifts them to vertices 4..7.
    ASSERT_EQ(this->device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 0, 4, 4, 2), Result::Ok);
    // Two triangles need six indices, and 14+6 = 20 overruns the 16-entry buffer, so the device
    // must reject the call.
    EXPECT_EQ(this->device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 14, 2), Result::InvalidCall);
    this->device->EndScene();
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    EXPECT_EQ(CountWhite(pixels), 16 * 16);
    // Row 40, column 40 of the 64-pixel-wide buffer lies inside the second quad.
    EXPECT_EQ(pixels[size_t(40) * 64 + 40], 0xffffffffu);
}

// Stream 0 repeats one quad three times. Stream 1 supplies one offset per instance, and that
// offset is added in the vertex shader.
TEST_P(GLDeviceOnWindowOrNot, InstanceStreamsAdvanceOncePerInstance)
{
    // The second element feeds the TEXCOORD4 attribute that the vertex shader adds to POSITION.
    const std::vector<VertexElement> elements = {Element(0, DeclType::Float2, DeclUsage::Position),
                                                 Element(0, DeclType::Float2, DeclUsage::TexCoord, 4, 1)};
    ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
    std::string log;
    // Dividing by 32 and subtracting 1 maps pixel coordinates 0..64 onto clip space -1..1. For
    // example, x = 36 becomes 0.125.
    ASSERT_EQ(this->device->CreateProgram("in vec2 POSITION;\nin vec2 TEXCOORD4;\n"
                                          "void main() { gl_Position = vec4((POSITION + TEXCOORD4) / 32.0 - 1.0, 0.5, 1.0); }\n",
                                          "void main() { gfx_Color0 = vec4(1.0); }\n", &this->program, &log),
              Result::Ok)
        << log;
    this->device->SetProgram(this->program.get());
    this->device->SetVertexDeclaration(this->declaration.get());
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    struct Vec2
    {
        float x, y;
    };
    std::unique_ptr<VertexBuffer> quad = MakeVertices<Vec2>(this->device.get(), {{0, 0}, {4, 0}, {0, 4}, {4, 4}});
    std::unique_ptr<VertexBuffer> offsets = MakeVertices<Vec2>(this->device.get(), {{0, 0}, {16, 0}, {32, 0}});
    std::unique_ptr<IndexBuffer> ib;
    ASSERT_EQ(this->device->CreateIndexBuffer(12, 0, Format::Index16, Pool::Managed, &ib), Result::Ok);
    void* p = nullptr;
    ib->Lock(0, 0, &p, 0);
    const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    this->device->SetStreamSource(0, quad.get(), 0, sizeof(Vec2));
    this->device->SetStreamSource(1, offsets.get(), 0, sizeof(Vec2));
    // IndexedData with count 3 makes one indexed draw run three instances over stream 0.
    ASSERT_EQ(this->device->SetStreamSourceFreq(0, StreamFrequency::IndexedData, 3), Result::Ok);
    // With InstanceData and 1, stream 1 advances one element per instance, giving offsets 0, 16
    // and 32.
    ASSERT_EQ(this->device->SetStreamSourceFreq(1, StreamFrequency::InstanceData, 1), Result::Ok);
    this->device->SetIndices(ib.get());
    this->device->BeginScene();
    // Each instance draws a 4x4 quad, so three disjoint quads give 48 white pixels.
    ASSERT_EQ(this->device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 4, 0, 2), Result::Ok);
    this->device->EndScene();
    // three quads of 4x4 pixels, 16 pixels apart
    EXPECT_EQ(CountWhite(this->ReadBackBuffer()), 3 * 4 * 4);
}

// The fragment shader copies light values into colour channels, so the read-back pixel shows what
// the program received.
TEST_P(GLDeviceOnWindowOrNot, ProgramsReadTheLightBlock)
{
    std::vector<VertexElement> elements(1);
    ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
    std::string log;
    ASSERT_EQ(this->device->CreateProgram(
                  "in vec3 POSITION;\nvoid main() { gl_Position = vec4(POSITION, 1.0); }\n",
                  "void main() { gfx_Color0 = vec4(gfx_Ambient.r, gfx_Light[1].diffuse.g, gfx_Light[1].cone.z / 3.0, 1.0); }\n",
                  &this->program, &log),
              Result::Ok)
        << log;
    this->device->SetProgram(this->program.get());
    this->device->SetVertexDeclaration(this->declaration.get());
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    // Red byte 0x80 gives gfx_Ambient.r ≈ 0.502, which reads back as 0x80 in the red channel.
    this->device->SetRenderState(RenderState::Ambient, 0xff800000);
    Light light;
    light.type = LightType::Directional;
    light.diffuse = {0.0f, 1.0f, 0.0f, 1.0f};
    ASSERT_EQ(this->device->SetLight(1, light), Result::Ok);
    ASSERT_EQ(this->device->LightEnable(1, true), Result::Ok);
    // The two triangles cover all of clip space, so every pixel, including index 100, is written.
    // Each vertex is three floats, which matches the 12-byte stride.
    const float quad[6][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}, {-1, -1, 0.5f}};
    this->device->BeginScene();
    this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 12);
    this->device->EndScene();
    // The expected ARGB value is alpha ff, red 80 from the ambient value, green ff from diffuse.g
    // of light 1, and blue ff. The blue value means cone.z/3 reaches 1 for this light.
    EXPECT_EQ(this->ReadBackBuffer()[100], 0xff80ffffu);
}

// The vertex shader uses an identifier that is never declared, so compilation must fail.
TEST_P(GLDeviceOnWindowOrNot, CompileErrorsComeBackAsText)
{
    std::string log;
    EXPECT_EQ(this->device->CreateProgram("void main() { gl_Position = undefinedThing; }\n",
                                          "void main() { gfx_Color0 = vec4(1.0); }\n", &this->program, &log),
              Result::Fail);
    // The log must name the failing stage and the offending identifier, and no program may be left
    // behind.
    EXPECT_NE(log.find("vertex shader"), std::string::npos) << log;
    EXPECT_NE(log.find("undefinedThing"), std::string::npos) << log;
    EXPECT_EQ(this->program, nullptr);
}

// The window is 32x16 while the back buffer is 64x32, so the back buffer size comes from
// PresentParams, not from the window.
TEST(GLWindowDevice, PresentsIntoAnSDLWindow)
{
    // the test environment selects SDL's offscreen driver, which offers GL
    setenv("LP_NUM_THREADS", "1", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("gfx", 0, 0, 32, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    // Without a GL-capable window the test is skipped. The video subsystem is shut down first
    // because GTEST_SKIP returns at once.
    if (!window)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GL window: " << SDL_GetError();
    }
    {
        // The inner block destroys the device before the window is destroyed and SDL video is shut
        // down.
        GLAdapter adapter;
        PresentParams pp;
        pp.backBufferWidth = 64;
        pp.backBufferHeight = 32;
        pp.deviceWindow = window;
        std::unique_ptr<Device> device;
        ASSERT_EQ(adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &device), Result::Ok) << adapter.LastError();
        EXPECT_TRUE(static_cast<GLDevice*>(device.get())->Context()->HasWindow());
        device->Clear(ClearTarget, 0xff3f7fbf, 1.0f, 0);
        EXPECT_EQ(device->Present(), Result::Ok);
        // presenting leaves the back buffer as it was
        std::unique_ptr<Surface> copy;
        ASSERT_EQ(device->CreateOffscreenPlainSurface(64, 32, Format::X8R8G8B8, Pool::SystemMem, &copy), Result::Ok);
        ASSERT_EQ(device->GetRenderTargetData(device->GetBackBuffer(), copy.get()), Result::Ok);
        // The last pixel of the copy must still hold the clear colour after Present.
        EXPECT_EQ(reinterpret_cast<const uint32_t*>(copy->MemoryData())[64 * 32 - 1], 0xff3f7fbfu);

        GammaRamp ramp;
        for (int i = 0; i < 256; ++i)
        {
            // The ramp maps entry i to i*256, so entry 255 holds 65280.
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = uint16_t(i * 256);
        }
        EXPECT_EQ(device->SetGammaRamp(ramp, true), Result::Ok);
        EXPECT_EQ(device->GetGammaRamp().red[255], 255 * 256);
        std::unique_ptr<Surface> cursor;
        ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 32, Format::A8R8G8B8, Pool::SystemMem, &cursor), Result::Ok);
        EXPECT_EQ(device->SetCursorProperties(3, 4, cursor.get()), Result::Ok);
        // Hotspot x = 40 lies outside the 32-pixel-wide cursor surface, while (3,4) lies inside.
        EXPECT_EQ(device->SetCursorProperties(40, 4, cursor.get()), Result::InvalidCall);
        // ShowCursor returns the previous visibility: false at first, then true after the first
        // call shows the cursor.
        EXPECT_FALSE(device->ShowCursor(true));
        EXPECT_TRUE(device->ShowCursor(false));
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
