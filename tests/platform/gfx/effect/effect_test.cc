/*
 * Tests the effect layer on a NullDevice that records each device call as a string. The tests
 * cover parameter and technique descriptions, which values reach the bound program and when,
 * render and sampler states from passes, saving and restoring device state around Begin and End,
 * shared values through an EffectPool, lost-device handling, the required call order, and the
 * mapping of GLSL compiler logs back to effect files and lines. Two effect texts serve as input:
 * Shared declares only shared values, while Shape declares plain and shared parameters, a sampler
 * and two techniques. The fixture helpers count or find recorded calls, and tests clear the record
 * first so each check sees only the calls of the steps since then.
 */
#include "platform/gfx/effect/effect.h"

#include "platform/gfx/effect/effectglsl.h"
#include "platform/gfx/effect/effectinclude.h"
#include "platform/gfx/effect/effectparser.h"
#include "platform/gfx/effect/effectpool.h"
#include "platform/gfx/null/nulldevice.h"
#include "platform/gfx/null/nullprogram.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform::gfx;

namespace
{
const char* const Shared = R"(
shared float4x4 ModelViewProjection;
shared float4 EyePos = {0, 0, 0, 1};
shared float Time;
technique t0 { pass p0 { } }
)";

// The shared values match those of Shared by name and type. Pass tColor takes its render states
// from parameters; in tTwo, pass a has only a vertex block and pass b has no shader at all.
const char* const Shape = R"(
shared float4x4 ModelViewProjection;
shared float Time;
float4 MatDiffuse = {1, 1, 1, 1};
float4 Color0 <bool Instance = true;>;
float4x4 JointPalette[2];
int CullMode = 2;
bool AlphaBlendEnable;
float AlphaRef = 128;
texture DiffMap0;
sampler2D diffSampler = sampler_state { Texture = <DiffMap0>; AddressU = Clamp; MinFilter = Point; };

technique tColor
{
    pass p0
    {
        CullMode = <CullMode>;
        AlphaBlendEnable = <AlphaBlendEnable>;
        AlphaRef = <AlphaRef>;
        ZWriteEnable = false;
        SrcBlend = SrcAlpha;
        vertex { in vec4 POSITION; void main() { gl_Position = ModelViewProjection * POSITION; } }
        fragment { void main() { gfx_Color0 = MatDiffuse * texture(diffSampler, vec2(Time)); } }
    }
}
technique tTwo
{
    pass a { ZEnable = true; vertex { void main() { gl_Position = vec4(0.0); } } }
    pass b { ZFunc = LessEqual; }
}
)";

class EffectTest : public ::testing::Test
{
protected:
    // Recording is switched on once here, so every test can read the calls of the device.
    EffectTest() : device(Caps(), Params(), 0) { this->device.SetRecording(true); }

    static PresentParams Params()
    {
        PresentParams p;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        return p;
    }

    std::unique_ptr<Effect> Make(const char* text, EffectPool* pool = nullptr, const char* name = "shape.fx")
    {
        std::string errors;
        // EXPECT rather than ASSERT: a failed compile returns null and the calling test goes on;
        // any text in errors also fails a check.
        std::unique_ptr<Effect> e = Effect::Create(&this->device, text, name, {}, nullptr, pool, &errors);
        EXPECT_TRUE(e) << errors;
        EXPECT_EQ(errors, "");
        return e;
    }

    /// The program the device has bound.
    NullProgram* Bound() { return static_cast<NullProgram*>(this->device.GetProgram()); }

    // Counts the program uniform uploads, the calls that begin with "Uniform(".
    uint32_t Uploads() { return this->CountPrefix("Uniform("); }

    uint32_t CountPrefix(const std::string& prefix)
    {
        const auto& calls = this->device.Calls();
        // compare(0, n, prefix) takes at most the length of the call, so a call shorter than the
        // prefix never matches.
        return uint32_t(std::count_if(calls.begin(), calls.end(),
            [&](const std::string& c) { return c.compare(0, prefix.size(), prefix) == 0; }));
    }

    bool Called(const std::string& call)
    {
        const auto& calls = this->device.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    NullDevice device;
};

// Sixteen floats counting up from base: Matrix(10) holds 10 to 25, so element 0 tells two matrices
// apart.
std::vector<float> Matrix(float base)
{
    std::vector<float> m(16);
    for (int i = 0; i < 16; ++i)
    {
        m[size_t(i)] = base + float(i);
    }
    return m;
}
}

