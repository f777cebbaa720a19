// Effects compiled and drawn by the GL device, headless.
#include "effectgltest.h"

#include <gtest/gtest.h>

using namespace platform::gfx;
using gltest::Element;

namespace
{
// Position then normal, 24 bytes, matching the declaration offsets 0 and 12 below.
struct Vertex
{
    float x, y, z;
    float nx, ny, nz;
};
}

TEST_F(EffectGLTest, TheBaseEffectsCompile)
{
    Effect* shared = this->Load("shared.fx");
    Effect* shape = this->Load("shape.fx");
    ASSERT_TRUE(shared && shape);
    // Every technique of shape.fx must validate on the GL device.
    for (int i = 0; i < shape->GetDesc().techniques; ++i)
    {
        EXPECT_EQ(shape->ValidateTechnique(shape->GetTechnique(i)), Result::Ok);
    }
}

TEST_F(EffectGLTest, TheShadowVolumeEffectCompilesWithTheShadowServersParameters)
{
    Effect* shared = this->Load("shared.fx");
    Effect* shadow = this->Load("shadow.fx");
    ASSERT_TRUE(shared && shadow);
    // shadow.fx has one technique; its stencil operations and ModelLightPos are its own, while
    // LightType and LightRange must come shared through the pool.
    ASSERT_EQ(shadow->GetDesc().techniques, 1);
    EXPECT_EQ(shadow->ValidateTechnique(shadow->GetTechnique(0)), Result::Ok);
    const struct
    {
        const char* name;
        EffectParamType type;
        bool shared;
    } expected[] = {
        {"StencilFrontZFailOp", EffectParamType::Int, false}, {"StencilFrontPassOp", EffectParamType::Int, false},
        {"StencilBackZFailOp", EffectParamType::Int, false},  {"StencilBackPassOp", EffectParamType::Int, false},
        {"ModelLightPos", EffectParamType::Float4, false},    {"LightType", EffectParamType::Int, true},
        {"LightRange", EffectParamType::Float, true},
    };
    for (const auto& x : expected)
    {
        EffectParameterInfo info;
        ASSERT_EQ(shadow->GetParameterDesc(shadow->GetParameterByName(x.name), &info), Result::Ok) << x.name;
        EXPECT_EQ(info.type, x.type) << x.name;
        EXPECT_EQ(info.shared, x.shared) << x.name;
    }
}

