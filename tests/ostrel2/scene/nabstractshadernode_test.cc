//------------------------------------------------------------------------------
//  The abstract shader node: typed shader arguments, textures and
//  texture-coordinate transforms, their commands and persisted form.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "resource/nresourceserver.h"
#include "scene/nabstractshadernode.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
// Exercises the abstract shader node's script commands, argument store, texture list and uv
// transforms, mostly through Call, which runs a named command with string arguments and returns
// its result as text. Header and Trailer frame the text that SaveText writes, so a test can
// compare a whole saved object. The tests cover the order and replacement of arguments, the
// rejection of bad names and stages with the warnings logged, which uv transforms are saved,
// loading only the textures the effect reads, a texture that fails to load, and a save, reload and
// save round trip.
const char* const Trailer = "# ---\n# Eof\n";

// For example, Header("nabstractshadernode") yields the three header lines with that class in the
// $class:$ tag.
std::string Header(const char* className)
{
    return std::string("# ---\n# $parser:ntclserver$ $class:") + className + "$\n# ---\n";
}

// The last path element becomes the object's name, which is why warnings for "/usr/s" name object
// 's'.
nAbstractShaderNode* NewShaderNode(nKernelServer* ks, const char* path)
{
    return static_cast<nAbstractShaderNode*>(ks->New("nabstractshadernode", path));
}
}

TEST_F(SceneTest, ArgumentsKeepTheOrderOfTheirFirstSetting)
{
    nAbstractShaderNode* node = NewShaderNode(ks, "/usr/s");
    Call(node, "setvector", {"MatDiffuse", "1", "0.5", "0.25", "1"});
    Call(node, "setint", {"CullMode", "2"});
    Call(node, "setbool", {"AlphaBlendEnable", "true"});
    Call(node, "setfloat", {"MatEmissiveIntensity", "3"});
    // a float over a float4 takes the float4's place
    Call(node, "setfloat", {"MatDiffuse", "0.75"});
    EXPECT_EQ("[[MatDiffuse f] [CullMode i] [AlphaBlendEnable b] [MatEmissiveIntensity f]]",
              Call(node, "getparams"));
    EXPECT_EQ("0.75", Call(node, "getfloat", {"MatDiffuse"}));
    EXPECT_EQ("2", Call(node, "getint", {"CullMode"}));
    EXPECT_EQ("true", Call(node, "getbool", {"AlphaBlendEnable"}));
    Call(node, "setvector", {"MatSpecular", "1", "2", "3", "4"});
    EXPECT_EQ("1 2 3 4", Call(node, "getvector", {"MatSpecular"}));
    EXPECT_TRUE(node->HasParam(nShaderState::CullMode));
    EXPECT_FALSE(node->HasParam(nShaderState::MatAmbient));
    EXPECT_EQ(2, node->GetShaderArg(nShaderState::CullMode).GetInt());

    // Each argument is saved with the command for its current type, in the order of first setting;
    // a vector set after the others comes last.
    EXPECT_EQ(Header("nabstractshadernode") +
                  ".setfloat \"MatDiffuse\" 0.750000\n"
                  ".setint \"CullMode\" 2\n"
                  ".setbool \"AlphaBlendEnable\" true\n"
                  ".setfloat \"MatEmissiveIntensity\" 3.000000\n"
                  ".setvector \"MatSpecular\" 1.000000 2.000000 3.000000 4.000000\n" +
                  Trailer,
              SaveText(node, "args.o2"));
}

TEST_F(SceneTest, BadParameterNamesAndMissingArgumentsChangeNothing)
{
    nAbstractShaderNode* node = NewShaderNode(ks, "/usr/s");
    Call(node, "setfloat", {"MatEmissiveIntensity", "3"});
    // The log is captured only around the bad calls, so the count below sees only their warnings.
    testenv::CaptureLog log;
    ks->SetLogHandler(&log);
    Call(node, "setfloat", {"NoSuchParam", "1"});
    // Parameter names are case-sensitive, so "matdiffuse" is rejected even though "MatDiffuse" is
    // valid.
    Call(node, "setvector", {"matdiffuse", "1", "1", "1", "1"});
    Call(node, "settexture", {"Bogus", "textures:a.dds"});
    // The argument is a float, so getint reports an error and returns 0 without changing the
    // stored value.
    EXPECT_EQ("0", Call(node, "getint", {"MatEmissiveIntensity"})) << "an argument of another type";
    EXPECT_EQ("0 0 0 0", Call(node, "getvector", {"MatDiffuse"}));
    EXPECT_EQ("0 0", Call(node, "getuvpos", {"4"}));
    Call(node, "setuvscale", {"-1", "2", "2"});
    ks->SetLogHandler(nullptr);

    EXPECT_EQ("[[MatEmissiveIntensity f]]", Call(node, "getparams"));
    EXPECT_EQ(0, node->GetNumTextures());
    const std::string warning = "WARNING: invalid shader parameter in object 's'\n";
    size_t count = 0;
    // Counts every occurrence by restarting the search one character past each match; three are
    // expected, from NoSuchParam, matdiffuse and Bogus.
    for (size_t at = log.text.find(warning); at != std::string::npos; at = log.text.find(warning, at + 1))
    {
        count++;
    }
    EXPECT_EQ(3u, count) << log.text;
    EXPECT_NE(std::string::npos, log.text.find("*** getint:")) << log.text;
    EXPECT_NE(std::string::npos, log.text.find("*** getuvpos: no texture stage 4")) << log.text;
    EXPECT_NE(std::string::npos, log.text.find("*** setuvscale: no texture stage -1")) << log.text;
}

