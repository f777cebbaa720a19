//------------------------------------------------------------------------------
//  The light node: what it hands the gfx server and the shaders, its
//  commands and persisted form.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "mathlib/nmath.h"
#include "scene/nlightnode.h"
#include "scene/nrendercontext.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
// The fixed closing lines of every saved script; with Header it lets a test spell out a whole
// saved file as Header + commands + Trailer.
const char* const Trailer = "# ---\n# Eof\n";

// Builds the opening block of a saved script with className filled in. For "nlightnode" it yields
// the three header lines that a light node's save starts with.
std::string Header(const char* className)
{
    return std::string("# ---\n# $parser:ntclserver$ $class:") + className + "$\n# ---\n";
}

// Creates the node through the kernel server at path. The cast holds only because the class name
// passed is "nlightnode".
nLightNode* NewLightNode(nKernelServer* ks, const char* path)
{
    return static_cast<nLightNode*>(ks->New("nlightnode", path));
}

// Identity apart from the translation p, so whatever a light's transform passes through can be
// checked with Translation().
matrix44 At(const vector3& p)
{
    matrix44 m;
    m.Translate(p);
    return m;
}
}

TEST_F(SceneTest, ADefaultLightSavesItsTypeAndShadowSwitch)
{
    nLightNode* light = NewLightNode(ks, "/usr/light");
    // Even an untouched light writes its type and shadow switch. Point and false are the defaults
    // that appear without any setter.
    EXPECT_EQ(Header("nlightnode") +
                  ".settype \"Point\"\n"
                  ".setcastshadows false\n" +
                  Trailer,
              SaveText(light, "default.o2"));

    // Arguments are set by script name, so the strings LightRange and LightDiffuse must map to
    // shader parameters.
    Call(light, "settype", {"Directional"});
    Call(light, "setcastshadows", {"true"});
    Call(light, "setfloat", {"LightRange", "50"});
    Call(light, "setvector", {"LightDiffuse", "1", "0.5", "0", "1"});
    EXPECT_EQ("Directional", Call(light, "gettype"));
    EXPECT_EQ("true", Call(light, "getcastshadows"));
    const std::string saved = SaveText(light, "sun.o2");
    // The saved form puts shader arguments before the type and the shadow switch. Floats are
    // printed with six decimals, so 0.5 is written as 0.500000 and 50 as 50.000000.
    EXPECT_EQ(Header("nlightnode") +
                  ".setfloat \"LightRange\" 50.000000\n"
                  ".setvector \"LightDiffuse\" 1.000000 0.500000 0.000000 1.000000\n"
                  ".settype \"Directional\"\n"
                  ".setcastshadows true\n" +
                  Trailer,
              saved);
    light->Release();
    ks->SetCwd(ks->Lookup("/usr"));
    // The first node was released before loading, so the reloaded one comes only from the script.
    // Saving it again must give back the same text byte for byte.
    nLightNode* loaded = static_cast<nLightNode*>(Load(dir + "sun.o2"));
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(nLight::Directional, loaded->GetType());
    EXPECT_EQ(saved, SaveText(loaded, "again.o2"));

    // An unknown type string is fatal rather than ignored. The expected message is matched as a
    // pattern, which is why its parentheses are escaped.
    EXPECT_OSTREL_FATAL(Call(loaded, "settype", {"Area"}), "nLight::StringToType\\(\\): invalid light type string 'Area'");
}

