/*
 * Checks how nRenderPath2 parses render path XML. It covers the fixture's name, shader aliases and
 * buckets, render target sizes, the attributes of passes, phases and sequences, and global
 * variables and shader parameters. It also checks that Close empties the path's lists and that a
 * second Open gives the same result. The helpers in the anonymous namespace open a path from a
 * file, join pool names, list alias and bucket pairs, read a global variable, and wrap inner
 * elements in a minimal document with one shader alias. Documents that are not render paths must
 * fail OpenXml with an "nRpXmlParser:" message on stdout; broken ones must end with a fatal
 * message matched by a regular expression.
 */
#include "rptest.h"

#include "renderpath/nrenderpath2.h"
#include "variable/nvariableserver.h"

namespace
{
/// a render path opened from a file, closed again by the test
struct OpenedPath
{
    // && short-circuits, so Open is not tried after a failed parse, and CloseXml runs only when
    // both succeeded.
    explicit OpenedPath(const std::string& file)
    {
        rp.SetFilename(file.c_str());
        ok = rp.OpenXml() && rp.Open();
        if (ok)
        {
            rp.CloseXml();
        }
    }
    nRenderPath2 rp;
    bool ok;
};

/// the names of the resources in the pool, joined
std::string PoolNames(nRoot* pool)
{
    std::string names;
    // Names are joined with a space after each, so a null or empty pool gives "". The result is
    // compared as a whole before and after.
    for (nRoot* r = pool ? pool->GetHead() : nullptr; r; r = r->GetSucc())
    {
        names += std::string(r->GetName()) + " ";
    }
    return names;
}

std::vector<std::string> Aliases(const nRenderPath2& rp)
{
    std::vector<std::string> names;
    // Each entry reads "alias#bucket", for example "static#1" for the alias static in bucket 1.
    for (int i = 0; i < rp.GetNumShaders(); i++)
    {
        names.push_back(std::string(rp.GetShader(i).GetName().Get()) + "#" +
                        std::to_string(rp.GetShader(i).GetBucketIndex()));
    }
    return names;
}

const nVariable* Global(const char* name)
{
    nVariableServer* vs = nVariableServer::Instance();
    // The document's top-level variables are read back from the global context through their
    // handle.
    return vs->GetGlobalVariableContext().GetVariable(vs->GetVariableHandle(name));
}

/// the text of a render path around the given inner elements
std::string Doc(const std::string& inner,
                const std::string& shaders = "<Shaders><S name=\"a\" file=\"shaders:a.fx\"/></Shaders>")
{
    // With the default shaders argument the document has one alias, a, for shaders:a.fx. An empty
    // inner gives a document with only the shader list.
    return "<RenderPath name=\"t\" shaderPath=\"home:\">" + shaders + inner + "</RenderPath>";
}
}

TEST_F(RenderPathTest, FixtureGivesNameShaderPathAliasesAndBuckets)
{
    OpenedPath p(FixturePath("fixture.xml"));
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.rp.IsOpen());
    EXPECT_STREQ("fixture", p.rp.GetName().Get());
    EXPECT_STREQ("home:data/shaders/fixture", p.rp.GetShaderPath().Get());
    // The bucket index equals the alias's position in the list.
    EXPECT_EQ((std::vector<std::string>{"passes#0", "static#1", "alpha#2", "phase#3"}), Aliases(p.rp))
        << "the entry without a file ends the list";
    EXPECT_EQ(-1, p.rp.FindShaderIndex("after"));
    // Each effect is created once, in alias order.
    EXPECT_EQ((std::vector<std::string>{"NewShader shaders:passes.fx", "NewShader shaders:static.fx",
                                        "NewShader shaders:alpha.fx", "NewShader shaders:phase.fx"}),
              RpLogLines("NewShader"));
    for (int i = 0; i < p.rp.GetNumShaders(); i++)
    {
        ASSERT_NE(nullptr, p.rp.GetShader(i).GetShader());
        EXPECT_TRUE(p.rp.GetShader(i).GetShader()->IsLoaded());
    }
    EXPECT_EQ(0, p.rp.FindSectionIndex("default"));
    EXPECT_EQ(1, p.rp.FindSectionIndex("mirror"));
    EXPECT_EQ(-1, p.rp.FindSectionIndex("Default")) << "names match exactly";

    // two sections naming one alias share its effect and its bucket
    const nRpSequence& inDefault = p.rp.GetSection(0).GetPass(0).GetPhase(0).GetSequence(0);
    const nRpSequence& inMirror = p.rp.GetSection(1).GetPass(0).GetPhase(0).GetSequence(0);
    // Bucket 1 is the static alias, named by the first sequence of both sections.
    EXPECT_EQ(1, inDefault.GetShaderBucketIndex());
    EXPECT_EQ(1, inMirror.GetShaderBucketIndex());
    EXPECT_EQ(inDefault.GetShader(), inMirror.GetShader());
}

