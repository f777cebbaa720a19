/*
 * Tests the transform curve animator, which loads a text animation clip from a file and, at the
 * render context's "time", samples one group's position, rotation and scale curves into a
 * transform node. The cases cover sampling under the group's own loop type, the saved script form
 * of the animation name and group, two animators sharing one loaded animation by reference count,
 * and the bad inputs that leave the node untouched with a logged reason. Each animator is created
 * under a kernel path by a helper that only sets the animation name.
 */
#include "animatortest.h"

#include "anim2/nanimation.h"
#include "kernel/ncmdproto.h"
#include "mathlib/nmath.h"
#include "scene/ntransformcurveanimator.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
/// Group 0 (repeating, 2 keys of 1 s): position from (0,0,0) to (10,0,0),
/// rotation from none to 90 degrees about z, a constant scale of 2. Group
/// 1 has only two curves.
const char* const Clip = "type oanim2\n"
                         "numgroups 2\n"
                         "numkeys 4\n"
                         "group 3 0 2 2 1 0 repeat\n"
                         "curve linear 0 1 0 0 0 0\n"
                         "curve quat 1 1 0 0 0 1\n"
                         "curve linear -1 0 2 2 2 0\n"
                         "group 2 0 2 2 1 0 clamp\n"
                         "curve linear -1 0 1 1 1 0\n"
                         "curve linear -1 0 1 1 1 0\n"
                         "key 0 0 0 0\n"
                         "key 0 0 0 1\n"
                         "key 10 0 0 0\n"
                         "key 0 0 0.70710677 0.70710677\n";

// Creates the animator at the kernel path and sets only its animation name; nothing is loaded
// here, since the first Animate or an explicit LoadResources does the loading.
nTransformCurveAnimator* NewAnimator(nKernelServer* ks, const char* path, const std::string& animation)
{
    nTransformCurveAnimator* anim = static_cast<nTransformCurveAnimator*>(ks->New("ntransformcurveanimator", path));
    anim->SetAnimation(animation.c_str());
    return anim;
}
}

// At 0.5 s the repeating group is halfway between its keys: position (5,0,0), a 45 degree turn
// about z and the constant scale 2. At 2.5 s the group's repeat wraps time back to that same
// point, so both times must give equal results.
TEST_F(AnimatorTest, CurveAnimatorSamplesPositionRotationAndScaleUnderTheGroupsLoopType)
{
    const std::string file = WriteAnimation("clip.oanim2", Clip);
    nTransformNode* node = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/n"));
    nTransformCurveAnimator* anim = NewAnimator(ks, "/usr/n/a", file);
    EXPECT_EQ(nAnimator::Transform, anim->GetAnimatorType());
    // the group repeats; the animator's own clamp plays no part
    Call(anim, "setlooptype", {"clamp"});
    nRenderContext ctx;
    for (float t : {0.5f, 2.5f})
    {
        SetFloat(ctx, "time", t);
        anim->Animate(node, &ctx);
        EXPECT_TRUE(anim->AreResourcesValid()) << "the first Animate loads";
        EXPECT_TRUE(node->GetPosition().IsEqual(vector3(5.0f, 0.0f, 0.0f), 1e-5f)) << t;
        // A 45 degree rotation, halfway to the 90 degree key, puts half of its angle, 22.5
        // degrees, into the quaternion's sin and cos terms.
        const float a = n_deg2rad(22.5f);
        EXPECT_TRUE(node->GetQuat().IsEqual(quaternion(0.0f, 0.0f, std::sin(a), std::cos(a)), 1e-5f)) << t;
        EXPECT_EQ(vector3(2.0f, 2.0f, 2.0f), node->GetScale());
    }
    // Traces the last frame: (1,0,0) is scaled by 2 to (2,0,0), turned 45 degrees about z to
    // (2√0.5, 2√0.5, 0), then moved by (5,0,0).
    EXPECT_TRUE(node->GetTransform().TransformPoint(vector3(1.0f, 0.0f, 0.0f))
                    .IsEqual(vector3(5.0f + 2.0f * std::sqrt(0.5f), 2.0f * std::sqrt(0.5f), 0.0f), 1e-5f))
        << "the rotation follows the quaternion";
    // A successful load and sample logs nothing.
    EXPECT_EQ("", TakeLog());
}