TEST_F(EffectGLTest, ACompileErrorNamesTheEffectFileAndLine)
{
    const std::string text =
        "float4 MatDiffuse;\n"
        "technique tBroken\n"
        "{\n"
        "    pass p0\n"
        "    {\n"
        "        vertex { void main() { gl_Position = vec4(0.0); } }\n"
        "        fragment\n"
        "        {\n"
        "            void main() { gfx_Color0 = MatDiffuse * undeclaredThing; }\n"
        "        }\n"
        "    }\n"
        "}\n";
    std::string errors;
    // Passing errors makes Load hand over the compiler's message instead of failing the test; the
    // effect stays null.
    ASSERT_EQ(this->Load("broken.fx", &errors, text), nullptr);
    EXPECT_EQ(errors.find("broken.fx(4): error: technique 'tBroken', pass 'p0' does not compile:\n"), 0u) << errors;
    EXPECT_NE(errors.find("broken.fx(9): error:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("undeclaredThing"), std::string::npos) << errors;
}

// A shared value counts as read while a linked program of any effect of
// the pool reads it: the engine skips working out the others
TEST_F(EffectGLTest, SharedValuesAreReadWhileAProgramReadsThem)
{
    const std::string declarations = "shared float4x4 Model;\nshared float4x4 InvModel;\n";
    // The pass has no shaders, so no program of this effect reads Model.
    Effect* declares = this->Load("declares.fx", nullptr, declarations + "technique t0 { pass p0 { } }\n");
    ASSERT_TRUE(declares);
    const Effect::ParamHandle model = declares->GetParameterByName("Model");
    const Effect::ParamHandle invModel = declares->GetParameterByName("InvModel");
    EXPECT_FALSE(declares->IsParameterRead(model));

    const std::string reader = declarations +
        "technique t0\n{\n    pass p0\n    {\n"
        "        vertex { void main() { gl_Position = Model * vec4(1.0); } }\n"
        "        fragment { void main() { gfx_Color0 = vec4(1.0); } }\n    }\n}\n";
    // reader.fx joins the same pool, and its vertex shader reads Model but not InvModel.
    ASSERT_TRUE(this->Load("reader.fx", nullptr, reader));
    EXPECT_TRUE(declares->IsParameterRead(model)) << "read through the other effect's program";
    EXPECT_FALSE(declares->IsParameterRead(invModel)) << "declared, but no program reads it";

    // Effects are kept in load order, so pop_back destroys reader.fx and its program.
    this->effects.pop_back();
    EXPECT_FALSE(declares->IsParameterRead(model)) << "its reader is gone";
}

TEST_F(EffectGLTest, ShapeDrawsMatDiffuseLitByTheSharedLight)
{
    Effect* shared = this->Load("shared.fx");
    Effect* shape = this->Load("shape.fx");
    ASSERT_TRUE(shared && shape);
    // Identity transforms, black ambient, white diffuse, LightPos at (0, 0, 1) with LightType 1,
    // and an orange material on quads whose normals point along +z.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float black[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    const float towardsViewer[4] = {0, 0, 1, 1};
    const float orange[4] = {1, 0.5f, 0, 1};
    shared->SetMatrix(shared->GetParameterByName("ModelViewProjection"), identity);
    shared->SetMatrix(shared->GetParameterByName("Model"), identity);
    shared->SetVector(shared->GetParameterByName("LightAmbient"), black);
    shared->SetVector(shared->GetParameterByName("LightDiffuse"), white);
    shared->SetVector(shared->GetParameterByName("LightPos"), towardsViewer);
    shared->SetInt(shared->GetParameterByName("LightType"), 1);
    shape->SetVector(shape->GetParameterByName("MatDiffuse"), orange);
    shape->SetInt(shape->GetParameterByName("CullMode"), 1);

    // Offsets follow Vertex: three floats of position at 0, then the normal at 12.
    const std::vector<VertexElement> elements = {Element(0, DeclType::Float3, DeclUsage::Position),
                                                 Element(12, DeclType::Float3, DeclUsage::Normal)};
    ASSERT_EQ(this->device->CreateVertexDeclaration(elements, &this->declaration), Result::Ok);
    this->device->SetVertexDeclaration(this->declaration.get());
    // the left half of the screen, facing the light
    const Vertex quad[6] = {{-1, 1, 0.5f, 0, 0, 1}, {0, 1, 0.5f, 0, 0, 1}, {-1, -1, 0.5f, 0, 0, 1},
        {0, 1, 0.5f, 0, 0, 1}, {0, -1, 0.5f, 0, 0, 1}, {-1, -1, 0.5f, 0, 0, 1}};

    ASSERT_EQ(this->device->BeginScene(), Result::Ok);
    // The clear colour 0xff0000ff is opaque blue, read by Pixel as 0x0000ff.
    ASSERT_EQ(this->device->Clear(ClearTarget | ClearZBuffer, 0xff0000ff, 1.0f, 0), Result::Ok);
    uint32_t passes = 0;
    ASSERT_EQ(shape->Begin(&passes, 0), Result::Ok);
    // The shape's technique must have exactly one pass, the only one drawn here.
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(shape->BeginPass(0), Result::Ok);
    ASSERT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, quad, sizeof(Vertex)), Result::Ok);
    // a change inside the pass reaches the next draw through CommitChanges
    const float green[4] = {0, 1, 0, 1};
    shape->SetVector(shape->GetParameterByName("MatDiffuse"), green);
    shared->SetVector(shared->GetParameterByName("LightDiffuse"), orange);
    // Both the shape's own parameter and a shared one change inside the pass, and CommitChanges
    // comes before the second draw that must show them.
    ASSERT_EQ(shape->CommitChanges(), Result::Ok);
    Vertex right[6];
    // The right quad is the left one moved by 1 in x, covering x from 0 to 1.
    for (int i = 0; i < 6; ++i)
    {
        right[i] = quad[i];
        right[i].x += 1.0f;
    }
    ASSERT_EQ(this->device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, right, sizeof(Vertex)), Result::Ok);
    shape->EndPass();
    shape->End();
    ASSERT_EQ(this->device->EndScene(), Result::Ok);

    // Left: orange material under white light gives (1, 0.5, 0), about 255, 128, 0; right: green
    // material under orange light gives (0 * 1, 1 * 0.5, 0 * 0), about 0, 128, 0.
    const uint32_t left = this->Pixel(8, 16);
    EXPECT_NEAR(int(left >> 16), 255, 1);
    EXPECT_NEAR(int((left >> 8) & 0xff), 128, 1);
    EXPECT_NEAR(int(left & 0xff), 0, 1);
    const uint32_t r = this->Pixel(24, 16);
    EXPECT_NEAR(int(r >> 16), 0, 1);
    EXPECT_NEAR(int((r >> 8) & 0xff), 128, 1);
    EXPECT_NEAR(int(r & 0xff), 0, 1);
}