TEST_F(RenderPathTest, RenderTargetsTakeAbsoluteOrRelativeSizes)
{
    OpenedPath p(FixturePath("fixture.xml"));
    ASSERT_TRUE(p.ok);
    // halfRT is 0.5 of 1024 x 768: 0.5 * 1024 = 512 and 0.5 * 768 = 384. fixedRT gives both width
    // and height and keeps its 256 x 128.
    EXPECT_EQ((std::vector<std::string>{"NewRenderTarget halfRT 512x384 format 2 usage 8",
                                        "NewRenderTarget fixedRT 256x128 format 13 usage 8",
                                        "NewRenderTarget wideRT 1024x768 format 1 usage 8"}),
              RpLogLines("NewRenderTarget"))
        << "relative to 1024 x 768 unless both width and height are given";
    ASSERT_EQ(3, p.rp.GetNumRenderTargets());
    const nRpRenderTarget& half = p.rp.GetRenderTarget(p.rp.FindRenderTargetIndex("halfRT"));
    ASSERT_NE(nullptr, half.GetTexture());
    EXPECT_EQ(512, half.GetTexture()->GetWidth());
    EXPECT_EQ(384, half.GetTexture()->GetHeight());
    EXPECT_EQ(0.5f, p.rp.GetRenderTarget(1).GetRelSize());
}

TEST_F(RenderPathTest, PassAttributesFollowTheirValueRules)
{
    OpenedPath p(FixturePath("fixture.xml"));
    ASSERT_TRUE(p.ok);
    const nRpSection& section = p.rp.GetSection(0);
    ASSERT_EQ(4, section.GetNumPasses());

    const nRpPass& scene = section.GetPass(0);
    // The three clear flags combine as bits.
    EXPECT_EQ(nRpPass::ClearColor | nRpPass::ClearDepth | nRpPass::ClearStencil, scene.GetClearFlags());
    EXPECT_EQ(vector4(0.0f, 0.0f, 0.0f, 0.0f), scene.GetClearColor()) << "four zeros still clear the colour";
    EXPECT_FALSE(scene.GetStatsEnabled()) << "any text but the true words is false";
    EXPECT_STREQ("halfRT", scene.GetRenderTargetName(0).Get());
    EXPECT_TRUE(scene.GetRenderTargetName(1).IsEmpty());
    EXPECT_TRUE(scene.GetRenderTargetName(2).IsEmpty()) << "a gap after slot 0 ends the list";
    EXPECT_EQ(0, scene.GetShaderIndex());
    ASSERT_EQ(2, scene.GetNumPhases());
    // Phase 0 sorts front to back with shader lighting; phase 1 sorts back to front with FFP
    // lighting.
    EXPECT_EQ(nRpPhase::FrontToBack, scene.GetPhase(0).GetSortingOrder());
    EXPECT_EQ(nRpPhase::Shader, scene.GetPhase(0).GetLightMode());
    EXPECT_EQ(nRpPhase::BackToFront, scene.GetPhase(1).GetSortingOrder());
    EXPECT_EQ(nRpPhase::FFP, scene.GetPhase(1).GetLightMode());

    const nRpPass& compose = section.GetPass(1);
    // The depth-only clear at 0.5 is the "Clear 2 ... 0.5" line the run test expects from this
    // pass.
    EXPECT_EQ(nRpPass::ClearDepth, compose.GetClearFlags()) << "depth alone";
    EXPECT_EQ(0.5f, compose.GetClearDepth());
    EXPECT_TRUE(compose.GetStatsEnabled());
    EXPECT_TRUE(compose.GetDrawFullscreenQuad());
    EXPECT_TRUE(compose.GetDrawGui());
    EXPECT_STREQ("tCompose", compose.GetTechnique().Get());
    EXPECT_TRUE(compose.GetRenderTargetName(0).IsEmpty()) << "the back buffer";
    EXPECT_EQ(nRpPass::NoShadows, compose.GetShadowTechnique());
    EXPECT_TRUE(section.GetPass(2).GetStatsEnabled()) << "absent: counted";
    EXPECT_EQ(nRpPass::MultiLight, section.GetPass(2).GetShadowTechnique());
    // Pass 2 casts multi-light shadows and has no shader.
    EXPECT_EQ(nullptr, section.GetPass(2).GetShader());
    EXPECT_TRUE(section.GetPass(3).GetShadowEnabledCondition());
    EXPECT_EQ(nRpPass::ClearStencil, section.GetPass(3).GetClearFlags());
    // Pass 3 runs only under the shadow condition and clears the stencil to 3.
    EXPECT_EQ(3, section.GetPass(3).GetClearStencil());
    EXPECT_TRUE(p.rp.GetSection(1).GetPass(0).GetOcclusionQuery());

    // Sequence 0 turns on first-light alpha, MVP-only and shader updates; sequence 1 only sets its
    // technique, with updates off.
    const nRpSequence& seq = scene.GetPhase(0).GetSequence(0);
    EXPECT_TRUE(seq.GetFirstLightAlpha());
    EXPECT_TRUE(seq.GetMvpOnly());
    EXPECT_TRUE(seq.GetShaderUpdatesEnabled());
    const nRpSequence& alpha = scene.GetPhase(0).GetSequence(1);
    EXPECT_FALSE(alpha.GetShaderUpdatesEnabled());
    EXPECT_FALSE(alpha.GetFirstLightAlpha());
    EXPECT_STREQ("tAlpha", alpha.GetTechnique().Get());
}