TEST_F(EffectTest, DescribesItsParametersTechniquesAndPasses)
{
    auto e = this->Make(Shape);
    // Shape declares nine variables besides the sampler, which matches this count.
    EXPECT_EQ(e->GetDesc().parameters, 9);
    EXPECT_EQ(e->GetDesc().techniques, 2);
    EXPECT_EQ(e->GetParameterByName("ModelView"), nullptr);
    // Names match case-sensitively and in full.
    EXPECT_EQ(e->GetParameterByName("modelviewprojection"), nullptr);

    EffectParameterInfo info;
    ASSERT_EQ(e->GetParameterDesc(e->GetParameterByName("JointPalette"), &info), Result::Ok);
    EXPECT_EQ(info.type, EffectParamType::Float4x4);
    EXPECT_EQ(info.elements, 2);
    EXPECT_EQ(info.rows, 4);
    EXPECT_FALSE(info.shared);
    // Parameter 0 is the first one declared, the shared ModelViewProjection.
    ASSERT_EQ(e->GetParameterDesc(e->GetParameter(0), &info), Result::Ok);
    EXPECT_EQ(info.name, "ModelViewProjection");
    EXPECT_TRUE(info.shared);
    EXPECT_EQ(e->GetParameterDesc(nullptr, &info), Result::InvalidCall);

    Effect::ParamHandle color = e->GetParameterByName("Color0");
    Effect::AnnotationHandle instance = e->GetAnnotationByName(color, "Instance");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->type, EffectAnnotationType::Bool);
    // The bool true of the annotation is stored as intValue 1.
    EXPECT_EQ(instance->intValue, 1);
    EXPECT_EQ(e->GetAnnotationByName(e->GetParameterByName("MatDiffuse"), "Instance"), nullptr);

    Effect::TechniqueHandle two = e->GetTechniqueByName("tTwo");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(e->GetTechniqueByName("tNone"), nullptr);
    // Before any SetTechnique, the current technique is the first one.
    EXPECT_EQ(e->GetCurrentTechnique(), e->GetTechnique(0));
    EffectPassInfo pass;
    ASSERT_EQ(e->GetPassDesc(e->GetPass(two, 0), &pass), Result::Ok);
    EXPECT_TRUE(pass.hasVertexShader);
    EXPECT_FALSE(pass.hasFragmentShader);
    ASSERT_EQ(e->GetPassDesc(e->GetPass(two, 1), &pass), Result::Ok);
    EXPECT_FALSE(pass.hasVertexShader);
    EXPECT_EQ(e->GetPass(two, 2), nullptr);

    Effect::TechniqueHandle t = nullptr;
    // Starting from null gives the first technique and each call steps on; after the last, the
    // call returns Fail and sets the handle to null.
    ASSERT_EQ(e->FindNextValidTechnique(nullptr, &t), Result::Ok);
    EXPECT_EQ(t, e->GetTechnique(0));
    ASSERT_EQ(e->FindNextValidTechnique(t, &t), Result::Ok);
    EXPECT_EQ(t, two);
    EXPECT_EQ(e->FindNextValidTechnique(t, &t), Result::Fail);
    EXPECT_EQ(t, nullptr);
}

