// The scene effects' "...Graded" techniques (data/shaders/lib/grade.fxh)
// draw straight onto the screen what the post effect makes of the plain
// techniques' picture, and the sky's star patches what its one draw did.
#include "effectgltest.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::gfx;
using gltest::Element;

namespace
{
// Position, normal, uv: 32 bytes, matching the offsets 0, 12 and 24 of the fixture's declaration.
struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};

/// a rectangle of clip space as two triangles facing the viewer
std::vector<Vertex> Rect(float left, float top, float right, float bottom)
{
    // a, b, c, d are top-left, top-right, bottom-left and bottom-right, with uv running 0 to 1
    // left to right and top to bottom.
    const Vertex a{left, top, 0.5f, 0, 0, 1, 0, 0}, b{right, top, 0.5f, 0, 0, 1, 1, 0};
    const Vertex c{left, bottom, 0.5f, 0, 0, 1, 0, 1}, d{right, bottom, 0.5f, 0, 0, 1, 1, 1};
    return {a, c, b, b, c, d};
}

class GradeEffectTest : public EffectGLTest
{
protected:
    // shared.fx loads first and the other four join its pool; the ASSERT ends the set-up, and the
    // test, when any of them fails.
    void SetUp() override
    {
        EffectGLTest::SetUp();
        this->shared = this->Load("shared.fx");
        this->grade = this->Load("grade.fx");
        this->shape = this->Load("shape.fx");
        this->additive = this->Load("additive.fx");
        this->post = this->Load("post.fx");
        ASSERT_TRUE(this->shared && this->grade && this->shape && this->additive && this->post);
        const std::vector<VertexElement> elements = {Element(0, DeclType::Float3, DeclUsage::Position),
                                                     Element(12, DeclType::Float3, DeclUsage::Normal),
                                                     Element(24, DeclType::Float2, DeclUsage::TexCoord)};
        ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
        // lit by ambient white alone: a shape shows its MatDiffuse
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1}, up[4] = {0, 1, 0, 0};
        for (const char* m : {"ModelViewProjection", "Model"})
        {
            this->shared->SetMatrix(this->shared->GetParameterByName(m), identity);
        }
        this->shared->SetVector(this->shared->GetParameterByName("LightAmbient"), white);
        this->shared->SetVector(this->shared->GetParameterByName("LightDiffuse"), black);
        this->shared->SetVector(this->shared->GetParameterByName("LightPos"), up);
        this->shared->SetInt(this->shared->GetParameterByName("LightType"), 1);
        // The display is 32 by 32, so half a pixel is 0.5 / 32 = 0.015625; Time is fixed so both
        // pictures of a case see the same value.
        const float size[4] = {32, 32, 0, 0}, half[4] = {0.5f / 32, 0.5f / 32, 0, 0};
        this->shared->SetVector(this->shared->GetParameterByName("DisplayResolution"), size);
        this->shared->SetVector(this->shared->GetParameterByName("HalfPixelSize"), half);
        this->shared->SetFloat(this->shared->GetParameterByName("Time"), 1.37f);
        this->shape->SetInt(this->shape->GetParameterByName("CullMode"), 1);
        // a grain tile of uneven greys
        ASSERT_EQ(this->device->CreateTexture(64, 64, 1, 0, Format::A8R8G8B8, Pool::Managed, &this->grain),
                  Result::Ok);
        LockedRect r;
        ASSERT_EQ(this->grain->LockRect(0, &r, nullptr, 0), Result::Ok);
        for (uint32_t y = 0; y < 64; y++)
        {
            for (uint32_t x = 0; x < 64; x++)
            {
                // grey = (37x + 91y + xy) mod 256, so (1, 0) gives 37, (0, 1) gives 91 and (1, 1)
                // gives 129; each row steps by the lock's pitch, not by 64 * 4.
                const uint32_t grey = (x * 37 + y * 91 + x * y) % 256;
                const uint32_t texel = 0xff000000u | grey << 16 | grey << 8 | grey;
                memcpy(static_cast<uint8_t*>(r.bits) + y * uint32_t(r.pitch) + x * 4, &texel, 4);
            }
        }
        this->grain->UnlockRect(0);
    }

    void TearDown() override
    {
        // effects, then their textures, then the device
        this->effects.clear();
        this->grain.reset();
        EffectGLTest::TearDown();
    }

    /// the same grade on the post effect's parameters and the shared ones
    void SetGrade(float saturation, const float balance[4], const float fog[4], float grain)
    {
        // The post effect's Saturation and Color0 carry what grade.fx calls Weight and Color2; the
        // other grading names are alike on both.
        const float luminance[4] = {0.299f, 0.587f, 0.114f, 0};
        this->post->SetFloat(this->post->GetParameterByName("Saturation"), saturation);
        this->post->SetVector(this->post->GetParameterByName("Color0"), balance);
        this->grade->SetFloat(this->grade->GetParameterByName("Weight"), saturation);
        this->grade->SetVector(this->grade->GetParameterByName("Color2"), balance);
        for (Effect* e : {this->post, this->grade})
        {
            e->SetVector(e->GetParameterByName("Color1"), luminance);
            e->SetVector(e->GetParameterByName("FogColor"), fog);
            e->SetFloat(e->GetParameterByName("Intensity3"), grain);
            e->SetFloat(e->GetParameterByName("Scale"), 1.0f);   // a grain a pixel
            e->SetFloat(e->GetParameterByName("Frequency"), 25.0f);
            e->SetTexture(e->GetParameterByName("NoiseMap0"), this->grain.get());
        }
    }

    void Draw(Effect* effect, const char* technique, const std::vector<Vertex>& v)
    {
        // Only pass 0 is drawn, with v.size() / 3 triangles, and the caller brackets the draw with
        // BeginScene and EndScene.
        ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName(technique)), Result::Ok) << technique;
        this->device->SetVertexDeclaration(this->declaration.get());
        uint32_t passes = 0;
        ASSERT_EQ(effect->Begin(&passes, 0), Result::Ok);
        ASSERT_EQ(effect->BeginPass(0), Result::Ok);
        ASSERT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(v.size() / 3), v.data(),
                                                sizeof(Vertex)),
                  Result::Ok);
        effect->EndPass();
        effect->End();
    }

    /// an orange shape on the left, a grey one on the right, a glow over
    /// the middle (that adds up to no more than 1 in any channel: a scene
    /// picture would cut what lies above before the grading, a graded draw
    /// adds a glow graded alone): with the plain techniques (the scene
    /// picture) or the graded ones
    void DrawScene(bool graded)
    {
        // Where the glow overlaps, orange adds up to 0.9, 0.8, 0.6 and grey to 0.5, 0.6, 0.75, all
        // within 1.
        const float orange[4] = {0.7f, 0.5f, 0.2f, 1}, grey[4] = {0.3f, 0.3f, 0.35f, 1}, glow[4] = {0.2f, 0.3f, 0.4f, 1};
        const char* shapeTechnique = graded ? "tShapeGraded" : "tShape";
        this->shape->SetVector(this->shape->GetParameterByName("MatDiffuse"), orange);
        this->Draw(this->shape, shapeTechnique, Rect(-1, 1, 0, -1));
        this->shape->SetVector(this->shape->GetParameterByName("MatDiffuse"), grey);
        this->Draw(this->shape, shapeTechnique, Rect(0, 1, 1, -1));
        this->additive->SetVector(this->additive->GetParameterByName("MatDiffuse"), glow);
        this->Draw(this->additive, graded ? "tAdditiveGraded" : "tAdditive", Rect(-0.5f, 0.5f, 0.5f, -0.5f));
    }

    /// the post pass of the scene picture onto the back buffer, each pixel
    /// reading its own texel
    std::vector<uint32_t> PostPicture(const char* technique)
    {
        // The picture matches the 32 by 32 back buffer, so each post pixel reads one texel.
        std::unique_ptr<Texture> picture;
        EXPECT_EQ(this->device->CreateTexture(32, 32, 1, UsageRenderTarget, Format::A8R8G8B8, Pool::Default, &picture),
                  Result::Ok);
        Surface* back = this->device->GetBackBuffer();
        this->device->BeginScene();
        this->device->SetRenderTarget(0, picture->GetSurfaceLevel(0));
        this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
        this->DrawScene(false);
        // The scene is drawn into the picture first; only then does the back buffer become the
        // target for the post pass.
        this->device->SetRenderTarget(0, back);
        this->post->SetTexture(this->post->GetParameterByName("DiffMap0"), picture.get());
        std::vector<Vertex> quad = Rect(-1, 1, 1, -1);
        for (Vertex& v : quad)
        {
            // Direct3D's pixel centres: half a texel in
            v.u += 0.5f / 32.0f;
            v.v += 0.5f / 32.0f;
        }
        this->Draw(this->post, technique, quad);
        this->device->EndScene();
        // The texture is unbound because picture is destroyed on return.
        this->post->SetTexture(this->post->GetParameterByName("DiffMap0"), nullptr);
        return this->ReadBackBuffer();
    }

    std::vector<uint32_t> GradedPicture()
    {
        // The graded scene goes straight onto the back buffer, cleared to the same opaque black as
        // the picture.
        this->device->BeginScene();
        this->device->Clear(ClearTarget | ClearZBuffer, 0xff000000, 1.0f, 0);
        this->DrawScene(true);
        this->device->EndScene();
        return this->ReadBackBuffer();
    }

    Effect* shared = nullptr;
    Effect* grade = nullptr;
    Effect* shape = nullptr;
    Effect* additive = nullptr;
    Effect* post = nullptr;
    std::unique_ptr<Texture> grain;
};