TEST_F(RenderPathTest, GlobalVariablesAndShaderStates)
{
    OpenedPath p(FixturePath("fixture.xml"));
    ASSERT_TRUE(p.ok);
    // There are four handles, in declaration order, so rpFloat comes first.
    ASSERT_EQ(4, p.rp.GetNumVariableHandles());
    nVariableServer* vs = nVariableServer::Instance();
    EXPECT_STREQ("rpFloat", vs->GetVariableName(p.rp.GetVariableHandleAt(0)));
    EXPECT_EQ(0.25f, Global("rpFloat")->GetFloat());
    EXPECT_EQ(nVariable::Vector4, Global("rpColor")->GetType());
    EXPECT_EQ(vector4(1.0f, 2.0f, 3.0f, 4.0f), Global("rpColor")->GetVector4()) << "the fifth number is ignored";
    EXPECT_EQ(0, Global("rpInt")->GetInt()) << "not a number: 0";
    // The texture global holds the loaded texture object itself, named by its file.
    const nTexture2* noise = static_cast<const nTexture2*>(Global("rpNoise")->GetObj());
    ASSERT_NE(nullptr, noise);
    EXPECT_STREQ("textures:noise.dds", const_cast<nTexture2*>(noise)->GetFilename().Get());
    EXPECT_TRUE(noise->IsLoaded());

    // constant values, variable bindings (a zero placeholder plus the
    // binding), and an element with neither is left out
    nRpPass& scene = p.rp.GetSection(0).GetPass(0);
    nShaderParams& params = scene.GetShaderParams();
    // Two valid parameters: MatDiffuse with its constant value, and Time with the placeholder of
    // its binding.
    ASSERT_EQ(2, params.GetNumValidParams());
    EXPECT_EQ(vector4(0.5f, 0.25f, 0.125f, 1.0f), params.GetArg(nShaderState::MatDiffuse).GetVector4());
    // The zero placeholder; at run time the bound rpFloat replaces it, as the run test's Time=0.75
    // shows.
    EXPECT_EQ(0.0f, params.GetArg(nShaderState::Time).GetFloat());
    EXPECT_FALSE(params.IsParameterValid(nShaderState::AlphaRef));
    ASSERT_EQ(1, scene.GetVarContext().GetNumVariables());
    EXPECT_EQ(vs->GetVariableHandle("rpFloat"), scene.GetVarContext().GetVariableAt(0).GetHandle());
    // The binding's int value is the index of the parameter it fills.
    EXPECT_EQ(int(nShaderState::Time), scene.GetVarContext().GetVariableAt(0).GetInt());
    nShaderParams& seqParams = scene.GetPhase(0).GetSequence(0).GetShaderParams();
    ASSERT_NE(nullptr, seqParams.GetArg(nShaderState::DiffMap0).GetTexture());
    EXPECT_STREQ("textures:detail.dds", seqParams.GetArg(nShaderState::DiffMap0).GetTexture()->GetFilename().Get());
}

