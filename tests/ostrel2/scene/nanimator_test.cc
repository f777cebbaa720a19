/*
 * Checks the base animator's channel and loop-type commands, their defaults and saved form, and
 * that a transform animator samples the channel it is set to. It also checks that an unknown loop
 * type is fatal, and how the shader animator names and saves its parameter. All tests use the
 * AnimatorTest fixture and drive commands through Call.
 */
#include "animatortest.h"

#include "scene/ntransformanimator.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

TEST_F(AnimatorTest, ChannelAndLoopTypeDefaultsSettersAndSavedForm)
{
    nAnimator* anim = static_cast<nAnimator*>(ks->New("nanimator", "/usr/a"));
    EXPECT_EQ("time", Call(anim, "getchannel"));
    EXPECT_EQ("loop", Call(anim, "getlooptype"));
    nVariableServer* vars = nVariableServer::Instance();
    // The offset handle comes from the channel name plus "Offset": "time" gives "timeOffset", and
    // below "phase" gives "phaseOffset".
    EXPECT_EQ(vars->GetVariableHandle("timeOffset"), anim->GetChannelOffsetVarHandle());
    EXPECT_EQ(nAnimator::InvalidType, anim->GetAnimatorType());

    Call(anim, "setchannel", {"phase"});
    Call(anim, "setlooptype", {"clamp"});
    EXPECT_EQ("phase", Call(anim, "getchannel"));
    EXPECT_EQ("clamp", Call(anim, "getlooptype"));
    EXPECT_EQ(vars->GetVariableHandle("phase"), anim->GetChannelVarHandle());
    EXPECT_EQ(vars->GetVariableHandle("phaseOffset"), anim->GetChannelOffsetVarHandle());
    EXPECT_NE(std::string::npos, SaveText(anim, "a.o2").find(".setchannel \"phase\"\n.setlooptype \"clamp\"\n# ---"));
}

TEST_F(AnimatorTest, AnimatorReadsItsOwnChannel)
{
    nTransformNode* node = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/n"));
    nTransformAnimator* anim = static_cast<nTransformAnimator*>(ks->New("ntransformanimator", "/usr/n/a"));
    // Two keys move x from 0 to 10 over one unit. Phase 0.5 samples x = 5, while time 0.25 would
    // give 2.5, so the result shows which channel was read.
    anim->AddPosKey(0.0f, vector3(0.0f, 0.0f, 0.0f));
    anim->AddPosKey(1.0f, vector3(10.0f, 0.0f, 0.0f));
    Call(anim, "setchannel", {"phase"});
    nRenderContext ctx;
    SetFloat(ctx, "time", 0.25f);
    SetFloat(ctx, "phase", 0.5f);
    anim->Animate(node, &ctx);
    EXPECT_EQ(vector3(5.0f, 0.0f, 0.0f), node->GetPosition()) << "phase, not time";
}

TEST_F(AnimatorTest, UnknownLoopTypeEndsTheProgram)
{
    nAnimator* anim = static_cast<nAnimator*>(ks->New("nanimator", "/usr/a"));
    // The message is a regular expression, so the parentheses are escaped.
    EXPECT_OSTREL_FATAL(Call(anim, "setlooptype", {"repeat"}), "nAnimLoopType::FromString\\(\\): invalid string 'repeat'!");
}

TEST_F(AnimatorTest, ShaderAnimatorNamesItsParameterAndSavesItWithSetparamname)
{
    nAnimator* anim = static_cast<nAnimator*>(ks->New("nshaderanimator", "/usr/s"));
    EXPECT_EQ(nAnimator::Shader, anim->GetAnimatorType());
    EXPECT_EQ("(null)", Call(anim, "getparamname")) << "none while no parameter is set";
    EXPECT_EQ(std::string::npos, SaveText(anim, "none.o2").find("setparamname"));

    // setvectorname sets the name, but the node saves it back only as setparamname, as checked
    // below.
    Call(anim, "setvectorname", {"MatDiffuse"});
    EXPECT_EQ("MatDiffuse", Call(anim, "getparamname"));
    const std::string text = SaveText(anim, "s.o2");
    EXPECT_NE(std::string::npos, text.find(".setlooptype \"loop\"\n.setparamname \"MatDiffuse\"\n# ---")) << text;
    EXPECT_EQ(std::string::npos, text.find("setvectorname"));

    // an unknown name is taken as no parameter
    Call(anim, "setparamname", {"NoSuchParam"});
    EXPECT_EQ("(null)", Call(anim, "getparamname"));
}