TEST_F(SceneTest, TextureCoordinateTransformsAreSavedOnlyWhenTheyDiffer)
{
    nAbstractShaderNode* node = NewShaderNode(ks, "/usr/s");
    // saved records whether the command should appear in the saved text.
    struct Case
    {
        const char* cmd;
        int stage;
        float u;
        float v;
        bool saved;
    };
    // Scale 1 1 and position 0 0 are the defaults and are not saved. Scale 1 and 1.000001 differs
    // from the default by a millionth and is still saved, so the comparison catches differences
    // that small.
    const Case cases[] = {
        {"setuvscale", 0, 1.0f, 1.0f, false},
        {"setuvscale", 1, 1.0f, 1.000001f, true},
        {"setuvpos", 2, 0.0f, 0.0f, false},
        {"setuvpos", 3, 0.5f, 0.0f, true},
        {"setuveuler", 0, 0.0f, 0.25f, true},
    };
    std::string expected = Header("nabstractshadernode");
    for (const Case& c : cases)
    {
        // std::to_string prints six decimals, e.g. "1.000001", which the node parses back to the
        // same float.
        Call(node, c.cmd, {std::to_string(c.stage), std::to_string(c.u), std::to_string(c.v)});
    }
    // The saved order is euler, then scale, then position, grouped by kind rather than by call
    // order.
    expected += ".setuveuler 0 0.000000 0.250000\n"
                ".setuvscale 1 1.000000 1.000001\n"
                ".setuvpos 3 0.500000 0.000000\n";
    EXPECT_EQ(expected + Trailer, SaveText(node, "uv.o2"));
    EXPECT_EQ("0.5 0", Call(node, "getuvpos", {"3"}));
    EXPECT_EQ("0 0.25", Call(node, "getuveuler", {"0"}));
    EXPECT_EQ(vector2(1.0f, 1.000001f), node->GetUvScale(1));
    // Changes only stage 3's scale; its earlier position stays as it was.
    node->SetUvScale(3, vector2(2.0f, 0.5f));
    EXPECT_EQ("2 0.5", Call(node, "getuvscale", {"3"}));

    // the composed transform scales, turns, then moves
    node->SetUvScale(2, vector2(2.0f, 3.0f));
    node->SetUvEuler(2, vector2(N_HALF_PI, 0.0f));
    node->SetUvPos(2, vector2(0.5f, 0.25f));
    const matrix33& m = node->GetUvMatrix(2);
    // Applies the matrix to the point (1, 0) with a homogeneous 1. Scaling by (2, 3) gives (2, 0),
    // a half-pi turn gives (0, 2), and moving by (0.5, 0.25) gives (0.5, 2.25).
    const float u = 1.0f * m.m[0][0] + 0.0f * m.m[1][0] + m.m[2][0];
    const float v = 1.0f * m.m[0][1] + 0.0f * m.m[1][1] + m.m[2][1];
    EXPECT_NEAR(0.5f, u, 1e-5f);
    EXPECT_NEAR(2.25f, v, 1e-5f);
}