TEST_F(RenderPathTest, ClosingDropsTheShaderListSoOpeningAgainKeepsTheBuckets)
{
    // The shader, texture and mesh pools; their contents before opening are what the device holds
    // on its own.
    const char* const pools[] = {"/sys/share/rsrc/shd", "/sys/share/rsrc/tex", "/sys/share/rsrc/mesh"};
    // what the device holds of its own
    std::vector<std::string> before;
    for (const char* pool : pools)
    {
        before.push_back(PoolNames(ks->Lookup(pool)));
    }
    nRenderPath2 rp;
    rp.SetFilename(FixturePath("fixture.xml").c_str());
    for (int round = 0; round < 2; round++)
    {
        ASSERT_TRUE(rp.OpenXml());
        ASSERT_TRUE(rp.Open());
        rp.CloseXml();
        // The second round gives the same aliases and buckets as the first.
        EXPECT_EQ((std::vector<std::string>{"passes#0", "static#1", "alpha#2", "phase#3"}), Aliases(rp)) << "round " << round;
        EXPECT_EQ(4, rp.GetNumVariableHandles());
        EXPECT_EQ(1, rp.GetSection(0).GetPass(0).GetPhase(0).GetSequence(0).GetShaderBucketIndex());
        rp.Close();
        EXPECT_FALSE(rp.IsOpen());
        // After Close the path holds no shaders, sections or render targets.
        EXPECT_EQ(0, rp.GetNumShaders());
        EXPECT_EQ(0, rp.GetNumSections());
        EXPECT_EQ(0, rp.GetNumRenderTargets());
    }
    // nothing the path made is held any more
    for (size_t i = 0; i < before.size(); i++)
    {
        ASSERT_NE(nullptr, ks->Lookup(pools[i]));
        EXPECT_EQ(before[i], PoolNames(ks->Lookup(pools[i]))) << pools[i];
    }
}

TEST_F(RenderPathTest, FilesThatAreNoRenderPathDoNotOpen)
{
    // In order: an element left unclosed, text that is no XML, the wrong root element, an empty
    // name, and no shaderPath.
    const std::string cases[] = {
        "<RenderPath name=\"t\" shaderPath=\"home:\"><Shaders></RenderPath>",
        "no xml at all",
        "<Other name=\"t\" shaderPath=\"home:\"/>",
        "<RenderPath name=\"\" shaderPath=\"home:\"/>",
        "<RenderPath name=\"t\"/>",
    };
    for (const std::string& text : cases)
    {
        nRenderPath2 rp;
        rp.SetFilename(WriteFile(text).c_str());
        // Parser messages go to stdout, so it is captured around OpenXml alone.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(rp.OpenXml()) << text;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("nRpXmlParser:")) << text << "\n" << out;
    }
    nRenderPath2 rp;
    // A file that does not exist fails with its own message rather than a parser message.
    rp.SetFilename((dir + "none.xml").c_str());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(rp.OpenXml());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("could not read render path file"));
}

