// Shaders on the null device: parameter handles, the value cache, device
// loss, the shared pool, instance declarations and broken effect files.
#include "d3d9test.h"
#include "gfx2/nd3d9shader.h"
#include "gfx2/nd3d9texture.h"
#include "platform/gfx/effect/effect.h"

#include <cstring>

namespace
{
/// declares three engine parameters, one variable the engine does not know
/// and a shared one; two techniques
const char* const FixtureEffect = R"(
#include "inc/common.fxh"
float4 MatDiffuse = {1, 1, 1, 1};
int AlphaRef = 100;
float4 Foo;
texture DiffMap0;
sampler2D diffMap = sampler_state { Texture = <DiffMap0>; };

technique tFirst
{
    pass p0
    {
        vertex
        {
            in vec4 POSITION;
            void main() { gl_Position = ModelViewProjection * POSITION + Foo; }
        }
        fragment
        {
            void main() { gfx_Color0 = texture(diffMap, vec2(0.0)) * MatDiffuse * float(AlphaRef); }
        }
    }
}

technique tSecond
{
    pass p0 { }
    pass p1 { }
}
)";

const char* const CommonInclude = "shared float4x4 ModelViewProjection;\n";

/// instance values: a colour and a matrix
const char* const InstanceEffect = R"(
float4 MatDiffuse <bool Instance = true;>;
float4x4 Model <bool Instance = true;>;
float Scale <bool Instance = false;>;
technique t { pass p0 { } }
)";

class ShaderTest : public D3D9Test
{
protected:
    void SetUp() override
    {
        D3D9Test::SetUp();
        // The include has to be written before any shader loads, because fixture.fx names
        // inc/common.fxh relative to this folder.
        this->dir = testenv::MakeTempDir("shaders");
        ASSERT_TRUE(testenv::WriteFile(this->dir + "/inc/common.fxh", CommonInclude));
        // The display is opened last, so each test starts with a created device;
        // TheDeviceLoadsItsBaseEffects depends on the device having already loaded its shared and
        // shape shaders here.
        ASSERT_TRUE(this->gfx->OpenDisplay());
    }
    void TearDown() override
    {
        this->gfx->CloseDisplay();
        D3D9Test::TearDown();
    }

    /// a shader of that text, loaded
    nD3D9Shader* Load(const char* name, const std::string& text)
    {
        // The file is written first, and the shader object takes the bare file name as its
        // resource name. A failed Load is only recorded by EXPECT, so the caller still gets the
        // pointer. The cast relies on this device handing back nD3D9Shader objects.
        const std::string path = this->dir + "/" + name;
        EXPECT_TRUE(testenv::WriteFile(path, text));
        nShader2* shader = this->gfx->NewShader(name);
        shader->SetFilename(path.c_str());
        EXPECT_TRUE(shader->Load());
        return static_cast<nD3D9Shader*>(shader);
    }

    // Each value written into the effect counts as one render state change in the frame, so the
    // difference between two readings counts effect calls.
    int StateChanges() const { return this->gfx->GetFrameRenderStateChanges(); }

    std::string dir;
};
}

TEST_F(ShaderTest, OnlyTheDeclaredEngineParametersGetHandles)
{
    // Of FixtureEffect's variables, MatDiffuse, AlphaRef and DiffMap0 are engine parameters, and
    // ModelViewProjection comes in through the include. Foo and the sampler diffMap must get no
    // handle.
    nD3D9Shader* shader = this->Load("fixture.fx", FixtureEffect);
    for (int p = 0; p < nShaderState::NumParameters; p++)
    {
        const bool declared = p == nShaderState::MatDiffuse || p == nShaderState::AlphaRef ||
                              p == nShaderState::DiffMap0 || p == nShaderState::ModelViewProjection;
        EXPECT_EQ(declared, shader->IsParameterUsed(nShaderState::Param(p)))
            << nShaderState::ParamToString(nShaderState::Param(p));
    }
    EXPECT_STREQ("tFirst", shader->GetTechnique()) << "the first technique is chosen on load";
    EXPECT_TRUE(shader->HasTechnique("tSecond"));
    EXPECT_FALSE(shader->HasTechnique("tThird"));
    EXPECT_TRUE(shader->SetTechnique("tSecond"));
    // tSecond has two passes, p0 and p1, so Begin reports 2.
    EXPECT_EQ(2, shader->Begin(true));
    shader->End();
    // Selecting a technique the file lacks is fatal, and the message names the file. The argument
    // is a regex, so the parentheses are escaped.
    EXPECT_OSTREL_FATAL(shader->SetTechnique("tThird"),
                        "nD3D9Shader::SetTechnique\\(tThird\\): technique not found in shader file .*fixture.fx!");
    // Loading logs the vertex and pixel shader profiles handed to the compiler.
    EXPECT_NE(std::string::npos, this->log->text.find("Shader profiles: vs_3_0 ps_3_0"));
    shader->Release();
}