TEST_F(SceneTest, ATextureNamedTwiceKeepsOneEntryAndLoadsOnlyWhatTheShaderReads)
{
    Reopen(RenderPathXml(R"(<Pass name="p"/>)"));
    // The effect declares only ModelLightPos and DiffMap0, so BumpMap0 has no parameter to feed.
    DefineEffect("solid", "float4 ModelLightPos; texture DiffMap0;");
    // Only second.dds exists on disk; first.dds is replaced before any load, so its file is never
    // needed.
    WriteTexture("second.dds");
    nTestShapeNode* node = NewShape("/usr/shape", "solid");
    Call(node, "settexture", {"DiffMap0", "textures:first.dds"});
    Call(node, "settexture", {"DiffMap0", "textures:second.dds"});
    Call(node, "settexture", {"BumpMap0", "textures:bump.dds"});
    Call(node, "setfloat", {"MatEmissiveIntensity", "2"});
    // Naming DiffMap0 a second time replaces its entry, leaving two: DiffMap0 and BumpMap0.
    ASSERT_EQ(2, node->GetNumTextures());
    EXPECT_EQ("textures:second.dds", Call(node, "gettexture", {"DiffMap0"}));
    // A stage that was never named reads back as "(null)".
    EXPECT_EQ("(null)", Call(node, "gettexture", {"DiffMap1"}));
    EXPECT_FALSE(node->AreResourcesValid());

    EXPECT_TRUE(node->LoadResources());
    EXPECT_TRUE(node->AreResourcesValid());
    nResourceServer* rs = nResourceServer::Instance();
    EXPECT_NE(nullptr, rs->FindResource("textures:second.dds", nResource::Texture));
    EXPECT_EQ(nullptr, rs->FindResource("textures:first.dds", nResource::Texture));
    EXPECT_EQ(nullptr, rs->FindResource("textures:bump.dds", nResource::Texture)) << "the shader reads no bump map";
    // the texture argument comes after the float set before the load
    EXPECT_EQ("[[MatEmissiveIntensity f] [DiffMap0 t]]", Call(node, "getparams"));
    // Entry 0 is DiffMap0 with a loaded texture; entry 1 is BumpMap0, which the effect does not
    // read.
    EXPECT_TRUE(node->GetTextureAt(0).refTexture.isvalid());
    EXPECT_FALSE(node->GetTextureAt(1).refTexture.isvalid());

    // both entries are saved, the loaded texture is not saved as an argument
    const std::string text = SaveText(node, "shape.o2");
    EXPECT_NE(std::string::npos, text.find(".settexture \"DiffMap0\" \"textures:second.dds\"\n"
                                           ".settexture \"BumpMap0\" \"textures:bump.dds\"\n"
                                           ".setfloat \"MatEmissiveIntensity\" 2.000000\n"))
        << text;

    // naming another texture unloads the old one at once
    Call(node, "settexture", {"DiffMap0", "textures:third.dds"});
    // The old texture is released as soon as the name changes, and the node is marked as needing a
    // reload.
    EXPECT_EQ(nullptr, rs->FindResource("textures:second.dds", nResource::Texture));
    EXPECT_FALSE(node->AreResourcesValid());
    node->UnloadResources();
    EXPECT_EQ(nullptr, rs->FindResource("textures:third.dds", nResource::Texture));
}

TEST_F(SceneTest, ATextureThatFailsIsReportedAndTheNodeStillLoads)
{
    Reopen(RenderPathXml(R"(<Pass name="p"/>)"));
    DefineEffect("solid", "float4 ModelLightPos; texture DiffMap0;");
    nTestShapeNode* node = NewShape("/usr/shape", "solid");
    // a film texture whose film does not open
    Call(node, "settexture", {"DiffMap0", "textures:missing.ogg"});
    testenv::CaptureLog log;
    ks->SetLogHandler(&log);
    // Loading still reports success even though one texture failed.
    EXPECT_TRUE(node->LoadResources());
    ks->SetLogHandler(nullptr);
    EXPECT_NE(std::string::npos, log.text.find("nAbstractShaderNode: Error loading texture 'textures:missing.ogg'\n"))
        << log.text;
    EXPECT_TRUE(node->AreResourcesValid()) << "not retried at every frame";
    // The failed texture is not turned into a shader argument.
    EXPECT_FALSE(node->HasParam(nShaderState::DiffMap0));
    EXPECT_EQ(nullptr, nResourceServer::Instance()->FindResource("textures:missing.ogg", nResource::Texture))
        << "the texture object is released";
}

TEST_F(SceneTest, AShaderNodeReloadsAsItWasSaved)
{
    nAbstractShaderNode* node = NewShaderNode(ks, "/usr/s");
    Call(node, "setposition", {"1", "2", "3"});
    Call(node, "setuvpos", {"1", "0.5", "0.25"});
    // An entry with an empty name is stored and saved like any other.
    Call(node, "settexture", {"DiffMap0", ""});
    Call(node, "setvector", {"MatDiffuse", "1", "0.5", "0.25", "1"});
    Call(node, "setint", {"CullMode", "3"});
    const std::string saved = SaveText(node, "s.o2");
    node->Release();
    // The released node lived under /usr; with it as the current object, the loaded script creates
    // the node there again.
    ks->SetCwd(ks->Lookup("/usr"));
    nAbstractShaderNode* loaded = static_cast<nAbstractShaderNode*>(Load(dir + "s.o2"));
    ASSERT_NE(nullptr, loaded);
    // An identical second save shows that every setting survives the round trip.
    EXPECT_EQ(saved, SaveText(loaded, "again.o2"));
    EXPECT_EQ("", Call(loaded, "gettexture", {"DiffMap0"})) << "an entry without a name is kept";
}