TEST_F(SceneTest, ApplyLightHandsTheGfxServerTheNodesLight)
{
    nLightNode* node = NewLightNode(ks, "/usr/light");
    node->SetFloat(nShaderState::LightRange, 25.0f);
    node->SetVector(nShaderState::LightDiffuse, vector4(1.0f, 0.0f, 0.0f, 1.0f));
    node->SetVector(nShaderState::LightSpecular, vector4(0.0f, 1.0f, 0.0f, 1.0f));
    node->SetVector(nShaderState::LightAmbient, vector4(0.0f, 0.0f, 0.25f, 1.0f));
    nRenderContext ctx;
    // Both the gfx server's light list and the log are emptied, so the count below sees only the
    // two ApplyLight calls.
    gfx->ClearLights();
    ClearRenderLog();
    // This call's position (1,2,3) and shadow light mask (0,1,0,0) must still be in the gfx
    // server's first light after the second call.
    node->ApplyLight(sceneServer, &ctx, At(vector3(1.0f, 2.0f, 3.0f)), vector4(0.0f, 1.0f, 0.0f, 0.0f));
    // The second call uses a default vector4 as the mask. The returned light carries it as all
    // zeros, while the gfx server's first entry keeps the first call's values.
    const nLight& light = node->ApplyLight(sceneServer, &ctx, At(vector3(4.0f, 5.0f, 6.0f)), vector4());
    EXPECT_EQ(2, gfx->GetLights().Size()) << "one light per call";
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), gfx->GetLights()[0].GetTransform().Translation());
    EXPECT_EQ(vector4(0.0f, 1.0f, 0.0f, 0.0f), gfx->GetLights()[0].GetShadowLightMask());
    // The same address shows that ApplyLight returns the node's own light object and not a
    // separate one.
    EXPECT_EQ(&node->GetLight(), &light);
    EXPECT_EQ(vector3(4.0f, 5.0f, 6.0f), light.GetTransform().Translation()) << "the last call";
    EXPECT_EQ(25.0f, light.GetRange());
    EXPECT_EQ(vector4(1.0f, 0.0f, 0.0f, 1.0f), light.GetDiffuse());
    EXPECT_EQ(vector4(0.0f, 1.0f, 0.0f, 1.0f), light.GetSpecular());
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.25f, 1.0f), light.GetAmbient());
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.0f, 0.0f), light.GetShadowLightMask());
}

TEST_F(SceneTest, RenderLightGivesTheShaderTheLightInModelSpace)
{
    // A render path with one pass named p; the shader alias "solid" is looked up in the rebuilt
    // path.
    Reopen(RenderPathXml(R"(<Pass name="p"/>)"));
    nTestShader* shader = Shader("solid");
    gfx->SetShader(shader);
    // The model stands at x = 10, so a point light's ModelLightPos is its world position minus
    // (10,0,0).
    gfx->SetTransform(nGfxServer2::Model, At(vector3(10.0f, 0.0f, 0.0f)));
    nLightNode* node = NewLightNode(ks, "/usr/light");
    nRenderContext ctx;
    // Renders the light with the given transform and reads back the ModelLightPos the node handed
    // the bound shader, dropping w.
    auto modelLightPos = [&](const matrix44& lightTransform) {
        node->RenderLight(sceneServer, &ctx, lightTransform);
        const vector4 v = EffectVector(shader, nShaderState::ModelLightPos);
        return vector3(v.x, v.y, v.z);
    };

    // a point light: its position relative to the shape
    EXPECT_TRUE(modelLightPos(At(vector3(0.0f, 5.0f, 0.0f))).IsEqual(vector3(-10.0f, 5.0f, 0.0f), 1e-5f));
    // A light at (0,7,0) gives (-10,7,0). The value follows each RenderLight call and not only the
    // first one.
    EXPECT_TRUE(modelLightPos(At(vector3(0.0f, 7.0f, 0.0f))).IsEqual(vector3(-10.0f, 7.0f, 0.0f), 1e-5f));

    // a directional light: its z axis, wherever it stands
    node->SetType(nLight::Directional);
    // Rotating by -pi/2 about x turns the z axis. A directional light's ModelLightPos must follow
    // that axis whatever translation comes with it.
    matrix44 turned;
    turned.RotateX(-N_HALF_PI);
    const vector3 here = modelLightPos(turned * At(vector3(0.0f, 5.0f, 0.0f)));
    const vector3 there = modelLightPos(turned * At(vector3(30.0f, -8.0f, 2.0f)));
    EXPECT_TRUE(here.IsEqual(there, 1e-5f));
    // The model matrix only translates, so the direction is unchanged in model space and equals
    // the turned z axis.
    EXPECT_TRUE(here.IsEqual(turned.ZAxis(), 1e-5f));

    // a shader that does not read it is left alone
    DefineEffect("solid", "");
    // With "solid" redefined by an empty effect the shader no longer reads ModelLightPos, so no
    // set of it may show up in the log.
    ClearRenderLog();
    node->RenderLight(sceneServer, &ctx, At(vector3(1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(RenderLines({"shaders:solid.fx: ModelLightPos"}).empty());
    // Even when the shader skips the parameter, the gfx server's Light transform is still updated
    // to the light's matrix.
    EXPECT_EQ(vector3(1.0f, 1.0f, 1.0f), gfx->GetTransform(nGfxServer2::Light).Translation());
    gfx->SetShader(nullptr);
}