TEST_F(EffectTest, HandsValuesToTheProgramOnlyWhenTheyChanged)
{
    auto e = this->Make(Shape);
    Effect::ParamHandle mvp = e->GetParameterByName("ModelViewProjection");
    Effect::ParamHandle diffuse = e->GetParameterByName("MatDiffuse");
    const std::vector<float> m = Matrix(1.0f);
    // The matrix is set before Begin; the effect holds it until a pass hands it to the program.
    ASSERT_EQ(e->SetMatrix(mvp, m.data()), Result::Ok);

    uint32_t passes = 0;
    ASSERT_EQ(e->Begin(&passes, EffectDoNotSaveState), Result::Ok);
    EXPECT_EQ(passes, 1u);
    // Calls are cleared after Begin, so the uploads counted next come from the first BeginPass
    // alone.
    this->device.ClearCalls();
    ASSERT_EQ(e->BeginPass(0), Result::Ok);
    ASSERT_NE(this->Bound(), nullptr);
    EXPECT_EQ(*this->Bound()->FloatValue("ModelViewProjection"), m);  // row-major, untransposed
    EXPECT_EQ(*this->Bound()->FloatValue("MatDiffuse"), (std::vector<float>{1, 1, 1, 1}));
    const uint32_t first = this->Uploads();
    // The first pass hands over the values the program uses, at least four uploads.
    EXPECT_GE(first, 4u);

    // the same values again: no upload at all
    this->device.ClearCalls();
    const float white[4] = {1, 1, 1, 1};
    e->SetMatrix(mvp, m.data());
    e->SetVector(diffuse, white);
    e->SetFloat(e->GetParameterByName("Time"), 0.0f);
    // Each value equals the one the program holds, including the default zero of Time, so nothing
    // is uploaded and no render state is set.
    ASSERT_EQ(e->CommitChanges(), Result::Ok);
    EXPECT_EQ(this->Uploads(), 0u);
    EXPECT_EQ(this->device.CountOf("SetRenderState"), 0u);

    // one change: one upload
    const float red[4] = {1, 0, 0, 1};
    e->SetVector(diffuse, red);
    ASSERT_EQ(e->CommitChanges(), Result::Ok);
    EXPECT_EQ(this->Uploads(), 1u);
    EXPECT_TRUE(this->Called("Uniform(MatDiffuse)"));
    EXPECT_EQ(*this->Bound()->FloatValue("MatDiffuse"), (std::vector<float>{1, 0, 0, 1}));

    // the next pass begin uploads nothing that the program already has
    ASSERT_EQ(e->EndPass(), Result::Ok);
    this->device.ClearCalls();
    // The program still holds the red MatDiffuse from the commit, so a new BeginPass uploads
    // nothing.
    ASSERT_EQ(e->BeginPass(0), Result::Ok);
    EXPECT_EQ(this->Uploads(), 0u);
    ASSERT_EQ(e->EndPass(), Result::Ok);
    ASSERT_EQ(e->End(), Result::Ok);

    float back[4];
    ASSERT_EQ(e->GetVector(diffuse, back), Result::Ok);
    EXPECT_EQ(std::vector<float>(back, back + 4), (std::vector<float>{1, 0, 0, 1}));
}

TEST_F(EffectTest, RenderStatesFollowTheirParameters)
{
    auto e = this->Make(Shape);
    ASSERT_EQ(e->Begin(nullptr, EffectDoNotSaveState), Result::Ok);
    this->device.ClearCalls();
    ASSERT_EQ(e->BeginPass(0), Result::Ok);
    // BeginPass sets every render state the pass names, from the current value of a parameter or
    // from a constant; a false value is set as 0.
    EXPECT_TRUE(this->Called("SetRenderState(CullMode, 2)"));
    EXPECT_TRUE(this->Called("SetRenderState(AlphaBlendEnable, 0)"));
    EXPECT_TRUE(this->Called("SetRenderState(AlphaRef, 128)"));
    EXPECT_TRUE(this->Called("SetRenderState(ZWriteEnable, 0)"));
    EXPECT_TRUE(this->Called("SetRenderState(SrcBlend, 5)"));

    this->device.ClearCalls();
    e->SetInt(e->GetParameterByName("CullMode"), 1);
    e->SetBool(e->GetParameterByName("AlphaBlendEnable"), false);
    ASSERT_EQ(e->CommitChanges(), Result::Ok);
    // AlphaBlendEnable was already false, so only CullMode changes and exactly one render state
    // call follows.
    EXPECT_EQ(this->CountPrefix("SetRenderState"), 1u);
    EXPECT_TRUE(this->Called("SetRenderState(CullMode, 1)"));
    EXPECT_EQ(this->device.GetRenderState(RenderState::CullMode), 1u);
    e->EndPass();
    e->End();

    // a number reads back as a bool: zero or not; a texture or no
    // parameter has none
    bool on = true;
    ASSERT_EQ(e->GetBool(e->GetParameterByName("AlphaBlendEnable"), &on), Result::Ok);
    EXPECT_FALSE(on);
    // CullMode 1 reads back as true; set to 0, it reads back as false.
    ASSERT_EQ(e->GetBool(e->GetParameterByName("CullMode"), &on), Result::Ok);
    EXPECT_TRUE(on);
    e->SetInt(e->GetParameterByName("CullMode"), 0);
    ASSERT_EQ(e->GetBool(e->GetParameterByName("CullMode"), &on), Result::Ok);
    EXPECT_FALSE(on);
    // A texture parameter, a null handle and a null output pointer are all refused.
    EXPECT_EQ(e->GetBool(e->GetParameterByName("DiffMap0"), &on), Result::InvalidCall);
    EXPECT_EQ(e->GetBool(nullptr, &on), Result::InvalidCall);
    EXPECT_EQ(e->GetBool(e->GetParameterByName("CullMode"), nullptr), Result::InvalidCall);
}