TEST_F(RenderPathTest, BrokenDocumentsEndWithAMessage)
{
    struct Case
    {
        std::string doc;
        const char* message;
    };
    // Each message is a regular expression, so parentheses are escaped and "|" accepts either of
    // two messages. Worked sizes: relSize 0 on the 1024 x 768 display gives 0 x 0, and width 70000
    // lies outside 1..16384. Five render target attributes exceed the four slots, so renderTarget4
    // is named.
    const Case cases[] = {
        {"<RenderPath name=\"t\" shaderPath=\"home:\"/>", "nStream::SetToNode\\(/RenderPath/Shaders\\): node to found!"},
        {Doc("<Section name=\"default\"><Pass><Phase shader=\"nope\" sort=\"None\" lightMode=\"Off\"/></Pass></Section>"),
         "nRpPhase::Validate\\(\\): couldn't find shader alias 'nope' in render path xml file!"},
        {Doc("<Section name=\"default\"><Pass><Phase shader=\"a\" sort=\"Sideways\" lightMode=\"Off\"/></Pass></Section>"),
         "nRpPhase::StringToSortingOrder\\(\\): invalid string 'Sideways'!"},
        {Doc("<Section name=\"default\"><Pass><Phase shader=\"a\" sort=\"None\" lightMode=\"Dim\"/></Pass></Section>"),
         "nRpPhase::StringToLightMode\\(\\): invalid string 'Dim'!"},
        {Doc("<Section name=\"default\"><Pass><Phase shader=\"a\" lightMode=\"Off\"/></Pass></Section>"),
         "<Phase> in '.*' \\(line 1\\) has no attribute 'sort'"},
        {Doc("<Section name=\"default\"><Pass shader=\"nope\"/></Section>"),
         "nRpPass::Validate\\(\\): couldn't find shader alias 'nope' in render path xml file!"},
        {Doc("<Section name=\"default\"><Pass><Phase shader=\"a\" sort=\"None\" lightMode=\"Off\"><Sequence shader=\"b\"/></Phase></Pass></Section>"),
         "nRpSequence::Validate\\(\\): couldn't find shader alias 'b' in render path xml file!"},
        {Doc("<Section name=\"default\"><Pass name=\"blit\" drawQuad=\"true\"/></Section>"),
         "pass 'blit' in '.*' draws a full-screen quad but names no shader"},
        {Doc("<Section name=\"default\"><Pass drawShadows=\"Soft\"/></Section>"),
         "nRpPass::StringToShadowTechnique: Invalid string 'Soft'!"},
        {Doc("<RenderTarget name=\"rt\" relSize=\"0.5\"/>"), "<RenderTarget> in '.*' \\(line 1\\) has no attribute 'format'"},
        {Doc("<RenderTarget name=\"rt\" format=\"RGB\"/>"), "nTexture2::StringToFormat\\(\\): invalid string 'RGB'"},
        {Doc("<RenderTarget name=\"rt\" format=\"A8R8G8B8\" relSize=\"0\"/>"),
         "render target 'rt' would be 0 x 0 pixels; sides lie in 1..16384"},
        {Doc("<RenderTarget name=\"rt\" format=\"A8R8G8B8\" width=\"70000\" height=\"2\"/>"),
         "render target 'rt' would be 70000 x 2 pixels"},
        {Doc("<Section name=\"s\"><Pass name=\"p\" renderTarget=\"a\" renderTarget1=\"b\" renderTarget2=\"c\" "
             "renderTarget3=\"d\" renderTarget4=\"e\"/></Section>"),
         "pass 'p' in '.*' names more than 4 render targets \\('renderTarget4'\\)"},
        {Doc("<Float4 name=\"v\" value=\"1 2 3\"/>"), "attribute 'value' of <Float4> in '.*' needs four numbers, not '1 2 3'"},
        {Doc("<Float value=\"1\"/>"), "<Float> in '.*' \\(line 1\\) has no attribute 'name'"},
        {Doc("<Texture name=\"t\"/>"), "<Texture> in '.*' \\(line 1\\) has no attribute 'value'"},
        {Doc("<Texture name=\"t\" value=\"missing.dds\"/>"),
         // the texture itself ends the program before the parser's message
         "Failed to open texture file 'missing.dds'|nRpXmlParser::ParseGlobalVariable\\(\\): could not load "
         "texture 'missing.dds'!"},
        {Doc("<Section name=\"s\"><Pass><Float name=\"NoSuchParam\" value=\"1\"/></Pass></Section>"),
         "'NoSuchParam' in '.*' \\(line 1\\) is no shader parameter"},
        {Doc("", "<Shaders><S name=\"a\" file=\"shaders:missing.fx\"/></Shaders>"),
         // the shader itself ends the program before the render path's message
         "nD3D9Shader: could not load shader file '.*missing.fx'!|nRpShader: could not load shader file "
         "'shaders:missing.fx'!"},
        {Doc("", "<Shaders><S name=\"a\" file=\"\"/></Shaders>"), "shader alias 'a' in '.*' names no file"},
    };
    for (const Case& c : cases)
    {
        const std::string path = WriteFile(c.doc);
        // The path lives inside the checked block, so it is built and destroyed where the fatal
        // error is expected.
        EXPECT_OSTREL_FATAL(
            {
                nRenderPath2 rp;
                rp.SetFilename(path.c_str());
                if (rp.OpenXml())
                {
                    // Open runs only after a successful parse, because the fatal message can come
                    // from either step.
                    rp.Open();
                }
            },
            c.message)
            << c.doc;
    }
}
