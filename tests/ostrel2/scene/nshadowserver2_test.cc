//------------------------------------------------------------------------------
//  The shadow server: when a frame has shadows, the stencil operations of
//  its two techniques, and the protocol of lights, casters and effect
//  passes.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "mathlib/nmath.h"
#include "resource/nresourceserver.h"
#include "scene/nsceneserver.h"
#include "shadow2/nshadowserver2.h"
#include "support/cmdcall.h"

#include <algorithm>

using cmdcall::Call;

// Adds shadow casters created through the resource server, plus the gfx frame and scene the
// casters need in order to draw.
class ShadowServerTest : public SceneTest
{
protected:
    nTestShadowCaster* NewCaster(const char* name)
    {
        // Each caster is a Mesh resource loaded from one fixed file, and it is recorded so
        // TearDown can release it.
        nTestShadowCaster* caster = static_cast<nTestShadowCaster*>(
            nResourceServer::Instance()->NewResource("ntestshadowcaster", nString(name), nResource::Mesh));
        caster->SetFilename("meshes:caster.ovx2");
        EXPECT_TRUE(caster->Load());
        this->casters.push_back(caster);
        return caster;
    }
    /// a frame and a scene of the gfx server: the casters draw only there
    void BeginDrawing()
    {
        ASSERT_TRUE(gfx->BeginFrame());
        ASSERT_TRUE(gfx->BeginScene());
    }
    void EndDrawing()
    {
        // Each end step runs only while its begin is open, so TearDown can call this after a test
        // that ended drawing itself or stopped at a failed assert.
        if (gfx->InBeginScene())
        {
            gfx->EndScene();
            gfx->PresentScene();
        }
        if (gfx->InBeginFrame())
        {
            gfx->EndFrame();
        }
    }
    void TearDown() override
    {
        // Drawing ends before the casters are released and before the scene test tears down.
        EndDrawing();
        for (nTestShadowCaster* caster : this->casters)
        {
            caster->Release();
        }
        SceneTest::TearDown();
    }
    // This is null when the shadow effect is not a test shader.
    nTestShader* ShadowShader() { return dynamic_cast<nTestShader*>(shadowServer->GetShader()); }

    std::vector<nTestShadowCaster*> casters;
};

TEST_F(ShadowServerTest, OpeningLoadsTheShadowEffect)
{
    ASSERT_TRUE(shadowServer->IsOpen()) << "the scene server opened it";
    nShader2* shader = shadowServer->GetShader();
    ASSERT_NE(nullptr, shader);
    EXPECT_STREQ("shaders:shadow.fx", shader->GetFilename().Get());
    EXPECT_TRUE(shader->IsLoaded());
    // Closing the scene server also closes the shadow server, which drops its shader and releases
    // the effect resource.
    sceneServer->Close();
    EXPECT_FALSE(shadowServer->IsOpen());
    EXPECT_EQ(nullptr, shadowServer->GetShader());
    EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource("shaders:shadow.fx", nResource::Shader))
        << "the effect is released";
}

TEST_F(ShadowServerTest, NoStencilTheQuirkAdapterOrTheSwitchOffMeanNoShadows)
{
    struct Case
    {
        const char* what;
        int stencilBits;
        int quirk;
        bool enabled;
        bool expected;
    };
    // Shadows need stencil bits, no adapter quirk and the switch turned on. Take any one away and
    // BeginScene refuses and sets no stencil state.
    const Case cases[] = {
        {"shadows possible", 8, 0, true, true},
        {"no stencil bits", 0, 0, true, false},
        {"the quirk adapter", 8, 1, true, false},
        {"switched off", 8, 0, false, false},
    };
    for (const Case& c : cases)
    {
        gfx->stencilBits = c.stencilBits;
        gfx->SetAdapterQuirk(c.quirk);
        Call(shadowServer, "setenableshadows", {c.enabled ? "true" : "false"});
        EXPECT_EQ(c.enabled ? "true" : "false", Call(shadowServer, "getenableshadows"));
        ClearRenderLog();
        EXPECT_EQ(c.expected, shadowServer->BeginScene()) << c.what;
        EXPECT_EQ(c.expected, shadowServer->InBeginScene()) << c.what;
        // A refused scene writes no stencil parameter to the effect, as the render log shows.
        EXPECT_EQ(c.expected, !RenderLines({"shaders:shadow.fx: Stencil"}).empty()) << c.what << ": nothing set";
        // EndScene runs only after a scene that began, because the next case begins a new one.
        if (c.expected)
        {
            shadowServer->EndScene();
        }
    }
}