TEST_F(EffectTest, BeginSavesWhatTheTechniqueChangesUnlessToldNotTo)
{
    auto e = this->Make(Shape);
    // Device state before Begin: CullMode 3, ZWriteEnable 1, AddressU 1 on sampler 0, and no
    // program.
    this->device.SetRenderState(RenderState::CullMode, 3);
    this->device.SetRenderState(RenderState::ZWriteEnable, 1);
    this->device.SetSamplerState(0, SamplerState::AddressU, 1);
    this->device.SetProgram(nullptr);

    // With flags 0, Begin saves render, shader and sampler state, and End puts back all four
    // values checked below.
    ASSERT_EQ(e->Begin(nullptr, 0), Result::Ok);
    ASSERT_EQ(e->BeginPass(0), Result::Ok);
    EXPECT_EQ(this->device.GetRenderState(RenderState::CullMode), 2u);
    // The values of the pass are in force: CullMode from its parameter, AddressU from the
    // sampler_state, and the program of the pass bound.
    EXPECT_EQ(this->device.GetSamplerState(0, SamplerState::AddressU), 3u);
    EXPECT_NE(this->device.GetProgram(), nullptr);
    e->EndPass();
    ASSERT_EQ(e->End(), Result::Ok);
    EXPECT_EQ(this->device.GetRenderState(RenderState::CullMode), 3u);
    EXPECT_EQ(this->device.GetRenderState(RenderState::ZWriteEnable), 1u);
    EXPECT_EQ(this->device.GetSamplerState(0, SamplerState::AddressU), 1u);
    EXPECT_EQ(this->device.GetProgram(), nullptr);

    // With all three do-not-save flags, End leaves the values of the pass on the device.
    ASSERT_EQ(e->Begin(nullptr, EffectDoNotSaveState | EffectDoNotSaveShaderState | EffectDoNotSaveSamplerState),
        Result::Ok);
    e->BeginPass(0);
    e->EndPass();
    e->End();
    EXPECT_EQ(this->device.GetRenderState(RenderState::CullMode), 2u);
    EXPECT_EQ(this->device.GetSamplerState(0, SamplerState::AddressU), 3u);
    EXPECT_NE(this->device.GetProgram(), nullptr);
}

TEST_F(EffectTest, BindsTexturesToTheSamplerUnits)
{
    auto e = this->Make(Shape);
    std::unique_ptr<Texture> a;
    std::unique_ptr<Texture> b;
    ASSERT_EQ(this->device.CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &a), Result::Ok);
    ASSERT_EQ(this->device.CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, &b), Result::Ok);
    Effect::ParamHandle map = e->GetParameterByName("DiffMap0");
    // A texture parameter accepts only textures, and a float4 parameter accepts no texture.
    ASSERT_EQ(e->SetTexture(map, a.get()), Result::Ok);
    EXPECT_EQ(e->SetFloat(map, 1.0f), Result::InvalidCall);
    EXPECT_EQ(e->SetTexture(e->GetParameterByName("MatDiffuse"), a.get()), Result::InvalidCall);

    // DiffMap0 is the Texture of diffSampler, so the texture goes to unit 0 and the sampler
    // uniform holds 0; the MinFilter of the sampler is set on that unit.
    e->Begin(nullptr, EffectDoNotSaveSamplerState);
    e->BeginPass(0);
    EXPECT_EQ(this->device.GetTexture(0), a.get());
    EXPECT_EQ(*this->Bound()->IntValue("diffSampler"), (std::vector<int>{0}));
    EXPECT_TRUE(this->Called("SetSamplerState(0, MinFilter, 1)"));

    this->device.ClearCalls();
    // Setting the same texture again binds nothing.
    e->SetTexture(map, a.get());
    e->CommitChanges();
    EXPECT_EQ(this->device.CountOf("SetTexture"), 0u);
    e->SetTexture(map, b.get());
    e->CommitChanges();
    EXPECT_EQ(this->device.GetTexture(0), b.get());
    BaseTexture* got = nullptr;
    ASSERT_EQ(e->GetTexture(map, &got), Result::Ok);
    EXPECT_EQ(got, b.get());
    // without a texture the sampler reads white
    e->SetTexture(map, nullptr);
    e->CommitChanges();
    ASSERT_NE(this->device.GetTexture(0), nullptr);
    EXPECT_NE(this->device.GetTexture(0), a.get());
    EXPECT_EQ(this->device.GetTexture(0)->LevelData(0, 0)[0], 0xff);
    e->EndPass();
    e->End();
}