TEST_F(ShaderTest, EqualValuesAreNotSetAgainUntilTheDeviceIsLost)
{
    nD3D9Shader* shader = this->Load("fixture.fx", FixtureEffect);
    nShaderParams params;
    params.SetArg(nShaderState::MatDiffuse, nShaderArg(vector4(0.5f, 0.25f, 1.0f, 1.0f)));
    params.SetArg(nShaderState::AlphaRef, nShaderArg(7));
    params.SetArg(nShaderState::Time, nShaderArg(2.0f));  // not declared: skipped
    params.SetArg(nShaderState::MatAmbient, nShaderArg());  // Void: skipped

    // Of the four arguments only MatDiffuse and AlphaRef reach a declared parameter, so SetParams
    // costs exactly 2 changes.
    const int before = this->StateChanges();
    shader->SetParams(params);
    EXPECT_EQ(2, this->StateChanges() - before);
    float v[4];
    // Reading the value back checks what was written, not only the count: 0.25 is the second
    // component of the vector set above.
    ASSERT_EQ(platform::gfx::Result::Ok,
              shader->GetEffect()->GetVector(shader->GetEffect()->GetParameterByName("MatDiffuse"), v));
    EXPECT_EQ(0.25f, v[1]);

    shader->SetParams(params);
    EXPECT_EQ(2, this->StateChanges() - before) << "equal values cost no effect call";
    // Changing AlphaRef from 7 to 8 differs from the cached value, so only that one call goes out:
    // 2 + 1 = 3 in total.
    params.SetArg(nShaderState::AlphaRef, nShaderArg(8));
    shader->SetParams(params);
    EXPECT_EQ(3, this->StateChanges() - before) << "only the changed value";

    // a lost device forgets everything: all values go again
    this->Device()->SetCooperativeLevel(platform::gfx::Result::DeviceNotReset);
    ASSERT_TRUE(this->gfx->BeginFrame());
    EXPECT_EQ(nResource::Valid, shader->GetState());
    // A new baseline is taken after the reset, so only the calls made by this SetParams are
    // counted.
    const int afterReset = this->StateChanges();
    shader->SetParams(params);
    EXPECT_EQ(2, this->StateChanges() - afterReset);
    this->gfx->EndFrame();
    shader->Release();
}