TEST_F(EffectGLTest, ParticleEffectsCompile)
{
    Effect* shared = this->Load("shared.fx");
    ASSERT_TRUE(shared);
    for (const char* name : {"particle.fx", "particle2.fx"})
    {
        Effect* e = this->Load(name);
        ASSERT_TRUE(e) << name;
        // Each particle effect has two techniques, and each must validate.
        ASSERT_EQ(e->GetDesc().techniques, 2) << name;
        for (int i = 0; i < e->GetDesc().techniques; ++i)
        {
            EXPECT_EQ(e->ValidateTechnique(e->GetTechnique(i)), Result::Ok) << name << " " << i;
        }
    }
}

namespace
{
/// draws six vertices of the layout with the effect's first technique
/// over a blue back buffer
void DrawParticle(Device* device, Effect* effect, const std::vector<VertexElement>& elements, const void* vertices,
                  uint32_t stride, std::unique_ptr<VertexDeclaration>& declaration)
{
    // An ASSERT here returns from this helper only, so the calling test carries on after a failure
    // here.
    ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), Result::Ok);
    device->SetVertexDeclaration(declaration.get());
    ASSERT_EQ(device->BeginScene(), Result::Ok);
    ASSERT_EQ(device->Clear(ClearTarget | ClearZBuffer, 0xff0000ff, 1.0f, 0), Result::Ok);
    uint32_t passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), Result::Ok);
    ASSERT_EQ(effect->BeginPass(0), Result::Ok);
    ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, vertices, stride), Result::Ok);
    effect->EndPass();
    effect->End();
    ASSERT_EQ(device->EndScene(), Result::Ok);
}
}