TEST_F(EffectTest, SharedValuesAreSeenByEveryEffectOfThePool)
{
    EffectPool pool;
    auto shared = this->Make(Shared, &pool, "shared.fx");
    auto shape = this->Make(Shape, &pool);
    auto alone = this->Make(Shape);  // no pool: a value of its own
    // The pool holds three values: ModelViewProjection, EyePos and Time. shape joins these values,
    // while alone keeps its own.
    EXPECT_EQ(pool.NumValues(), 3);

    const std::vector<float> m = Matrix(10.0f);
    // A value set through one effect is the value of the pool, read back through the other effect;
    // the copy held by alone stays zero.
    ASSERT_EQ(shared->SetMatrix(shared->GetParameterByName("ModelViewProjection"), m.data()), Result::Ok);
    float got[16];
    ASSERT_EQ(shape->GetMatrix(shape->GetParameterByName("ModelViewProjection"), got), Result::Ok);
    EXPECT_EQ(std::vector<float>(got, got + 16), m);
    ASSERT_EQ(alone->GetMatrix(alone->GetParameterByName("ModelViewProjection"), got), Result::Ok);
    EXPECT_EQ(got[0], 0.0f);

    // the change reaches the other effect's program at its next pass
    shape->Begin(nullptr, 0);
    shape->BeginPass(0);
    EXPECT_EQ(*this->Bound()->FloatValue("ModelViewProjection"), m);
    this->device.ClearCalls();
    const std::vector<float> m2 = Matrix(20.0f);
    shared->SetMatrix(shared->GetParameterByName("ModelViewProjection"), m2.data());
    // The commit picks up the changed matrix of the pool: one upload and no other call.
    shape->CommitChanges();
    EXPECT_EQ(this->device.Calls(), (std::vector<std::string>{"Uniform(ModelViewProjection)"}));
    shape->EndPass();
    shape->End();

    // a later declaration keeps the value the pool has
    auto again = this->Make(Shared, &pool, "shared2.fx");
    float eye[4];
    again->GetVector(again->GetParameterByName("EyePos"), eye);
    EXPECT_EQ(eye[3], 1.0f);
    ASSERT_EQ(again->GetMatrix(again->GetParameterByName("ModelViewProjection"), got), Result::Ok);
    EXPECT_EQ(got[0], 20.0f);

    // and one of another type is refused
    std::string errors;
    EXPECT_EQ(Effect::Create(&this->device, "\nshared float4 Time;", "bad.fx", {}, nullptr, &pool, &errors), nullptr);
    EXPECT_EQ(errors, "bad.fx(2): error: shared parameter 'Time' is float4 here but float in shared.fx(4)");
}

TEST_F(EffectTest, AfterALostDeviceEveryValueIsHandedOverAgain)
{
    auto e = this->Make(Shape);
    e->Begin(nullptr, 0);
    e->BeginPass(0);
    e->EndPass();
    e->End();
    // The upload count of a full first pass, compared after the reset.
    const uint32_t all = this->Uploads();

    // While the device is lost, Begin, BeginPass and CommitChanges make no device call at all.
    ASSERT_EQ(e->OnLostDevice(), Result::Ok);
    this->device.ClearCalls();
    e->Begin(nullptr, 0);
    e->BeginPass(0);
    e->CommitChanges();
    e->EndPass();
    e->End();
    EXPECT_TRUE(this->device.Calls().empty());

    // After the reset every value is handed over again, so there are as many uploads as the first
    // pass made.
    ASSERT_EQ(e->OnResetDevice(), Result::Ok);
    this->device.ClearCalls();
    e->Begin(nullptr, 0);
    e->BeginPass(0);
    EXPECT_EQ(this->Uploads(), all);
    e->EndPass();
    e->End();
}

