// The GUI's effect compiled and drawn by the GL device, headless: a quad of
// the GUI's vertex layout, tinted and blended by MatDiffuse.
#include "effectgltest.h"

#include <gtest/gtest.h>

using namespace platform::gfx;
using gltest::Element;

namespace
{
/// coordinate, normal, uv: what the GUI server writes
struct GuiVertex
{
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

class GuiEffectGLTest : public EffectGLTest
{
protected:
    Effect* shared = nullptr;
    Effect* gui = nullptr;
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

    const std::vector<VertexElement> elements = {Element(0, DeclType::Float3, DeclUsage::Position),
                                                 Element(12, DeclType::Float3, DeclUsage::Normal),
                                                 Element(24, DeclType::Float2, DeclUsage::TexCoord)};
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