// Byte c of the pixel counted from the low end; 0 to 2 cover the three colour bytes of 0xRRGGBB.
int Channel(uint32_t pixel, int c)
{
    return int((pixel >> (8 * c)) & 0xff);
}
}

TEST_F(GradeEffectTest, EveryTechniqueOfTheSceneEffectsCompiles)
{
    Effect* sky = this->Load("sky.fx");
    Effect* space = this->Load("space.fx");
    Effect* hull = this->Load("hull.fx");
    ASSERT_TRUE(sky && space && hull);
    // Every technique of every effect must validate; the description is fetched only for the
    // failure message.
    for (Effect* e : {this->grade, this->shape, this->additive, this->post, sky, space, hull})
    {
        for (int i = 0; i < e->GetDesc().techniques; ++i)
        {
            EffectTechniqueInfo info;
            e->GetTechniqueDesc(e->GetTechnique(i), &info);
            EXPECT_EQ(e->ValidateTechnique(e->GetTechnique(i)), Result::Ok) << e->GetFileName() << " " << info.name;
        }
    }
    // each plain technique of the scene has its graded twin
    const struct
    {
        Effect* effect;
        const char* plain;
    } scene[] = {{this->shape, "tShape"}, {hull, "tHull"},       {this->additive, "tAdditive"},
                 {sky, "tSky"},           {space, "tSpace"},     {space, "tSpaceStars"}};
    for (const auto& s : scene)
    {
        EXPECT_TRUE(s.effect->GetTechniqueByName(s.plain)) << s.plain;
        EXPECT_TRUE(s.effect->GetTechniqueByName(std::string(s.plain) + "Graded")) << s.plain;
    }
    // the grading is the graded pass's alone: every effect shares it
    for (const char* name : {"Weight", "Color2", "Color1", "Intensity3", "Scale", "Frequency", "FogColor", "NoiseMap0"})
    {
        EffectParameterInfo info;
        ASSERT_EQ(this->grade->GetParameterDesc(this->grade->GetParameterByName(name), &info), Result::Ok) << name;
        EXPECT_TRUE(info.shared) << name;
    }
}