TEST_F(ShaderTest, ArraysReachTheirDeclaredParametersAndEachCallCountsOnce)
{
    nD3D9Shader* shader = this->Load("arrays.fx", R"(
bool AlphaBlendEnable;
int CullMode;
float Time;
float4 MatDiffuse;
float4 LightPos;
float4x4 Model;
technique t { pass p0 { } }
)");
    using platform::gfx::Result;
    platform::gfx::Effect* effect = shader->GetEffect();
    // Each setter below passes an array of one element to a parameter of the matching type in
    // arrays.fx.
    const int before = this->StateChanges();
    const bool on[1] = {true};
    shader->SetBoolArray(nShaderState::AlphaBlendEnable, on, 1);
    const int cull[1] = {3};
    shader->SetIntArray(nShaderState::CullMode, cull, 1);
    const float time[1] = {2.5f};
    shader->SetFloatArray(nShaderState::Time, time, 1);
    const nFloat4 diffuse[1] = {{0.5f, 0.25f, 0.125f, 1.0f}};
    shader->SetFloat4Array(nShaderState::MatDiffuse, diffuse, 1);
    const vector4 light[1] = {vector4(1.0f, 2.0f, 3.0f, 4.0f)};
    shader->SetVector4Array(nShaderState::LightPos, light, 1);
    matrix44 model;
    model.Translate(vector3(7.0f, 8.0f, 9.0f));
    const matrix44* models[1] = {&model};
    shader->SetMatrixPointerArray(nShaderState::Model, models, 1);
    // a parameter the effect does not declare is passed over, still counted
    shader->SetFloatArray(nShaderState::SpriteSwingTime, time, 1);
    // Six declared parameters plus the undeclared SpriteSwingTime give 7. The count rises once per
    // call, whether or not the effect has a handle for it.
    EXPECT_EQ(7, this->StateChanges() - before);

    bool b = false;
    ASSERT_EQ(Result::Ok, effect->GetBool(effect->GetParameterByName("AlphaBlendEnable"), &b));
    EXPECT_TRUE(b);
    int i = 0;
    ASSERT_EQ(Result::Ok, effect->GetInt(effect->GetParameterByName("CullMode"), &i));
    EXPECT_EQ(3, i);
    float f = 0.0f;
    ASSERT_EQ(Result::Ok, effect->GetFloat(effect->GetParameterByName("Time"), &f));
    EXPECT_EQ(2.5f, f);
    float v[4];
    ASSERT_EQ(Result::Ok, effect->GetVector(effect->GetParameterByName("MatDiffuse"), v));
    EXPECT_EQ(0.125f, v[2]);
    ASSERT_EQ(Result::Ok, effect->GetVector(effect->GetParameterByName("LightPos"), v));
    EXPECT_EQ(4.0f, v[3]);
    float m[16];
    ASSERT_EQ(Result::Ok, effect->GetMatrix(effect->GetParameterByName("Model"), m));
    // The whole matrix is compared byte for byte, so the effect must hold the same 16 floats in
    // the same order as matrix44's m.
    EXPECT_EQ(0, memcmp(m, &model.m[0][0], sizeof(m)));
    // None of the setters may have logged a failed effect call.
    EXPECT_EQ(std::string::npos, this->log->text.find("on shader failed")) << this->log->text;
    shader->Release();
}

TEST_F(ShaderTest, ASharedValueSetOnOneEffectIsSeenByTheOthers)
{
    // Both shaders come from the same text, so each declares the shared ModelViewProjection and
    // its own AlphaRef.
    nD3D9Shader* a = this->Load("a.fx", FixtureEffect);
    nD3D9Shader* b = this->Load("b.fx", FixtureEffect);
    matrix44 m;
    m.Translate(vector3(1.0f, 2.0f, 3.0f));
    a->SetMatrix(nShaderState::ModelViewProjection, m);
    float seen[16];
    platform::gfx::Effect* effect = b->GetEffect();
    ASSERT_EQ(platform::gfx::Result::Ok, effect->GetMatrix(effect->GetParameterByName("ModelViewProjection"), seen));
    // Translate(1, 2, 3) puts the offset in the last row, at elements 12 to 14, so element 13 of
    // b's copy must hold 2.
    EXPECT_EQ(2.0f, seen[13]);
    // a value of one effect's own stays its own
    a->SetInt(nShaderState::AlphaRef, 1);
    int own = 0;
    ASSERT_EQ(platform::gfx::Result::Ok, effect->GetInt(effect->GetParameterByName("AlphaRef"), &own));
    // b keeps the initial value 100 from its file, because AlphaRef is not shared and a's call
    // reaches only a.
    EXPECT_EQ(100, own);
    b->Release();
    a->Release();
}

TEST_F(ShaderTest, TexturesAreSetOncePerTextureAndADeadOneLeavesNone)
{
    nD3D9Shader* shader = this->Load("fixture.fx", FixtureEffect);
    // A colour render target needs no file, which makes it an easy texture to bind.
    nTexture2* target =
        this->gfx->NewRenderTarget("rt", 8, 8, nTexture2::A8R8G8B8, nTexture2::RenderTargetColor);
    ASSERT_NE(target, nullptr);
    platform::gfx::Effect* effect = shader->GetEffect();
    platform::gfx::Effect::ParamHandle h = effect->GetParameterByName("DiffMap0");
    platform::gfx::BaseTexture* bound = nullptr;

    const int before = this->gfx->GetFrameTextureChanges();
    shader->SetTexture(nShaderState::DiffMap0, target);
    shader->SetTexture(nShaderState::DiffMap0, target);
    // The second SetTexture with the same texture is skipped, so two calls give one texture
    // change.
    EXPECT_EQ(1, this->gfx->GetFrameTextureChanges() - before);
    ASSERT_EQ(platform::gfx::Result::Ok, effect->GetTexture(h, &bound));
    // The effect holds the device texture inside the nD3D9Texture, not the wrapper object.
    EXPECT_EQ(static_cast<nD3D9Texture*>(target)->GetBaseTexture(), bound);

    // the device texture goes with its resource; the effect keeps no
    // pointer to it and a pass still begins
    target->Release();
    ASSERT_EQ(platform::gfx::Result::Ok, effect->GetTexture(h, &bound));
    EXPECT_EQ(nullptr, bound);
    ASSERT_TRUE(this->gfx->BeginFrame());
    ASSERT_TRUE(this->gfx->BeginScene());
    // tFirst, chosen on load, has one pass. It must still begin with the texture slot left empty.
    EXPECT_EQ(1, shader->Begin(false));
    shader->BeginPass(0);
    shader->EndPass();
    shader->End();
    this->gfx->EndScene();
    this->gfx->EndFrame();
    shader->Release();
}

