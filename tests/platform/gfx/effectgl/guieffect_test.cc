// The GUI's effect compiled and drawn by the GL device, headless: a quad of
// the GUI's vertex layout, tinted and blended by MatDiffuse.
#include "platform/gfx/effect/effect.h"

#include "platform/gfx/effect/effectinclude.h"
#include "platform/gfx/effect/effectpool.h"
#include "platform/gfx/gl/gladapter.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform::gfx;

namespace
{
/// coordinate, normal, uv: what the GUI server writes
struct GuiVertex
{
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

class GuiEffectGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // llvmpipe renders the same pixels for a fixed thread count
        setenv("LP_NUM_THREADS", "1", 1);
    }

    void SetUp() override
    {
        PresentParams pp;
        pp.backBufferWidth = 32;
        pp.backBufferHeight = 32;
        pp.backBufferFormat = Format::X8R8G8B8;
        pp.autoDepthStencilFormat = Format::D24S8;
        ASSERT_EQ(this->adapter.CreateDevice(CreateHardwareVertexProcessing, pp, &this->device), Result::Ok)
            << this->adapter.LastError();
    }

    void TearDown() override
    {
        this->gui.reset();
        this->shared.reset();
        this->declaration.reset();
        this->device.reset();
    }

    std::unique_ptr<Effect> Load(const char* name)
    {
        const std::string folder = testenv::SourceDir() + "/data/shaders";
        EffectFolderInclude include(folder);
        std::string errors;
        auto e = Effect::Create(this->device.get(), testenv::ReadFile(folder + "/" + name), name,
            {{"VS_PROFILE", "vs_3_0"}, {"PS_PROFILE", "ps_3_0"}}, &include, &this->pool, &errors);
        EXPECT_TRUE(e) << errors;
        return e;
    }

    /// the back buffer pixel at (x, y) as 0xRRGGBB
    uint32_t Pixel(uint32_t x, uint32_t y)
    {
        Surface* back = this->device->GetBackBuffer();
        std::unique_ptr<Surface> copy;
        EXPECT_EQ(this->device->CreateOffscreenPlainSurface(back->Width(), back->Height(), back->GetFormat(),
                      Pool::SystemMem, &copy),
            Result::Ok);
        EXPECT_EQ(this->device->GetRenderTargetData(back, copy.get()), Result::Ok);
        const uint32_t* p = reinterpret_cast<const uint32_t*>(copy->MemoryData());
        return p[y * back->Width() + x] & 0xffffff;
    }

    GLAdapter adapter;
    std::unique_ptr<Device> device;
    EffectPool pool;
    std::unique_ptr<Effect> shared;
    std::unique_ptr<Effect> gui;
    std::unique_ptr<VertexDeclaration> declaration;
};
}

TEST_F(GuiEffectGLTest, OnePassBlendsTheTintedTexelOverTheFrame)
{
    this->shared = this->Load("shared.fx");
    this->gui = this->Load("gui.fx");
    ASSERT_TRUE(this->shared && this->gui);
    EffectTechniqueInfo technique;
    ASSERT_EQ(this->gui->GetTechniqueDesc(this->gui->GetTechnique(0), &technique), Result::Ok);
    EXPECT_EQ(technique.passes, 1);
    EXPECT_EQ(this->gui->ValidateTechnique(this->gui->GetTechnique(0)), Result::Ok);
    for (const char* name : {"MatDiffuse", "DiffMap0"})
    {
        EffectParameterInfo info;
        ASSERT_EQ(this->gui->GetParameterDesc(this->gui->GetParameterByName(name), &info), Result::Ok) << name;
        EXPECT_FALSE(info.shared) << name;
    }

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    this->shared->SetMatrix(this->shared->GetParameterByName("ModelViewProjection"), identity);
    // no texture reads white: the colour is MatDiffuse, half transparent
    const float halfRed[4] = {1, 0, 0, 0.5f};
    this->gui->SetVector(this->gui->GetParameterByName("MatDiffuse"), halfRed);

    std::vector<VertexElement> elements(3);
    elements[0].type = DeclType::Float3;
    elements[0].usage = DeclUsage::Position;
    elements[1].offset = 12;
    elements[1].type = DeclType::Float3;
    elements[1].usage = DeclUsage::Normal;
    elements[2].offset = 24;
    elements[2].type = DeclType::Float2;
    elements[2].usage = DeclUsage::TexCoord;
    ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
    this->device->SetVertexDeclaration(this->declaration.get());
    // the left half of the screen, behind what the depth buffer holds:
    // the GUI ignores depth, and its winding does not matter
    const GuiVertex quad[6] = {{-1, 1, 0.9f, 0, 0, 1, 0, 0}, {-1, -1, 0.9f, 0, 0, 1, 0, 1},
        {0, 1, 0.9f, 0, 0, 1, 1, 0}, {0, 1, 0.9f, 0, 0, 1, 1, 0}, {-1, -1, 0.9f, 0, 0, 1, 0, 1},
        {0, -1, 0.9f, 0, 0, 1, 1, 1}};

    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    ASSERT_EQ(this->device->Clear(ClearTarget | ClearZBuffer, 0xff0000ff, 0.5f, 0), Result::Ok);
    uint32_t passes = 0;
    ASSERT_EQ(this->gui->Begin(&passes, 0), Result::Ok);
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(this->gui->BeginPass(0), Result::Ok);
    ASSERT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, sizeof(GuiVertex)), Result::Ok);
    this->gui->EndPass();
    this->gui->End();
    ASSERT_EQ(this->device->EndScene(), Result::Ok);

    const uint32_t covered = this->Pixel(8, 16);
    EXPECT_NEAR(int(covered >> 16), 128, 2);
    EXPECT_NEAR(int((covered >> 8) & 0xff), 0, 1);
    EXPECT_NEAR(int(covered & 0xff), 127, 2);
    EXPECT_EQ(this->Pixel(24, 16), 0x0000ffu);
}