TEST_F(GradeEffectTest, TheGradedSceneIsThePostEffectsPicture)
{
    const struct
    {
        const char* technique;
        float saturation;
        float balance[4];
        float fog[4];
        float grain;
    } cases[] = {
        {"tPostNoBloom", 0.0f, {1.0f, 0.6f, 0.0f, 1.0f}, {0, 0, 0, 0}, 0.1f},          // stage 1's sepia
        {"tPostNoBloom", 0.31f, {1.0f, 0.63f, 0.5f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.25f}, 0.3f},
        {"tPostPlain", 1.0f, {0.62f, 1.0f, 0.68f, 1.0f}, {0, 0, 0, 0}, 0.0f},
    };
    // Each case sets one grade on both paths, renders the post path first and the graded path
    // second, and keeps the largest channel difference over all pixels.
    for (const auto& c : cases)
    {
        this->SetGrade(c.saturation, c.balance, c.fog, c.grain);
        const std::vector<uint32_t> expected = this->PostPicture(c.technique);
        const std::vector<uint32_t> graded = this->GradedPicture();
        ASSERT_EQ(expected.size(), graded.size());
        int worst = 0;
        for (size_t i = 0; i < expected.size(); i++)
        {
            for (int ch = 0; ch < 3; ch++)
            {
                worst = std::max(worst, std::abs(Channel(expected[i], ch) - Channel(graded[i], ch)));
            }
        }
        EXPECT_LE(worst, 1) << c.technique << " saturation " << c.saturation << ": the same picture but for rounding";
        // the grain shows: neighbouring cells differ
        if (c.grain > 0.0f)
        {
            // Pixels 0 and 2 lie in the top row on the orange shape and outside the glow, so their
            // inputs match and any difference is the grain's.
            EXPECT_NE(graded[0] & 0xffffff, graded[2] & 0xffffff) << c.saturation;
        }
    }
}
