//------------------------------------------------------------------------------
//  The material node: its shader from the render path, the bucket, and the
//  node's arguments before each instance's overrides.
//------------------------------------------------------------------------------
#include "scenetest.h"

#include "scene/nmaterialnode.h"
#include "scene/nrendercontext.h"
#include "scene/nsceneserver.h"
#include "support/capturelog.h"
#include "support/cmdcall.h"

#include <memory>

using cmdcall::Call;

namespace
{
/// the MatDiffuse value the shader held at each draw, replaying what was
/// handed to it
std::vector<std::string> DiffuseAtEachDraw(const std::vector<std::string>& log, const std::string& shaderFile)
{
    // Starts as "unset", so a draw that happens before any MatDiffuse reaches the shader shows up
    // as such.
    std::vector<std::string> seen;
    std::string current = "unset";
    const std::string setParams = shaderFile + ": SetParams";
    for (const std::string& line : log)
    {
        // Only SetParams lines of the named shader file count; other shaders' parameters are
        // skipped.
        if (0 == line.compare(0, setParams.size(), setParams))
        {
            const size_t at = line.find(" MatDiffuse=");
            if (std::string::npos != at)
            {
                const size_t end = line.find(')', at);
                // Takes the text after the 12 characters of " MatDiffuse=" up to and including the
                // next ')'. For "MatDiffuse=(1 0 0 1)" that gives "(1 0 0 1)".
                current = line.substr(at + 12, end - at - 11);
            }
        }
        else if (0 == line.compare(0, 5, "draw "))
        {
            // Each draw records the last value set, since the shader keeps a parameter until it is
            // set again.
            seen.push_back(current);
        }
    }
    return seen;
}
}

TEST_F(SceneTest, MaterialsOfOneAliasShareTheRenderPathsShader)
{
    // The render path knows the aliases solid and alpha. Going by the checks below, solid is
    // bucket 0 and alpha bucket 1.
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* first = NewShape("/usr/first", "alpha");
    nTestShapeNode* second = NewShape("/usr/second", "alpha");
    nTestShader* alpha = Shader("alpha");
    // The baseline count; each material that loads "alpha" adds one reference.
    const int before = alpha->GetRefCount();
    EXPECT_EQ(-1, first->GetShaderIndex()) << "not looked up yet";

    EXPECT_TRUE(first->LoadResources());
    nInstanceStream::Declaration decl;
    // The second node never calls LoadResources. Building the instance stream declaration loads
    // its shader as well.
    second->UpdateInstanceStreamDecl(decl);
    EXPECT_TRUE(second->AreResourcesValid()) << "the declaration needs the shader";
    EXPECT_EQ(alpha, first->GetShaderObject());
    EXPECT_EQ(alpha, second->GetShaderObject());
    EXPECT_EQ(before + 2, alpha->GetRefCount());
    EXPECT_EQ(1, first->GetShaderIndex());
    // IsShaderParamUsed asks the bound shader, so the answer depends on the effect and not on the
    // node.
    EXPECT_TRUE(first->IsShaderParamUsed(nShaderState::ModelLightPos)) << "the shader answers";
    EXPECT_FALSE(first->IsShaderParamUsed(nShaderState::DiffMap0));

    // another alias counts from the next load
    Call(first, "setshader", {"solid"});
    // setshader only changes the name. The bound shader object and the bucket stay until the next
    // load.
    EXPECT_EQ("solid", Call(first, "getshader"));
    EXPECT_EQ(alpha, first->GetShaderObject());
    EXPECT_EQ(1, first->GetShaderIndex());
    // Unloading drops this node's reference, leaving only the second node's.
    first->UnloadResources();
    EXPECT_EQ(before + 1, alpha->GetRefCount());
    EXPECT_EQ(1, first->GetShaderIndex()) << "the bucket stays until the next load";
    EXPECT_FALSE(first->IsShaderParamUsed(nShaderState::ModelLightPos)) << "no shader, nothing used";
    first->LoadResources();
    EXPECT_EQ(Shader("solid"), first->GetShaderObject());
    // Reloading picks up "solid" and its bucket 0.
    EXPECT_EQ(0, first->GetShaderIndex());
    second->UnloadResources();
    EXPECT_EQ(before, alpha->GetRefCount());
}