TEST_F(ShadowServerTest, ZFailAndZPassSetTheirStencilOperations)
{
    struct Case
    {
        const char* useZFail;
        int frontZFail;
        int frontPass;
        int backZFail;
        int backPass;
    };
    // the effect takes Direct3D 9 codes: KEEP 1, INCR 7, DECR 8
    const Case cases[] = {
        {"true", 8, 1, 7, 1},
        {"false", 1, 7, 1, 8},
        {"true", 8, 1, 7, 1},
    };
    // With z-fail, the front faces decrement and the back faces increment when the depth test
    // fails, and a pass keeps the stencil. With z-pass, the front faces increment and the back
    // faces decrement on a pass, and a depth fail keeps it. The third case switches back to z-fail
    // to show that each scene rewrites the operations.
    for (const Case& c : cases)
    {
        Call(shadowServer, "setusezfail", {c.useZFail});
        EXPECT_EQ(c.useZFail, Call(shadowServer, "getusezfail"));
        ASSERT_TRUE(shadowServer->BeginScene());
        nTestShader* shader = ShadowShader();
        EXPECT_EQ(c.frontZFail, EffectInt(shader, nShaderState::StencilFrontZFailOp)) << c.useZFail;
        EXPECT_EQ(c.frontPass, EffectInt(shader, nShaderState::StencilFrontPassOp)) << c.useZFail;
        EXPECT_EQ(c.backZFail, EffectInt(shader, nShaderState::StencilBackZFailOp)) << c.useZFail;
        EXPECT_EQ(c.backPass, EffectInt(shader, nShaderState::StencilBackPassOp)) << c.useZFail;
        shadowServer->EndScene();
    }
}

TEST_F(ShadowServerTest, OnePassStaysOpenForAllCastersTwoPassesDrawEachCasterTwice)
{
    nTestShadowCaster* rock = NewCaster("rock");
    nTestShadowCaster* tree = NewCaster("tree");
    nLight light;
    const std::vector<std::string> prefixes = {"shaders:shadow.fx: Begin", "shaders:shadow.fx: End", "volume",
                                               "SetShader"};

    // The casters draw only inside a gfx frame and scene, so drawing starts before the shadow
    // scene.
    BeginDrawing();
    ASSERT_TRUE(shadowServer->BeginScene());
    ClearRenderLog();
    shadowServer->BeginLight(light);
    shadowServer->RenderShadowCaster(rock, matrix44());
    shadowServer->RenderShadowCaster(tree, matrix44());
    shadowServer->EndLight();
    // With a one-pass effect, the effect begins once per light and pass 0 stays open while each
    // caster sets up and draws.
    EXPECT_EQ((std::vector<std::string>{"SetShader shaders:shadow.fx", "shaders:shadow.fx: Begin save",
                                        "shaders:shadow.fx: BeginPass 0", "volume rock setup", "volume rock draw",
                                        "volume tree setup", "volume tree draw", "shaders:shadow.fx: EndPass",
                                        "shaders:shadow.fx: End"}),
              RenderLines(prefixes));

    // This happens inside the scene begun above. With two passes, each caster sets up once and
    // then draws once in each pass.
    DefineEffect("shadow", ShadowDeclarations, 2);
    ClearRenderLog();
    shadowServer->BeginLight(light);
    shadowServer->RenderShadowCaster(rock, matrix44());
    shadowServer->RenderShadowCaster(tree, matrix44());
    shadowServer->EndLight();
    shadowServer->EndScene();
    EXPECT_EQ((std::vector<std::string>{"SetShader shaders:shadow.fx", "shaders:shadow.fx: Begin save",
                                        "volume rock setup", "shaders:shadow.fx: BeginPass 0", "volume rock draw",
                                        "shaders:shadow.fx: EndPass", "shaders:shadow.fx: BeginPass 1",
                                        "volume rock draw", "shaders:shadow.fx: EndPass", "volume tree setup",
                                        "shaders:shadow.fx: BeginPass 0", "volume tree draw",
                                        "shaders:shadow.fx: EndPass", "shaders:shadow.fx: BeginPass 1",
                                        "volume tree draw", "shaders:shadow.fx: EndPass", "shaders:shadow.fx: End"}),
              RenderLines(prefixes));

    // an effect that cannot begin has no passes and draws nothing
    ShadowShader()->refuseBegin = true;
    ClearRenderLog();
    ASSERT_TRUE(shadowServer->BeginScene());
    shadowServer->BeginLight(light);
    shadowServer->RenderShadowCaster(rock, matrix44());
    shadowServer->EndLight();
    shadowServer->EndScene();
    EndDrawing();
    // The caster still sets up, but with no pass begun nothing is drawn.
    EXPECT_EQ((std::vector<std::string>{"volume rock setup"}), RenderLines({"volume"}));
}