TEST_F(EffectGLTest, AClassicParticleOpensIntoARotatedQuad)
{
    Effect* shared = this->Load("shared.fx");
    Effect* particle = this->Load("particle.fx");
    ASSERT_TRUE(shared && particle);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    shared->SetMatrix(shared->GetParameterByName("ModelViewProjection"), identity);
    shared->SetMatrix(shared->GetParameterByName("InvView"), identity);
    // Thirteen floats per vertex: position at 0, three pairs of texcoords at 12, 20 and 28, and
    // the colour at 36.
    const std::vector<VertexElement> elements = {
        Element(0, DeclType::Float3, DeclUsage::Position),     Element(12, DeclType::Float2, DeclUsage::TexCoord, 0),
        Element(20, DeclType::Float2, DeclUsage::TexCoord, 1), Element(28, DeclType::Float2, DeclUsage::TexCoord, 2),
        Element(36, DeclType::Float4, DeclUsage::Color),
    };
    // the corner table of the emitter; size 1, orange, opaque
    const float corners[6][4] = {
        {0, 1, -1, -1}, {0, 0, -1, 1}, {1, 0, 1, 1}, {0, 1, -1, -1}, {1, 0, 1, 1}, {1, 1, 1, -1},
    };
    // 0.7853982 is pi / 4, a turn of 45 degrees.
    for (float rotation : {0.0f, 0.7853982f})
    {
        float v[6][13];
        for (int i = 0; i < 6; i++)
        {
            // The centre (0, 0, 0.5), the table row as texcoords 0 and 1, the rotation and 1.0 as
            // texcoord 2, and the colour 1, 0.5, 0, 1.
            const float vertex[13] = {0, 0, 0.5f, corners[i][0], corners[i][1], corners[i][2], corners[i][3],
                                      rotation, 1.0f, 1.0f, 0.5f, 0.0f, 1.0f};
            std::copy(vertex, vertex + 13, v[i]);
        }
        // All six vertices share one position, so any area the quad covers comes from the effect
        // spreading the corners apart.
        DrawParticle(this->device.get(), particle, elements, v, 13 * sizeof(float), this->declaration);
        const uint32_t centre = this->Pixel(16, 16);
        EXPECT_NEAR(int(centre >> 16), 255, 1);
        EXPECT_NEAR(int((centre >> 8) & 0xff), 128, 1);
        EXPECT_NEAR(int(centre & 0xff), 0, 1);
        // 0.6 to the right: outside the upright square of edge 1, inside
        // the same square turned by 45 degrees
        EXPECT_EQ(this->Pixel(25, 16), rotation > 0.0f ? centre : 0x0000ffu) << rotation;
        // The declaration is dropped so the next DrawParticle call can create a new one.
        this->declaration.reset();
    }
}

TEST_F(EffectGLTest, ASecondSystemParticleUnpacksItsColour)
{
    Effect* shared = this->Load("shared.fx");
    Effect* particle = this->Load("particle2.fx");
    ASSERT_TRUE(shared && particle);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // InvView moves the viewer by 1 along z; translation sits at indices 12 to 14.
    const float viewer[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1};
    shared->SetMatrix(shared->GetParameterByName("ModelViewProjection"), identity);
    shared->SetMatrix(shared->GetParameterByName("InvView"), viewer);
    // Twelve floats per vertex: position at 0, normal at 12, texcoord 0 at 24 and the colour
    // element at 32.
    const std::vector<VertexElement> elements = {
        Element(0, DeclType::Float3, DeclUsage::Position),
        Element(12, DeclType::Float3, DeclUsage::Normal),
        Element(24, DeclType::Float2, DeclUsage::TexCoord, 0),
        Element(32, DeclType::Float4, DeclUsage::Color),
    };
    // the plain writer's quad: corner angles from 135 degrees in quarter turns
    const float uv[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
    const float quarter[6] = {0, 1, 2, 0, 2, 3};
    // (255 << 16) | (128 << 8) = 16744448, below 2^24, so the float holds it exactly.
    const float packed = float((255 << 16) | (128 << 8));
    float v[6][12];
    for (int i = 0; i < 6; i++)
    {
        // The four floats of the colour element carry 255, the corner angle, 1.0 and the packed
        // colour; quarter 0 to 3 turns the angle to 135, 225, 315 and 45 degrees.
        const float vertex[12] = {0, 0, 0.5f, 1, 0, 0, uv[i][0], uv[i][1],
                                  255.0f, 2.3561945f + quarter[i] * 1.5707964f, 1.0f, packed};
        std::copy(vertex, vertex + 12, v[i]);
    }
    DrawParticle(this->device.get(), particle, elements, v, 12 * sizeof(float), this->declaration);
    const uint32_t centre = this->Pixel(16, 16);
    EXPECT_NEAR(int(centre >> 16), 255, 1);
    EXPECT_NEAR(int((centre >> 8) & 0xff), 128, 1);
    EXPECT_NEAR(int(centre & 0xff), 0, 1);
    // Pixel 25, at about 0.59, must show the blue clear, while pixel 22, at 22.5 / 16 - 1 or about
    // 0.41, must match the centre.
    EXPECT_EQ(this->Pixel(25, 16), 0x0000ffu);
    EXPECT_EQ(this->Pixel(22, 16), centre);
}
