/*
 * Exercises the shader animators (vector, int, float and texture) against a shader node. It checks
 * the parameters they write, their loop and clamp handling, their saved script form, and how they
 * react to bad keys, channels, parameters and nodes. The fixture makes one nabstractshadernode at
 * /usr/mat. NewAnimator creates an animator below that node and names its parameter, and At writes
 * "time" into the fixture's render context before calling Animate, so every check reads the node
 * right after one animation step.
 */
#include "animatortest.h"

#include "scene/nabstractshadernode.h"
#include "scene/nfloatanimator.h"
#include "scene/nintanimator.h"
#include "scene/ntextureanimator.h"
#include "scene/nvectoranimator.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
// The node pointer is replaced when a test reloads the node from disk, so helpers always work on
// the current one.
class ShaderAnimatorTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        // NewAnimator builds every path under /usr/mat, so this node must exist first.
        this->node = static_cast<nAbstractShaderNode*>(ks->New("nabstractshadernode", "/usr/mat"));
    }

    /// an animator of the class below the node, on the parameter
    nShaderAnimator* NewAnimator(const char* className, const char* name, const char* param)
    {
        nShaderAnimator* anim =
            static_cast<nShaderAnimator*>(ks->New(className, (std::string("/usr/mat/") + name).c_str()));
        Call(anim, "setparamname", {param});
        return anim;
    }

    /// animates at the time
    void At(nAnimator* anim, float time)
    {
        // At writes only "time"; an animator on another channel must be driven by filling ctx and
        // calling Animate directly.
        SetFloat(this->ctx, "time", time);
        anim->Animate(this->node, &this->ctx);
    }

    nAbstractShaderNode* node = nullptr;
    nRenderContext ctx;
};

::testing::AssertionResult Near(const vector4& expected, const vector4& actual)
{
    // The tolerance is 1e-5 per component, and the failure text prints both vectors.
    if (expected.IsEqual(actual, 1e-5f))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ", " << expected.w << "), got (" << actual.x << ", " << actual.y << ", "
                                         << actual.z << ", " << actual.w << ")";
}
}

TEST_F(ShaderAnimatorTest, VectorAnimatorLoopsAndClampsItsParameter)
{
    nShaderAnimator* anim = NewAnimator("nvectoranimator", "color", "MatDiffuse");
    EXPECT_EQ(nAnimator::Shader, anim->GetAnimatorType());
    // Each key is a time and then four components: red at 0 s, blue at 2 s. At 1 s the halfway
    // blend is (0.5, 0, 0.5, 1). With the default loop type, 3 s falls on the same point of the
    // two-second range, so both times expect the same value.
    Call(anim, "addkey", {"0", "1", "0", "0", "1"});
    Call(anim, "addkey", {"2", "0", "0", "1", "1"});
    for (float t : {1.0f, 3.0f})
    {
        At(anim, t);
        ASSERT_TRUE(node->HasParam(nShaderState::MatDiffuse));
        EXPECT_TRUE(Near(vector4(0.5f, 0.0f, 0.5f, 1.0f), node->GetShaderArg(nShaderState::MatDiffuse).GetVector4()))
            << t;
    }
    // Clamp does not wrap: at 10 s the value sits next to the blue key, not back at the start of
    // the range.
    Call(anim, "setlooptype", {"clamp"});
    At(anim, 10.0f);
    EXPECT_TRUE(
        Near(vector4(0.0005f, 0.0f, 0.9995f, 1.0f), node->GetShaderArg(nShaderState::MatDiffuse).GetVector4()));
    EXPECT_EQ("", TakeLog());
}

TEST_F(ShaderAnimatorTest, IntAndFloatAnimatorsSetTheirTypes)
{
    nShaderAnimator* ints = NewAnimator("nintanimator", "ints", "AlphaRef");
    // The int keys are 1 at 0 s and 2 at 1 s. At 0.5 s the blend 1.5 rounds up to 2, and at 0.49 s
    // the blend 1.49 stays at 1.
    Call(ints, "addkey", {"0", "1"});
    Call(ints, "addkey", {"1", "2"});
    nShaderAnimator* floats = NewAnimator("nfloatanimator", "floats", "MatEmissiveIntensity");
    // The float keys are 0.5 at 0 s and 2.5 at 4 s, so at 1 s, a quarter of the way, the value is
    // 0.5 + 0.25 * 2 = 1.
    Call(floats, "addkey", {"0", "0.5"});
    Call(floats, "addkey", {"4", "2.5"});
    At(ints, 0.5f);
    At(floats, 1.0f);
    EXPECT_EQ(2, node->GetShaderArg(nShaderState::AlphaRef).GetInt()) << "half way between 1 and 2 goes up";
    EXPECT_FLOAT_EQ(1.0f, node->GetShaderArg(nShaderState::MatEmissiveIntensity).GetFloat());
    At(ints, 0.49f);
    EXPECT_EQ(1, node->GetShaderArg(nShaderState::AlphaRef).GetInt());
}

