/*
 * Tests the blend shape animator, which loads an animation file, samples the curves of one group
 * at the value of a render-context channel and writes the x component of curve i into weight i of
 * its blend shape node. The fixture sets every node weight to -1 so untouched weights stand out,
 * and sets the time channel to 0.25. The tests cover the weights written, the saved form and
 * command codes, loading that fails and is retried each frame, groups and channels that are
 * refused, and the node running its animators before passing the weights to the shader.
 */
#include "animatortest.h"

#include "anim2/nanimation.h"
#include "kernel/ncmdproto.h"
#include "scene/nblendshapeanimator.h"
#include "scene/nblendshapenode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
/// Group 0: three weight curves over 2 keys of 1 s (0 -> 1, 1 -> 0, a
/// constant 0.5); group 1 has only two curves.
const char* const Weights = "type oanim2\n"
                            "numgroups 2\n"
                            "numkeys 4\n"
                            "group 3 0 2 2 1 0 clamp\n"
                            "curve linear 0 1 0 0 0 0\n"
                            "curve linear 1 1 0 0 0 0\n"
                            "curve linear -1 0 0.5 7 7 7\n"
                            "group 2 0 2 2 1 0 clamp\n"
                            "curve linear -1 0 1 0 0 0\n"
                            "curve linear -1 0 1 0 0 0\n"
                            "key 0 9 9 9\n"
                            "key 1 9 9 9\n"
                            "key 1 9 9 9\n"
                            "key 0 9 9 9\n";

/// one group of eight constant curves
std::string EightCurves()
{
    // Eight curves is one more than the node's seven shapes, which the animator must refuse rather
    // than write past the last weight.
    std::string text = "type oanim2\nnumgroups 1\nnumkeys 0\ngroup 8 0 2 1 1 0 clamp\n";
    for (int i = 0; i < 8; i++)
    {
        text += "curve linear -1 0 1 0 0 0\n";
    }
    return text;
}

class BlendShapeAnimatorTest : public AnimatorTest
{
protected:
    void SetUp() override
    {
        AnimatorTest::SetUp();
        this->node = static_cast<nBlendShapeNode*>(ks->New("nblendshapenode", "/usr/blend"));
        for (int i = 0; i < nBlendShapeNode::MaxShapes; i++)
        {
            // -1 is outside any weight the test animations produce, so a weight still at -1 was
            // never written.
            this->node->SetWeightAt(i, -1.0f);
        }
        // A quarter of the way through the one-second keys: the linear curves give 0.25 and 0.75
        // and the constant curve 0.5.
        SetFloat(this->ctx, "time", 0.25f);
    }

    // The animator is created as a child of the blend node; only the name is set here, and the
    // file is read later by LoadResources or by Animate.
    nBlendShapeAnimator* NewAnimator(const char* name, const std::string& animation)
    {
        nBlendShapeAnimator* anim = static_cast<nBlendShapeAnimator*>(
            ks->New("nblendshapeanimator", (std::string("/usr/blend/") + name).c_str()));
        anim->SetAnimation(animation.c_str());
        return anim;
    }

    /// the seven weights of the node
    std::vector<float> NodeWeights() const
    {
        std::vector<float> w;
        // Reads all MaxShapes weights, used or not, so a write to any shape shows in the
        // comparison.
        for (int i = 0; i < nBlendShapeNode::MaxShapes; i++)
        {
            w.push_back(this->node->GetWeightAt(i));
        }
        return w;
    }

    nBlendShapeNode* node = nullptr;
    nRenderContext ctx;
};
}

TEST_F(BlendShapeAnimatorTest, CurvesSetTheWeightsOfTheirShapesOnly)
{
    nBlendShapeAnimator* anim = NewAnimator("a", WriteAnimation("w.oanim2", Weights));
    EXPECT_EQ(nAnimator::BlendShape, anim->GetAnimatorType());
    // Animate loads the animation itself; no LoadResources call comes first, yet the resources are
    // valid afterwards.
    anim->Animate(node, &ctx);
    EXPECT_TRUE(anim->AreResourcesValid());
    // Group 0 has three curves, so only weights 0 to 2 change, to the values sampled at time 0.25.
    EXPECT_EQ((std::vector<float>{0.25f, 0.75f, 0.5f, -1.0f, -1.0f, -1.0f, -1.0f}), NodeWeights())
        << "x components only; shapes 3 to 6 untouched";
    EXPECT_EQ("", TakeLog());
}

TEST_F(BlendShapeAnimatorTest, SavesNameAndGroupUnderItsOwnCodes)
{
    nBlendShapeAnimator* anim = NewAnimator("a", "anims:face.oax2");
    Call(anim, "setanimationgroup", {"2"});
    EXPECT_EQ("anims:face.oax2 2", Call(anim, "getanimation") + " " + Call(anim, "getanimationgroup"));
    // Setting a second name and then the first again must leave the first in place for the save
    // below.
    Call(anim, "setanimation", {"anims:face2.oax2"});
    EXPECT_EQ("anims:face2.oax2", Call(anim, "getanimation"));
    Call(anim, "setanimation", {"anims:face.oax2"});
    EXPECT_NE(std::string::npos,
              SaveText(anim, "a.o2").find(".setlooptype \"loop\"\n.setanimation \"anims:face.oax2\"\n.setanimationgroup 2\n"));
    // Both command ids must be registered, and the group setter must take one int argument; the id
    // SAGR must not exist.
    for (nFourCC id : {N_FOURCC('S', 'A', 'N', 'G'), N_FOURCC('G', 'A', 'N', 'G')})
    {
        ASSERT_NE(nullptr, anim->GetClass()->FindCmdById(id)) << n_fourcc_to_string(id);
    }
    EXPECT_STREQ("v_setanimationgroup_i", anim->GetClass()->FindCmdById(N_FOURCC('S', 'A', 'N', 'G'))->GetProtoDef());
    EXPECT_EQ(nullptr, anim->GetClass()->FindCmdById(N_FOURCC('S', 'A', 'G', 'R')));
}