TEST_F(EffectTest, RefusesCallsOutOfOrder)
{
    auto e = this->Make(Shape);
    // Before Begin, the pass calls, the commit and End are refused.
    EXPECT_EQ(e->BeginPass(0), Result::InvalidCall);
    EXPECT_EQ(e->CommitChanges(), Result::InvalidCall);
    EXPECT_EQ(e->EndPass(), Result::InvalidCall);
    EXPECT_EQ(e->End(), Result::InvalidCall);
    uint32_t passes = 0;
    ASSERT_EQ(e->Begin(&passes, 0), Result::Ok);
    EXPECT_EQ(e->Begin(&passes, 0), Result::InvalidCall);
    // The technique cannot change between Begin and End, and tColor has one pass, so index 1 is
    // refused.
    EXPECT_EQ(e->SetTechnique(e->GetTechnique(1)), Result::InvalidCall);
    EXPECT_EQ(e->BeginPass(1), Result::InvalidCall);
    ASSERT_EQ(e->BeginPass(0), Result::Ok);
    // A second BeginPass needs an EndPass first.
    EXPECT_EQ(e->BeginPass(0), Result::InvalidCall);
    EXPECT_EQ(e->EndPass(), Result::Ok);
    EXPECT_EQ(e->End(), Result::Ok);
    EXPECT_EQ(e->SetTechnique(nullptr), Result::InvalidCall);
    ASSERT_EQ(e->SetTechnique(e->GetTechnique(1)), Result::Ok);
    ASSERT_EQ(e->Begin(&passes, 0), Result::Ok);
    EXPECT_EQ(passes, 2u);
    EXPECT_EQ(e->BeginPass(1), Result::Ok);
    e->EndPass();
    e->End();
    EXPECT_EQ(e->SetFloat(nullptr, 1.0f), Result::InvalidCall);
    // A matrix cannot be set into a float4 parameter.
    EXPECT_EQ(e->SetMatrix(e->GetParameterByName("MatDiffuse"), Matrix(0).data()), Result::InvalidCall);
}

TEST_F(EffectTest, CompileFailuresNameTheEffectLines)
{
    std::string errors;
    // Without a device nothing compiles, and the error names the effect without a line.
    EXPECT_EQ(Effect::Create(nullptr, Shape, "shape.fx", {}, nullptr, nullptr, &errors), nullptr);
    EXPECT_EQ(errors, "shape.fx: error: no device");

    struct Case
    {
        const char* log;
        const char* mapped;
    };
    const Case cases[] = {
        {"0:12(3): error: oops", "(generated code)(12): error: oops\n"},
        {"0:100007(10): error: `x' undeclared\n0:200003(1): warning: y", "main.fx(7): error: `x' undeclared\nlib.fx(3): warning: y\n"},
        {"fragment shader: 0:100004(2): error: no", "main.fx(4): error: no\n"},
        {"ERROR: 0:200005: 'z' : undeclared identifier", "lib.fx(5): error: 'z' : undeclared identifier\n"},
        {"0:900001(1): error: far", "(generated code)(900001): error: far\n"},
        {"error: linking failed", "error: linking failed\n"},
        {"1:99999999999999999999(1): error: huge", "(generated code)(0): error: huge\n"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(EffectGlsl::MapLog(c.log, {"main.fx", "lib.fx"}), c.mapped) << c.log;
    }
}

TEST_F(EffectTest, StageSourcesDeclareParametersAndKeepEffectLines)
{
    // The include handler returns the same glsl block for any name it is asked to open.
    struct Lib : EffectInclude
    {
        bool Open(const std::string&, std::string& text) override
        {
            text = "glsl {\nfloat Twice(float x) { return 2.0 * x; }\n}\n";
            return true;
        }
    } lib;
    EffectDesc desc;
    std::string error;
    ASSERT_TRUE(EffectParser::ParseText("float4x4 M[3];\nbool B;\ntexture T;\nsamplerCUBE S = sampler_state { Texture = <T>; };\n"
                                        "#include \"lib.fx\"\ntechnique t { pass p {\n vertex {\n  void main() {}\n } } }\n",
        "main.fx", {}, &lib, desc, error))
        << error;
    const std::string vs = EffectGlsl::StageSource(desc, desc.techniques[0].passes[0].vertex);
    // Parameters become uniforms of GLSL types: float4x4 M[3] as mat4 M[3] and samplerCUBE as
    // samplerCube, while the texture T gets no uniform of its own.
    EXPECT_NE(vs.find("uniform mat4 M[3];\n"), std::string::npos) << vs;
    EXPECT_NE(vs.find("uniform bool B;\n"), std::string::npos);
    EXPECT_NE(vs.find("uniform samplerCube S;\n"), std::string::npos);
    EXPECT_EQ(vs.find("uniform sampler2D T"), std::string::npos);
    // a block's text starts on the line of its brace
    EXPECT_NE(vs.find("#line 200001\n\nfloat Twice"), std::string::npos) << vs;
    EXPECT_NE(vs.find("#line 100007\n\n void main() {}"), std::string::npos) << vs;
}