TEST_F(AnimatorTest, CurveAnimatorSavesNameAndGroupUnderItsOwnCode)
{
    nTransformCurveAnimator* anim = NewAnimator(ks, "/usr/a", "anims:ship.oax2");
    Call(anim, "setanimationgroup", {"1"});
    EXPECT_EQ("anims:ship.oax2 1", Call(anim, "getanimation") + " " + Call(anim, "getanimationgroup"));
    // The animator's default loop type "loop" is saved first, followed by the animation name and
    // the group, in that order.
    EXPECT_NE(std::string::npos,
              SaveText(anim, "a.o2").find(".setlooptype \"loop\"\n.setanimation \"anims:ship.oax2\"\n.setanimationgroup 1\n"));
    nTransformCurveAnimator* unnamed = static_cast<nTransformCurveAnimator*>(ks->New("ntransformcurveanimator", "/usr/b"));
    // An animator with no name still saves an empty name and group 0.
    EXPECT_NE(std::string::npos, SaveText(unnamed, "b.o2").find(".setanimation \"\"\n.setanimationgroup 0\n"));
    Call(unnamed, "setanimation", {"anims:other.oax2"});
    EXPECT_STREQ("anims:other.oax2", unnamed->GetAnimation());
    // The setanimationgroup command is registered under the four-character code 'SAGR', and its
    // prototype shows it takes one int and returns nothing.
    nCmdProto* proto = anim->GetClass()->FindCmdById(N_FOURCC('S', 'A', 'G', 'R'));
    ASSERT_NE(nullptr, proto);
    EXPECT_STREQ("v_setanimationgroup_i", proto->GetProtoDef());
}

TEST_F(AnimatorTest, CurveAnimatorsShareTheirAnimationAndDropItWhenUnloadedOrRenamed)
{
    const std::string file = WriteAnimation("clip.oanim2", Clip);
    nTransformCurveAnimator* a = NewAnimator(ks, "/usr/a", file);
    nTransformCurveAnimator* b = NewAnimator(ks, "/usr/b", file);
    // Both animators name the same file, so the second load finds the animation already loaded and
    // takes another reference to that same object.
    EXPECT_TRUE(a->LoadResources());
    EXPECT_TRUE(b->LoadResources());
    nAnimation* anim = a->GetAnimationObject();
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(anim, b->GetAnimationObject());
    EXPECT_EQ(2, anim->GetRefCount());

    // Unloading drops only this animator's reference; the animation stays loaded because the other
    // animator still counts.
    a->UnloadResources();
    EXPECT_FALSE(a->AreResourcesValid());
    EXPECT_EQ(nullptr, a->GetAnimationObject());
    EXPECT_EQ(1, anim->GetRefCount());
    EXPECT_TRUE(anim->IsLoaded()) << "b still holds it";

    // a new name drops the animation at once; the next load takes the new one
    b->SetAnimation("");
    EXPECT_EQ(nullptr, b->GetAnimationObject());
    EXPECT_TRUE(b->LoadResources());
    // An empty name loads nothing, yet the resources count as valid, so Animate can be called
    // without retrying a load.
    EXPECT_TRUE(b->AreResourcesValid()) << "no name loads nothing and is valid";
    EXPECT_EQ(nullptr, b->GetAnimationObject());
}

TEST_F(AnimatorTest, CurveAnimatorWithoutUsableAnimationOrChannelLeavesTheNodeAlone)
{
    const std::string file = WriteAnimation("clip.oanim2", Clip);
    nTransformNode* node = static_cast<nTransformNode*>(ks->New("ntransformnode", "/usr/n"));
    node->SetPosition(vector3(7.0f, 7.0f, 7.0f));
    nRenderContext ctx;
    SetFloat(ctx, "time", 0.5f);
    // Each case names the animator after itself, so a logged message can be matched to it by the
    // node path.
    struct Case
    {
        const char* name;
        std::string animation;
        int group;
        const char* channel;
        std::string message;
    };
    // Covers an empty name (silent), an unloadable file, a group past the end, a negative group, a
    // group with only two curves, and a channel variable the context lacks. An empty message means
    // the log must stay empty.
    const Case cases[] = {
        {"empty", "", 0, "time", ""},
        {"wrongext", dir + "clip.anim", 0, "time",
         "nTransformCurveAnimator: Error loading animation '" + dir + "clip.anim'\n"},
        {"nogroup", file, 2, "time",
         "*** /usr/n/nogroup: animation '" + file +
             "' has no group 2 with position, rotation and scale curves, frame skipped\n"},
        {"negative", file, -1, "time", "has no group -1"},
        {"twocurves", file, 1, "time", "has no group 1"},
        {"nochannel", file, 0, "clock", "*** /usr/n/nochannel: the render context has no channel variable 'clock', "
                                        "frame skipped\n"},
    };
    for (const Case& c : cases)
    {
        nTransformCurveAnimator* anim = NewAnimator(ks, ("/usr/n/" + std::string(c.name)).c_str(), c.animation);
        anim->SetAnimationGroup(c.group);
        Call(anim, "setchannel", {c.channel});
        // Clears earlier output so only this Animate's log is checked.
        TakeLog();
        anim->Animate(node, &ctx);
        // The node's preset (7,7,7) must survive every case, which shows no partial sample was
        // written.
        EXPECT_EQ(vector3(7.0f, 7.0f, 7.0f), node->GetPosition()) << c.name;
        EXPECT_TRUE(anim->AreResourcesValid()) << c.name << ": valid even when the animation did not load";
        const std::string printed = TakeLog();
        if (c.message.empty())
        {
            EXPECT_EQ("", printed) << c.name;
        }
        else
        {
            // A substring match, so the short messages of the "negative" and "twocurves" cases
            // check only the group number.
            EXPECT_NE(std::string::npos, printed.find(c.message)) << c.name << ": " << printed;
        }
    }
}