TEST_F(BlendShapeAnimatorTest, AnimationThatDoesNotLoadIsTriedAgainEveryFrame)
{
    const std::string name = dir + "face.anim";
    nBlendShapeAnimator* anim = NewAnimator("a", name);
    const std::string message = "nBlendShapeAnimator: Error loading animation '" + name + "'\n";
    // The explicit load logs the error once and leaves the animator invalid.
    EXPECT_FALSE(anim->LoadResources());
    EXPECT_FALSE(anim->AreResourcesValid());
    EXPECT_EQ(message, TakeLog());
    // Each Animate tries the load again and logs the same message again, and weight 0 is never
    // written.
    for (int frame = 0; frame < 2; frame++)
    {
        anim->Animate(node, &ctx);
        EXPECT_EQ(message, TakeLog()) << frame;
    }
    EXPECT_EQ(-1.0f, node->GetWeightAt(0));

    // an empty name loads nothing and is valid
    anim->SetAnimation("");
    EXPECT_TRUE(anim->LoadResources());
    anim->Animate(node, &ctx);
    EXPECT_EQ("", TakeLog());
}

TEST_F(BlendShapeAnimatorTest, UnusableGroupsAndChannelsLeaveTheWeightsAlone)
{
    const std::string weights = WriteAnimation("w.oanim2", Weights);
    const std::string eight = WriteAnimation("eight.oanim2", EightCurves());
    // Each case gets its own animator name so the cases do not share a node path.
    struct Case
    {
        const char* name;
        std::string animation;
        int group;
        const char* channel;
        const char* message;
    };
    const Case cases[] = {
        {"eight", eight, 0, "time", "has 8 curves for at most 7 shapes, frame skipped"},
        {"fewer", weights, 1, "time", "group 1 of animation '"},
        {"nogroup", weights, 5, "time", "has no group 5, frame skipped"},
        {"negative", weights, -1, "time", "has no group -1, frame skipped"},
        {"nochannel", weights, 0, "clock", "the render context has no channel variable 'clock'"},
    };
    for (const Case& c : cases)
    {
        nBlendShapeAnimator* anim = NewAnimator(c.name, c.animation);
        anim->SetAnimationGroup(c.group);
        Call(anim, "setchannel", {c.channel});
        // Drops whatever earlier cases or creation printed, so the check sees only this Animate's
        // output.
        TakeLog();
        anim->Animate(node, &ctx);
        // In every case the frame is skipped as a whole; no weight changes, not even for the
        // curves that exist.
        EXPECT_EQ(std::vector<float>(7, -1.0f), NodeWeights()) << c.name;
        const std::string printed = TakeLog();
        // Only part of each message is matched: the group-1 case checks just its start.
        EXPECT_NE(std::string::npos, printed.find(c.message)) << c.name << ": " << printed;
    }
}

TEST_F(BlendShapeAnimatorTest, TheNodeRunsItsAnimatorsBeforeHandingOnTheWeights)
{
    // The effect declares the parameters the node sets, so the shader can be read back after the
    // frame.
    DefineEffect("solid", "float4 ModelLightPos; int VertexStreams; float4 VertexWeights1;");
    Reopen(RenderPathXml(SolidPass));
    TakeLog();
    // Three targets of one triangle each, every coordinate equal to the target's index.
    for (int i = 0; i < 3; i++)
    {
        meshfiles::Mesh target;
        target.components = nMesh2::Coord;
        target.width = 3;
        target.vertices.assign(9, float(i));
        target.indices = {0, 1, 2};
        target.groups = {0, 3, 0, 1, 0, 0};
        node->SetMeshAt(i, WriteMesh("face" + std::to_string(i) + ".ovx2", target).c_str());
    }
    node->SetShader("solid");
    NewAnimator("a", WriteAnimation("w.oanim2", Weights));
    // Hooks the animator into the node, so the frame runs it instead of the test calling Animate.
    Call(node, "addanimator", {"a"});
    ctx.SetRootNode(node);
    Frame({&ctx});

    nTestShader* solid = Shader("solid");
    // One vertex stream per target.
    EXPECT_EQ(3, EffectInt(solid, nShaderState::VertexStreams));
    // The fourth component is 0 because only three targets are in use.
    EXPECT_TRUE(vector4(0.25f, 0.75f, 0.5f, 0.0f).isequal(EffectVector(solid, nShaderState::VertexWeights1), 1e-6f))
        << "the weights of this frame, not the -1 set before";
    EXPECT_EQ("", TakeLog());
}
