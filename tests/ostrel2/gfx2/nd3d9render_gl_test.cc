// Pictures on the GL device (llvmpipe, one thread): a mesh through the
// "shape" effect against a reference image of our own, and what draws,
// text, lines and occlusion queries put into the back buffer.
#include "d3d9test.h"
#include "file/nfileserver2.h"
#include "gfx2/ninstancestream.h"
#include "gfx2/nmesh2.h"
#include "gfx2/nocclusionquery.h"
#include "gfx2/nshader2.h"
#include "meshfiles.h"
#include "platform/gfx/d3dx/image.h"
#include "platform/gfx/d3dx/imagefile.h"

#include <cstdlib>
#include <cstring>

namespace d3dx = platform::d3dx;

namespace
{
const int Size = 64;

class RenderGLTest : public D3D9GLTest
{
protected:
    void SetUp() override
    {
        D3D9GLTest::SetUp();
        this->dir = testenv::MakeTempDir("render");
        this->gfx->SetDisplayMode(Mode(nDisplayMode2::Windowed, Size, Size));
        ASSERT_TRUE(this->gfx->OpenDisplay());
        ASSERT_NE(nullptr, this->gfx->GetD3DDevice());
    }
    void TearDown() override
    {
        this->gfx->CloseDisplay();
        D3D9GLTest::TearDown();
    }

    /// the back buffer's pixels as 0x00RRGGBB, row 0 first
    std::vector<uint32_t> ReadBack()
    {
        platform::gfx::Device* device = this->gfx->GetD3DDevice();
        platform::gfx::Surface* back = device->GetBackBuffer();
        std::unique_ptr<platform::gfx::Surface> copy;
        EXPECT_EQ(platform::gfx::Result::Ok,
                  device->CreateOffscreenPlainSurface(back->Width(), back->Height(), back->GetFormat(),
                                                      platform::gfx::Pool::SystemMem, &copy));
        EXPECT_EQ(platform::gfx::Result::Ok, device->GetRenderTargetData(back, copy.get()));
        std::vector<uint32_t> pixels(size_t(back->Width()) * back->Height());
        for (uint32_t y = 0; y < back->Height(); y++)
        {
            memcpy(&pixels[size_t(y) * back->Width()], copy->MemoryData() + y * copy->Pitch(), back->Width() * 4);
        }
        for (uint32_t& p : pixels)
        {
            p &= 0x00FFFFFFu;
        }
        return pixels;
    }

    /// a camera 60 degrees wide looking from eye at the origin
    void LookFrom(const vector3& eye)
    {
        nCamera2 camera(60.0f, 1.0f, 0.1f, 100.0f);
        this->gfx->SetCamera(camera);
        matrix44 world;
        world.SetTranslation(eye);
        world.LookAt(vector3(0.0f, 0.0f, 0.0f), vector3(0.0f, 1.0f, 0.0f));
        world.Invert();
        this->gfx->SetTransform(nGfxServer2::View, world);
    }

    void BeginFrame(float r, float g, float b)
    {
        ASSERT_TRUE(this->gfx->BeginFrame());
        ASSERT_TRUE(this->gfx->BeginScene());
        this->gfx->Clear(nGfxServer2::AllBuffers, r, g, b, 1.0f, 1.0f, 0);
    }
    void EndFrame()
    {
        this->gfx->EndScene();
        this->gfx->PresentScene();
        this->gfx->EndFrame();
    }

    std::string dir;
};

/// channels that differ by more than the tolerance
bool Differs(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        if (abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
        {
            return true;
        }
    }
    return false;
}
}

TEST_F(RenderGLTest, AMeshThroughTheShapeEffectMatchesItsReference)
{
    const std::string meshPath = this->dir + "/cube.ovx2";
    ASSERT_TRUE(testenv::WriteFile(meshPath, meshfiles::Ovx2(meshfiles::Cube())));
    nMesh2* mesh = this->gfx->NewMesh("cube");
    mesh->SetFilename(meshPath.c_str());
    ASSERT_TRUE(mesh->Load());
    nShader2* shape = this->gfx->GetShapeShader();

    this->BeginFrame(0.0f, 0.0f, 0.25f);
    this->LookFrom(vector3(2.5f, 2.0f, 3.5f));
    this->gfx->SetLightMode(nGfxServer2::Shader);
    nLight light;
    light.SetType(nLight::Directional);
    matrix44 lightTransform;
    lightTransform.SetRow(2, vector4(0.3f, 0.8f, 0.5f, 0.0f));
    light.SetTransform(lightTransform);
    light.SetAmbient(vector4(0.2f, 0.2f, 0.2f, 1.0f));
    this->gfx->AddLight(light);
    matrix44 model;
    model.RotateY(0.3f);
    this->gfx->SetTransform(nGfxServer2::Model, model);
    shape->SetVector4(nShaderState::MatDiffuse, vector4(1.0f, 0.5f, 0.25f, 1.0f));
    this->gfx->SetMesh(mesh, mesh);
    this->gfx->SetShader(shape);
    this->gfx->SetVertexRange(0, mesh->GetNumVertices());
    this->gfx->SetIndexRange(0, mesh->GetNumIndices());
    this->gfx->DrawIndexed(nGfxServer2::TriangleList);
    this->EndFrame();
    const std::vector<uint32_t> pixels = this->ReadBack();

    const std::string reference = testenv::SourceDir() + "/tests/ostrel2/gfx2/fixtures/shapecube.png";
    const std::string bytes = testenv::ReadFile(reference);
    d3dx::Image image;
    std::string error;
    d3dx::TextureLoadOptions options;
    options.generateMips = false;
    options.format = d3dx::Format::X8R8G8B8;
    if (bytes.empty())
    {
        // a first run writes the reference, to be checked by eye
        ASSERT_TRUE(this->gfx->SaveScreenShot(reference.c_str(), nTexture2::PNG));
        FAIL() << "no reference yet: " << reference << " was written, check it by eye";
    }
    ASSERT_TRUE(d3dx::LoadImageFromFileInMemory(bytes.data(), bytes.size(), options, &image, &error)) << error;
    ASSERT_EQ(Size, image.Width());
    int differing = 0;
    for (int i = 0; i < Size * Size; i++)
    {
        uint32_t expected = 0;
        memcpy(&expected, image.Level(0, 0) + size_t(i) * 4, 4);
        differing += Differs(pixels[size_t(i)], expected & 0x00FFFFFFu, 8) ? 1 : 0;
    }
    EXPECT_LE(differing, Size * Size / 100) << "pixels off by more than 8 in a channel";
    mesh->Release();
}