TEST_F(ShaderTest, InstanceAnnotationsDeclareTheInstanceStream)
{
    nD3D9Shader* shader = this->Load("instance.fx", InstanceEffect);
    nInstanceStream::Declaration decl;
    decl.Append(nInstanceStream::Component(nShaderState::Matrix44, nShaderState::Model));
    // Every parameter marked Instance = true that the declaration lacks is appended. Model is
    // already present and Scale is marked false, so only MatDiffuse is added, at index 1, and the
    // call returns 1.
    EXPECT_EQ(1, shader->UpdateInstanceStreamDecl(decl)) << "Model was there already";
    ASSERT_EQ(2, decl.Size());
    EXPECT_EQ(nShaderState::MatDiffuse, decl[1].GetParam());
    EXPECT_EQ(nShaderState::Float4, decl[1].GetType());
    shader->Release();

    // An int cannot be an instance component. The fatal message names both the parameter and the
    // file.
    nD3D9Shader* bad = this->Load("badinstance.fx", "int AlphaRef <bool Instance = true;>;\ntechnique t { pass p { } }\n");
    EXPECT_OSTREL_FATAL(bad->UpdateInstanceStreamDecl(decl),
                        "nShader2: Invalid data type for instance parameter 'AlphaRef' in shader '.*badinstance.fx'!");
    bad->Release();
}

TEST_F(ShaderTest, FilesThatDoNotCompileEndTheProgramWithTheCompilersText)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"syntax.fx", "float4 MatDiffuse = {1, 1;\ntechnique t { pass p { } }\n",
         "nD3D9Shader: failed to load fx file '.*syntax.fx' with:\n\n.*syntax.fx\\(1\\)"},
        {"include.fx", "#include \"nowhere.fxh\"\n",
         "failed to load fx file '.*include.fx' with:\n\n.*nowhere.fxh"},
        {"macro.fx", "float4 MatDiffuse;\nPS_PROFILE VS_PROFILE;\n", "macro.fx\\(2\\).*ps_3_0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = this->dir + "/" + c.name;
        ASSERT_TRUE(testenv::WriteFile(path, c.text));
        nShader2* shader = this->gfx->NewShader(c.name);
        shader->SetFilename(path.c_str());
        EXPECT_OSTREL_FATAL(shader->Load(), c.message);
        shader->Release();
    }
    // A file that does not exist fails before compiling, with its own message.
    nShader2* missing = this->gfx->NewShader("missing");
    missing->SetFilename((this->dir + "/missing.fx").c_str());
    EXPECT_OSTREL_FATAL(missing->Load(), "nD3D9Shader: could not load shader file '.*missing.fx'!");
    missing->Release();
}

TEST_F(ShaderTest, TheDeviceLoadsItsBaseEffects)
{
    // Nothing is loaded here; OpenDisplay in SetUp has already made both shaders.
    nShader2* shared = this->gfx->GetSharedShader();
    nShader2* shape = this->gfx->GetShapeShader();
    ASSERT_NE(shared, nullptr);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shared->IsLoaded());
    EXPECT_TRUE(shape->IsParameterUsed(nShaderState::MatDiffuse));
    EXPECT_TRUE(shared->IsParameterUsed(nShaderState::ModelViewProjection));
    EXPECT_STREQ("tShape", shape->GetTechnique());
}