TEST_F(SceneTest, AnOverrideColoursOnlyItsInstance)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* node = NewShape("/usr/rock", "solid");
    // The node's own colour is white, and every instance without an override must draw with it.
    node->SetVector(nShaderState::MatDiffuse, vector4(1.0f, 1.0f, 1.0f, 1.0f));
    nRenderContext plain;
    nRenderContext red;
    nRenderContext alsoPlain;
    for (nRenderContext* ctx : {&plain, &red, &alsoPlain})
    {
        ctx->SetRootNode(node);
    }
    red.GetShaderOverrides().SetArg(nShaderState::MatDiffuse, nShaderArg(vector4(1.0f, 0.0f, 0.0f, 1.0f)));
    // The instances are drawn in the order plain, red, alsoPlain. After red's override the node
    // sets its own white again before alsoPlain's draw.
    Frame({&plain, &red, &alsoPlain});
    EXPECT_EQ((std::vector<std::string>{"(1 1 1 1)", "(1 0 0 1)", "(1 1 1 1)"}),
              DiffuseAtEachDraw(RenderLog(), "shaders:solid.fx"))
        << "the instance after the overridden one has the node's colour again";

    // the overrides come after the node's own arguments of every instance
    // when the node has animators
    nTestAnimator* anim = static_cast<nTestAnimator*>(ks->New("ntestanimator", "/usr/rock/pulse"));
    anim->type = nAnimator::Shader;
    Call(node, "addanimator", {"pulse"});
    matrix44 m;
    m.Translate(vector3(0.0f, 0.0f, 0.0f));
    // plain and red stand at the origin and alsoPlain at x = 0.5, so the draw order comes from
    // distance and not from the list order.
    plain.SetTransform(m);
    red.SetTransform(m);
    m.Translate(vector3(0.5f, 0.0f, 0.0f));
    alsoPlain.SetTransform(m);
    ClearRenderLog();
    // The expected colours show each instance's animated value, with red's override applied on top
    // of it.
    Frame({&plain, &red, &alsoPlain});
    // sorted farthest first: alsoPlain (x 0.5), then plain and red
    EXPECT_EQ((std::vector<std::string>{"(0.5 0 0 1)", "(0 0 0 1)", "(1 0 0 1)"}),
              DiffuseAtEachDraw(RenderLog(), "shaders:solid.fx"));
}

TEST_F(SceneTest, AnAliasTheRenderPathLacksIsReportedOnceAndNotDrawn)
{
    Reopen(RenderPathXml(SolidAndAlphaPass));
    nTestShapeNode* node = NewShape("/usr/rock", "granite");
    nRenderContext ctx;
    ctx.SetRootNode(node);
    testenv::CaptureLog log;
    ks->SetLogHandler(&log);
    Frame({&ctx});
    Frame({&ctx});
    ks->SetLogHandler(nullptr);
    // The message is matched as written, including the two spaces before the render path name.
    const std::string message = "Shader \"granite\" not found in  \"test\"\n";
    const size_t at = log.text.find(message);
    ASSERT_NE(std::string::npos, at) << log.text;
    // A second search starting past the first match must fail: two frames produce one report.
    EXPECT_EQ(std::string::npos, log.text.find(message, at + 1));
    EXPECT_EQ(-1, node->GetShaderIndex());
    EXPECT_TRUE(RenderLines({"draw"}).empty());
    // A node whose alias is missing keeps bucket -1 and draws nothing, yet ApplyShader still
    // returns true.
    EXPECT_TRUE(node->ApplyShader(sceneServer)) << "binds nothing and reports success";
}

TEST_F(SceneTest, AMaterialSavesItsShaderAfterItsArguments)
{
    nMaterialNode* node = static_cast<nMaterialNode*>(ks->New("nmaterialnode", "/usr/m"));
    // Arguments are saved first, then the maya shader name, then the shader alias last.
    Call(node, "setfloat", {"MatEmissiveIntensity", "2"});
    Call(node, "setshader", {"solid"});
    Call(node, "setmayashadername", {"lambert3"});
    EXPECT_EQ("lambert3", Call(node, "getmayashadername"));
    const std::string text = SaveText(node, "m.o2");
    EXPECT_NE(std::string::npos, text.find(".setfloat \"MatEmissiveIntensity\" 2.000000\n"
                                           ".setmayashadername \"lambert3\"\n"
                                           ".setshader \"solid\"\n"))
        << text;
    nMaterialNode* bare = static_cast<nMaterialNode*>(ks->New("nmaterialnode", "/usr/bare"));
    // A material with neither name set writes no line containing "shader".
    EXPECT_EQ(std::string::npos, SaveText(bare, "bare.o2").find("shader")) << "empty names are not saved";
}
