/*
 * Tests, run headless and on a window, of scaling copies between render targets, of which rows of
 * a cube face sample at the top, and of dynamic vertex buffers refilled each frame. Each test
 * reads exact pixels back from the device, so a vertical flip or stale data shows up as a wrong
 * colour at a known index.
 */
#include "gltestdevice.h"

#include <cstring>

using namespace gltest;

TEST_P(GLDeviceOnWindowOrNot, StretchRectScalesBetweenTargetsWithoutFlipping)
{
    // top half red, bottom half green, then the back buffer shrunk to 8x8
    Viewport top;
    // These are rows 0 to 31 of the 64x64 back buffer; the copy moved to y 32 covers the rest, so
    // each Clear fills one half.
    top.width = 64;
    top.height = 32;
    this->device->SetViewport(top);
    this->device->Clear(ClearTarget, 0xffff0000, 1.0f, 0);
    Viewport bottom = top;
    bottom.y = 32;
    this->device->SetViewport(bottom);
    this->device->Clear(ClearTarget, 0xff00ff00, 1.0f, 0);

    std::unique_ptr<Texture> small;
    ASSERT_EQ(this->device->CreateTexture(8, 8, 1, UsageRenderTarget, Format::X8R8G8B8, Pool::Default, &small),
              Result::Ok);
    // Null rectangles stretch the whole back buffer onto the whole 8x8 level, eight pixels to one
    // in each direction; point filtering keeps the colours exact.
    ASSERT_EQ(this->device->StretchRect(this->device->GetBackBuffer(), nullptr, small->GetSurfaceLevel(0), nullptr,
                                        TextureFilter::Point),
              Result::Ok);
    // This rectangle is one pixel wider than the back buffer, so the call is refused; the reads
    // below still expect the first copy's result, so the refused call must leave the target
    // untouched.
    Rect outside = {0, 0, 65, 64};
    EXPECT_EQ(this->device->StretchRect(this->device->GetBackBuffer(), &outside, small->GetSurfaceLevel(0), nullptr,
                                        TextureFilter::Point),
              Result::InvalidCall);
    std::vector<uint32_t> pixels = this->ReadBack(small->GetSurfaceLevel(0));
    // Index 3*8+7 ends row 3 and 4*8 starts row 4: red down to row 3 and green from row 4 means
    // nothing was flipped.
    EXPECT_EQ(pixels[0], 0xffff0000u);
    EXPECT_EQ(pixels[3 * 8 + 7], 0xffff0000u);
    EXPECT_EQ(pixels[4 * 8], 0xff00ff00u);
    EXPECT_EQ(pixels[63], 0xff00ff00u);
}

TEST_P(GLDeviceOnWindowOrNot, CubeFacesSampleWithRowZeroAtTheTop)
{
    std::unique_ptr<CubeTexture> cube;
    ASSERT_EQ(this->device->CreateCubeTexture(4, 1, 0, Format::A8R8G8B8, Pool::Managed, &cube), Result::Ok);
    for (uint32_t face = 0; face < 6; ++face)
    {
        LockedRect locked;
        ASSERT_EQ(cube->LockRect(CubeFace(face), 0, &locked, nullptr, 0), Result::Ok);
        for (uint32_t y = 0; y < 4; ++y)
        {
            uint32_t c = face == 0 ? (y < 2 ? 0xffff0000u : 0xff00ff00u) : 0xff0000ffu;
            uint32_t row[4] = {c, c, c, c};
            // Rows step by the pitch the lock reports.
            memcpy(static_cast<uint8_t*>(locked.bits) + y * uint32_t(locked.pitch), row, sizeof(row));
        }
        cube->UnlockRect(CubeFace(face), 0);
    }
    std::vector<VertexElement> elements(1);
    ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
    std::string log;
    ASSERT_EQ(this->device->CreateProgram(
                  "in vec3 POSITION;\nout vec2 p;\n"
                  "void main() { p = POSITION.xy; gl_Position = vec4(POSITION, 1.0); }\n",
                  "in vec2 p;\nuniform samplerCube Cube;\n"
                  "void main() { gfx_Color0 = texture(Cube, vec3(1.0, p.y > 0.0 ? 0.5 : -0.5, 0.0)); }\n",
                  &this->program, &log),
              Result::Ok)
        << log;
    // The sampler uniform and SetTexture both use unit 2, so the two must agree for the face
    // colours to appear.
    this->program->SetInt(this->program->UniformLocation("Cube"), 2);
    this->device->SetTexture(2, cube.get());
    this->device->SetProgram(this->program.get());
    this->device->SetVertexDeclaration(this->declaration.get());
    this->device->SetRenderState(RenderState::CullMode, CullNone);
    const float quad[6][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}, {-1, -1, 0.5f}};
    this->device->BeginScene();
    this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, 12);
    this->device->EndScene();
    std::vector<uint32_t> pixels = this->ReadBackBuffer();
    // up in the direction (y > 0) is the top of the +X face
    EXPECT_EQ(pixels[size_t(8) * 64 + 8], 0xffff0000u);
    // Row 56 lies below the middle, where the shader samples at y -0.5, which is the lower rows of
    // the face.
    EXPECT_EQ(pixels[size_t(56) * 64 + 8], 0xff00ff00u);
}

TEST_P(GLDeviceOnWindowOrNot, DynamicBuffersRedrawWhatEachLockWrote)
{
    this->UseScreenProgram(false);
    this->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    std::unique_ptr<VertexBuffer> vb;
    ASSERT_EQ(this->device->CreateVertexBuffer(6 * sizeof(ScreenVertex), UsageDynamic | UsageWriteOnly, Pool::Default,
                                               &vb),
              Result::Ok);
    this->device->SetStreamSource(0, vb.get(), 0, sizeof(ScreenVertex));
    int lit[2] = {0, 0};
    for (int frame = 0; frame < 2; ++frame)
    {
        // The quads are 8x8 and then 16x16 pixels, both drawn through one buffer; a draw that
        // still used the first frame's vertices would light 64 pixels both times.
        std::vector<ScreenVertex> q = frame == 0 ? Quad(0, 0, 8, 8, 0.5f) : Quad(0, 0, 16, 16, 0.5f);
        void* p = nullptr;
        ASSERT_EQ(vb->Lock(0, 0, &p, LockDiscard), Result::Ok);
        memcpy(p, q.data(), q.size() * sizeof(ScreenVertex));
        vb->Unlock();
        this->device->Clear(ClearTarget, 0xff000000, 1.0f, 0);
        this->device->BeginScene();
        ASSERT_EQ(this->device->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::Ok);
        this->device->EndScene();
        for (uint32_t px : this->ReadBackBuffer())
        {
            // Only pure white counts, because the colour is white and the clear is opaque black.
            lit[frame] += px == 0xffffffffu ? 1 : 0;
        }
    }
    EXPECT_EQ(lit[0], 64);
    EXPECT_EQ(lit[1], 256);
}