TEST_F(ShadowServerTest, TheLightReachesTheEffectInTheCastersModelSpace)
{
    nTestShadowCaster* rock = NewCaster("rock");
    matrix44 model;
    // The model sits at x = 10 and the light at (0, 5, 0). Seen from the model, the light is at
    // (0, 5, 0) - (10, 0, 0) = (-10, 5, 0) for point and spot lights.
    model.Translate(vector3(10.0f, 0.0f, 0.0f));
    matrix44 lightTransform;
    lightTransform.RotateX(N_HALF_PI);
    lightTransform.Translate(vector3(0.0f, 5.0f, 0.0f));
    nLight light;
    light.SetTransform(lightTransform);
    light.SetRange(25.0f);

    struct Case
    {
        nLight::Type type;
        vector3 modelLightPos;
    };
    // A directional light passes the Z axis of its transform; the model has no rotation, so that
    // axis is the same in model space.
    const vector3 zAxis = lightTransform.ZAxis();
    const Case cases[] = {
        {nLight::Point, vector3(-10.0f, 5.0f, 0.0f)},
        {nLight::Directional, zAxis},
        {nLight::Spot, vector3(-10.0f, 5.0f, 0.0f)},
    };
    BeginDrawing();
    ASSERT_TRUE(shadowServer->BeginScene());
    for (const Case& c : cases)
    {
        light.SetType(c.type);
        shadowServer->BeginLight(light);
        EXPECT_EQ(int(c.type), EffectInt(ShadowShader(), nShaderState::LightType));
        shadowServer->RenderShadowCaster(rock, model);
        const vector4 pos = EffectVector(ShadowShader(), nShaderState::ModelLightPos);
        EXPECT_TRUE(vector3(pos.x, pos.y, pos.z).IsEqual(c.modelLightPos, 1e-5f)) << int(c.type);
        // For every type, the caster gets a light matrix whose translation is the (-10, 5, 0)
        // worked out above.
        EXPECT_TRUE(rock->lastLightMatrix.Translation().IsEqual(vector3(-10.0f, 5.0f, 0.0f), 1e-5f));
        // After drawing, the gfx server's model transform is the caster's matrix.
        EXPECT_EQ(model, gfx->GetTransform(nGfxServer2::Model));
        shadowServer->EndLight();
    }
    shadowServer->EndScene();
    EndDrawing();
}

TEST_F(ShadowServerTest, MisuseOfTheProtocolIsFatal)
{
    nLight light;
    // BeginLight needs an open scene.
    EXPECT_OSTREL_FATAL(shadowServer->BeginLight(light), "inBeginScene");
    // A second BeginScene without an EndScene in between is fatal.
    EXPECT_OSTREL_FATAL(
        {
            shadowServer->BeginScene();
            shadowServer->BeginScene();
        },
        "!this->inBeginScene");
    // EndScene while a light is still open is fatal.
    EXPECT_OSTREL_FATAL(
        {
            shadowServer->BeginScene();
            shadowServer->BeginLight(light);
            shadowServer->EndScene();
        },
        "!this->inBeginLight");
    // The scene server already opened the shadow server, so opening it again is fatal, as is a
    // caster type the server does not accept.
    EXPECT_OSTREL_FATAL(shadowServer->Open(), "IsOpen");
    EXPECT_OSTREL_FATAL(shadowServer->NewShadowCaster(2, nullptr), "caster type");
}