TEST_F(ShaderAnimatorTest, KeysSaveAndReloadPerClass)
{
    struct Case
    {
        const char* className;
        std::vector<std::string> key0;
        std::vector<std::string> key1;
        const char* saved;
        const char* keyAt1;
    };
    // The saved text prints times and float values with six decimals and int values as plain
    // integers, while getkeyat prints the short number forms.
    const Case cases[] = {
        {"nvectoranimator", {"0", "1", "2", "3", "4"}, {"1.5", "-1", "0", "0.25", "1"},
         ".addkey 0.000000 1.000000 2.000000 3.000000 4.000000\n"
         "\t.addkey 1.500000 -1.000000 0.000000 0.250000 1.000000\n",
         "1.5 -1 0 0.25 1"},
        {"nintanimator", {"0", "7"}, {"1.5", "-3"}, ".addkey 0.000000 7\n\t.addkey 1.500000 -3\n", "1.5 -3"},
        {"nfloatanimator", {"0", "0.5"}, {"1.5", "-2"}, ".addkey 0.000000 0.500000\n\t.addkey 1.500000 -2.000000\n",
         "1.5 -2"},
    };
    for (const Case& c : cases)
    {
        nShaderAnimator* anim = NewAnimator(c.className, "a", "Intensity0");
        Call(anim, "setchannel", {"phase"});
        Call(anim, "addkey", c.key0);
        Call(anim, "addkey", c.key1);
        const std::string text = SaveText(node, "mat.o2");
        EXPECT_NE(std::string::npos, text.find(std::string(".setchannel \"phase\"\n"
                                                           "\t.setlooptype \"loop\"\n"
                                                           "\t.setparamname \"Intensity0\"\n\t") +
                                               c.saved))
            << text;
        // The node and its animator go before the load, so the loaded copy takes /usr/mat again
        // and the next case can create /usr/mat/a afresh.
        node->Release();
        // The saved node is loaded from /usr so that it comes back at /usr/mat, where NewAnimator
        // expects it.
        ks->SetCwd(ks->Lookup("/usr"));
        node = static_cast<nAbstractShaderNode*>(Load(dir + "mat.o2"));
        ASSERT_NE(nullptr, node);
        nRoot* again = node->Find("a");
        ASSERT_NE(nullptr, again);
        EXPECT_STREQ(c.className, again->GetClass()->GetName());
        EXPECT_EQ("2", Call(again, "getnumkeys")) << c.className;
        EXPECT_EQ(c.keyAt1, Call(again, "getkeyat", {"1"})) << c.className;
        EXPECT_EQ("phase Intensity0", Call(again, "getchannel") + " " + Call(again, "getparamname"));
        again->Release();
    }
}

TEST_F(ShaderAnimatorTest, BadKeysChannelsAndParametersChangeNothing)
{
    nShaderAnimator* anim = NewAnimator("nfloatanimator", "a", "Intensity1");
    // A single key leaves nothing to blend, so the parameter stays unset.
    Call(anim, "addkey", {"0", "5"});
    At(anim, 0.0f);
    EXPECT_FALSE(node->HasParam(nShaderState::Intensity1)) << "one key sets nothing";

    // A key index past the end answers zeros, a time and one value, and logs how many keys there
    // are.
    EXPECT_EQ("0 0", Call(anim, "getkeyat", {"1"}));
    EXPECT_NE(std::string::npos, TakeLog().find("*** getkeyat: no key 1 on '/usr/mat/a', it has 1\n"));
    nShaderAnimator* vec = NewAnimator("nvectoranimator", "v", "Intensity1");
    // Vector animators answer five zeros and int animators two, even for a negative index or an
    // empty key list.
    EXPECT_EQ("0 0 0 0 0", Call(vec, "getkeyat", {"-1"}));
    nShaderAnimator* ints = NewAnimator("nintanimator", "i", "Intensity1");
    EXPECT_EQ("0 0", Call(ints, "getkeyat", {"0"}));

    Call(anim, "addkey", {"1", "6"});
    Call(anim, "setchannel", {"clock"});
    // This drops the earlier messages so that only the channel warning is compared.
    TakeLog();
    At(anim, 0.5f);
    EXPECT_FALSE(node->HasParam(nShaderState::Intensity1));
    EXPECT_EQ("*** /usr/mat/a: the render context has no channel variable 'clock', frame skipped\n", TakeLog());
    // The clock variable holds the integer 3, not a float, which is a skip reason of its own;
    // Animate is called directly because At would write only time.
    ctx.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandle("clock"), 3));
    anim->Animate(node, &ctx);
    EXPECT_FALSE(node->HasParam(nShaderState::Intensity1));
    EXPECT_EQ("*** /usr/mat/a: channel variable 'clock' holds no float, frame skipped\n", TakeLog());

    // an unknown parameter: the node warns every frame and keeps its values
    Call(anim, "setchannel", {"time"});
    Call(anim, "setparamname", {"Intensity9"});
    At(anim, 0.5f);
    At(anim, 0.6f);
    // No parameter became valid, and the warning comes once for each of the two frames.
    EXPECT_EQ(0, node->GetShaderParams().GetNumValidParams());
    EXPECT_EQ("WARNING: invalid shader parameter in object 'mat'\nWARNING: invalid shader parameter in object 'mat'\n",
              TakeLog());

    // a node that is no shader node is left alone
    nTransformNode* plain = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/plain"));
    anim->Animate(plain, &ctx);
    EXPECT_EQ("*** /usr/mat/a: '/usr/plain' is no shader node, nothing animated\n", TakeLog());
}

TEST_F(ShaderAnimatorTest, MaterialNodesRunTheirShaderAnimatorsForEveryInstanceTheyDraw)
{
    Reopen(RenderPathXml(SolidPass));
    WriteTexture("a.dds");
    WriteTexture("b.dds");
    TakeLog();
    nTestShapeNode* shape = NewShape("/usr/shape", "solid");
    // The keys are black at 0 s and (2, 0, 0, 1) at 2 s, so the early context at 0.5 s gives red
    // 0.5 and the late one at 1.5 s gives 1.5.
    nVectorAnimator* color = static_cast<nVectorAnimator*>(ks->New("nvectoranimator", "/usr/shape/color"));
    color->SetParamName("MatDiffuse");
    color->AddKey(0.0f, vector4(0.0f, 0.0f, 0.0f, 1.0f));
    color->AddKey(2.0f, vector4(2.0f, 0.0f, 0.0f, 1.0f));
    // The texture index comes from the integer frame variable: early has frame 1 and late has
    // frame 0.
    nTextureAnimator* flip = static_cast<nTextureAnimator*>(ks->New("ntextureanimator", "/usr/shape/flip"));
    flip->SetChannel("frame");
    flip->SetShaderParam("DiffMap0");
    flip->AddTexture("textures:a.dds");
    flip->AddTexture("textures:b.dds");
    Call(shape, "addanimator", {"color"});
    Call(shape, "addanimator", {"flip"});
    const nVariable::Handle frame = nVariableServer::Instance()->GetVariableHandle("frame");
    nRenderContext early;
    nRenderContext late;
    early.SetRootNode(shape);
    late.SetRootNode(shape);
    SetFloat(early, "time", 0.5f);
    early.AddVariable(nVariable(frame, 1));
    SetFloat(late, "time", 1.5f);
    late.AddVariable(nVariable(frame, 0));
    // Both contexts have the shape as root, so this one frame draws it twice and runs both
    // animators for each.
    Frame({&early, &late});

    EXPECT_EQ(2, int(RenderLines({"draw shape"}).size()));
    // the node keeps the value of the instance drawn last
    EXPECT_TRUE(Near(vector4(1.5f, 0.0f, 0.0f, 1.0f), shape->GetShaderArg(nShaderState::MatDiffuse).GetVector4()));
    // The textures land in each context's overrides rather than on the node, so each instance
    // keeps its own.
    EXPECT_EQ(flip->GetTextureAt(1), early.GetShaderOverrides().GetArg(nShaderState::DiffMap0).GetTexture());
    EXPECT_EQ(flip->GetTextureAt(0), late.GetShaderOverrides().GetArg(nShaderState::DiffMap0).GetTexture());
    EXPECT_EQ("", TakeLog());
}
