/*
 * Tests the transform animator's keys and how they drive a transform node. NewAnimator creates the
 * animator as a child of the node and names it in the node's animator list, so the scene server
 * runs it during attach; the other tests call Animate directly. Euler keys are degrees in scripts
 * and radians inside. When an animator has at least two Euler keys, saving leaves out its
 * quaternion keys, and animation after reloading matches animation before. Key getters refuse
 * indexes they do not hold, and a missing or wrongly typed channel is reported.
 */
#include "animatortest.h"

#include "mathlib/nmath.h"
#include "scene/nsceneserver.h"
#include "scene/ntransformanimator.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
nTransformNode* NewNode(nKernelServer* ks, const char* path)
{
    return static_cast<nTransformNode*>(ks->New("ntransformnode", path));
}

/// a transform animator below the node, listed by it
nTransformAnimator* NewAnimator(nKernelServer* ks, nTransformNode* node, const char* name)
{
    // The animator is created at the node's full path plus the name, and AddAnimator is given the
    // same name.
    nTransformAnimator* anim =
        static_cast<nTransformAnimator*>(ks->New("ntransformanimator", (node->GetFullName() + "/" + name).Get()));
    node->AddAnimator(name);
    return anim;
}
}

TEST_F(AnimatorTest, EulerKeysAreDegreesInScriptsAndRadiansInside)
{
    nTransformNode* node = NewNode(ks, "/usr/n");
    nTransformAnimator* anim = NewAnimator(ks, node, "a");
    // The arguments are the time and the x, y, z angles in degrees. 90 is stored as about 1.5708
    // radians and 180 as about 3.1416.
    Call(anim, "addeulerkey", {"0", "90", "0", "180"});
    Call(anim, "addeulerkey", {"2", "0", "-90", "0"});
    ASSERT_EQ("2", Call(anim, "getnumeulerkeys"));
    EXPECT_NEAR(1.5708f, anim->GetEulerKeys()[0].GetValue().x, 1e-4f);
    EXPECT_NEAR(3.1416f, anim->GetEulerKeys()[0].GetValue().z, 1e-4f);
    EXPECT_EQ("0 90 0 180", Call(anim, "geteulerkeyat", {"0"}));
    EXPECT_EQ("2 0 -90 0", Call(anim, "geteulerkeyat", {"1"}));
    EXPECT_NE(std::string::npos, SaveText(anim, "a.o2").find(".addeulerkey 0.000000 90.000000 0.000000 180.000000\n"
                                                              ".addeulerkey 2.000000 0.000000 -90.000000 0.000000\n"));

    nRenderContext ctx;
    // Time 1 lies halfway between the keys at 0 and 2. So x goes from 90 to 45, y from 0 to -45,
    // and z from 180 to 90 degrees.
    SetFloat(ctx, "time", 1.0f);
    anim->Animate(node, &ctx);
    EXPECT_TRUE(node->GetEuler().IsEqual(vector3(n_deg2rad(45.0f), n_deg2rad(-45.0f), n_deg2rad(90.0f)), 1e-5f));
}

TEST_F(AnimatorTest, PositionKeysMoveTheNodeInTheTransformPhaseAndKeepItsRotationAndScale)
{
    nTransformNode* node = NewNode(ks, "/usr/n");
    node->SetEuler(vector3(0.0f, 0.0f, n_deg2rad(90.0f)));
    node->SetScale(vector3(2.0f, 2.0f, 2.0f));
    nTransformAnimator* anim = NewAnimator(ks, node, "a");
    // Keys at times 0 and 1 run from the origin to (0,4,0). With clamp looping, time 0.25 gives
    // (0,1,0).
    Call(anim, "addposkey", {"0", "0", "0", "0"});
    Call(anim, "addposkey", {"1", "0", "4", "0"});
    Call(anim, "setlooptype", {"clamp"});

    nRenderContext ctx;
    ctx.SetRootNode(node);
    SetFloat(ctx, "time", 0.25f);
    // Attaching the context runs the node's animators before its transform is stored in the scene
    // group.
    sceneServer->BeginScene(matrix44());
    sceneServer->Attach(&ctx);
    sceneServer->EndScene();
    ASSERT_EQ(1, sceneServer->GetNumGroups());
    const matrix44& m = sceneServer->GetGroupAt(0).modelTransform;
    EXPECT_TRUE(m.Translation().IsEqual(vector3(0.0f, 1.0f, 0.0f), 1e-6f));
    // still turned by 90 degrees about z and scaled by 2
    EXPECT_TRUE(m.TransformPoint(vector3(1.0f, 0.0f, 0.0f)).IsEqual(vector3(0.0f, 3.0f, 0.0f), 1e-5f));
    EXPECT_EQ(vector3(2.0f, 2.0f, 2.0f), node->GetScale());
}

TEST_F(AnimatorTest, EulerKeysBesideQuaternionKeysAreSavedAloneAndAnimateTheSameAfterReload)
{
    nTransformNode* node = NewNode(ks, "/usr/n");
    nTransformAnimator* anim = NewAnimator(ks, node, "a");
    Call(anim, "addposkey", {"0", "1", "2", "3"});
    Call(anim, "addposkey", {"2", "3", "2", "1"});
    Call(anim, "addquatkey", {"0", "0", "0", "0", "1"});
    Call(anim, "addquatkey", {"2", "0", "1", "0", "0"});
    Call(anim, "addeulerkey", {"0", "0", "0", "0"});
    Call(anim, "addeulerkey", {"1", "90", "0", "0"});
    Call(anim, "addeulerkey", {"2", "90", "180", "0"});
    Call(anim, "addscalekey", {"0", "1", "1", "1"});
    Call(anim, "addscalekey", {"2", "3", "1", "1"});
    // Saving the node writes its animator as a tab-indented child block.
    const std::string text = SaveText(node, "n.o2");
    EXPECT_EQ(std::string::npos, text.find("addquatkey")) << text;
    EXPECT_NE(std::string::npos, text.find(".setlooptype \"loop\"\n"
                                           "\t.addposkey 0.000000 1.000000 2.000000 3.000000\n"
                                           "\t.addposkey 2.000000 3.000000 2.000000 1.000000\n"
                                           "\t.addeulerkey 0.000000 0.000000 0.000000 0.000000\n"
                                           "\t.addeulerkey 1.000000 90.000000 0.000000 0.000000\n"
                                           "\t.addeulerkey 2.000000 90.000000 180.000000 0.000000\n"
                                           "\t.addscalekey 0.000000 1.000000 1.000000 1.000000\n"
                                           "\t.addscalekey 2.000000 3.000000 1.000000 1.000000\n"))
        << text;

    // The times include 2.6 and -0.4, outside the keys, which the default loop type wraps.
    const float times[] = {0.0f, 0.3f, 1.0f, 1.7f, 2.6f, -0.4f};
    std::vector<matrix44> before;
    nRenderContext ctx;
    for (float t : times)
    {
        SetFloat(ctx, "time", t);
        anim->Animate(node, &ctx);
        before.push_back(node->GetTransform());
    }
    node->Release();
    // The script is loaded with /usr as the working object, where the released node used to be.
    ks->SetCwd(ks->Lookup("/usr"));
    nTransformNode* loaded = static_cast<nTransformNode*>(Load(dir + "n.o2"));
    ASSERT_NE(nullptr, loaded);
    nTransformAnimator* again = static_cast<nTransformAnimator*>(loaded->Find("a"));
    ASSERT_NE(nullptr, again);
    // The quaternion keys were not saved, so the reloaded transforms come from the Euler keys
    // alone. They must still match the ones recorded before.
    EXPECT_EQ("0", Call(again, "getnumquatkeys"));
    for (size_t i = 0; i < std::size(times); i++)
    {
        SetFloat(ctx, "time", times[i]);
        again->Animate(loaded, &ctx);
        EXPECT_TRUE(before[i].IsEqual(loaded->GetTransform(), 1e-4f)) << "at " << times[i];
    }
}

// With only one Euler key the save keeps the quaternion keys as well.
TEST_F(AnimatorTest, QuaternionKeysBesideASingleEulerKeyAreKept)
{
    // the single euler key cannot animate, so the quaternions turn the node
    nTransformNode* node = NewNode(ks, "/usr/n");
    nTransformAnimator* anim = NewAnimator(ks, node, "a");
    Call(anim, "addquatkey", {"0", "0", "0", "0", "1"});
    Call(anim, "addquatkey", {"1", "0", "0", "1", "0"});
    Call(anim, "addeulerkey", {"0", "45", "0", "0"});
    const std::string text = SaveText(anim, "a.o2");
    EXPECT_NE(std::string::npos, text.find(".addquatkey 0.000000 0.000000 0.000000 0.000000 1.000000\n"
                                           ".addquatkey 1.000000 0.000000 0.000000 1.000000 0.000000\n"
                                           ".addeulerkey 0.000000 45.000000 0.000000 0.000000\n"))
        << text;
}

// Each getter answers the time followed by the value. The quaternion answer has five numbers: the
// time and the four components.
TEST_F(AnimatorTest, TransformAnimatorGettersAnswerEveryKeyAndRefuseOthers)
{
    nTransformAnimator* anim = static_cast<nTransformAnimator*>(ks->New("ntransformanimator", "/usr/a"));
    Call(anim, "addposkey", {"0", "1", "2", "3"});
    Call(anim, "addscalekey", {"0.5", "4", "5", "6"});
    Call(anim, "addquatkey", {"1.5", "0.1", "0.2", "0.3", "0.4"});
    EXPECT_EQ("0 1 2 3", Call(anim, "getposkeyat", {"0"}));
    EXPECT_EQ("0.5 4 5 6", Call(anim, "getscalekeyat", {"0"}));
    EXPECT_EQ("1.5 0.1 0.2 0.3 0.4", Call(anim, "getquatkeyat", {"0"})) << "time and all four components";
    EXPECT_EQ("1 0 1 1", Call(anim, "getnumposkeys") + " " + Call(anim, "getnumeulerkeys") + " " +
                             Call(anim, "getnumscalekeys") + " " + Call(anim, "getnumquatkeys"));

    struct Case
    {
        const char* cmd;
        const char* index;
        const char* zeros;
    };
    // A refused index answers as many zeros as a key of that kind has numbers, and logs the
    // command, the index and the animator's path. geteulerkeyat 0 is refused because this animator
    // has no Euler keys.
    const Case cases[] = {
        {"getposkeyat", "1", "0 0 0 0"},
        {"getposkeyat", "-1", "0 0 0 0"},
        {"geteulerkeyat", "0", "0 0 0 0"},
        {"getscalekeyat", "7", "0 0 0 0"},
        {"getquatkeyat", "1", "0 0 0 0 0"},
    };
    for (const Case& c : cases)
    {
        TakeLog();
        EXPECT_EQ(c.zeros, Call(anim, c.cmd, {c.index})) << c.cmd << " " << c.index;
        EXPECT_NE(std::string::npos, TakeLog().find(std::string("*** ") + c.cmd + ": no key " + c.index + " on '/usr/a'"))
            << c.cmd;
    }
}

TEST_F(AnimatorTest, TransformAnimatorWithoutItsChannelWarnsAndUsesTimeZero)
{
    nTransformNode* node = NewNode(ks, "/usr/n");
    nTransformAnimator* anim = NewAnimator(ks, node, "a");
    anim->AddPosKey(0.0f, vector3(1.0f, 0.0f, 0.0f));
    anim->AddPosKey(1.0f, vector3(3.0f, 0.0f, 0.0f));
    // No clock variable is in the context, so Animate warns and evaluates at time 0. That puts the
    // node at the first key, (1,0,0), even though time is 0.5.
    Call(anim, "setchannel", {"clock"});
    nRenderContext ctx;
    SetFloat(ctx, "time", 0.5f);
    TakeLog();
    anim->Animate(node, &ctx);
    EXPECT_EQ(vector3(1.0f, 0.0f, 0.0f), node->GetPosition());
    EXPECT_EQ("Warning: nTransformAnimator::Animate() ChannelVariable 'clock' not found!\n", TakeLog());

    // a channel of another type: the frame is skipped
    node->SetPosition(vector3(9.0f, 9.0f, 9.0f));
    // Now clock exists but holds an integer, so the frame is skipped and the position set above
    // stays.
    ctx.AddVariable(nVariable(nVariableServer::Instance()->GetVariableHandle("clock"), 1));
    anim->Animate(node, &ctx);
    EXPECT_EQ(vector3(9.0f, 9.0f, 9.0f), node->GetPosition());
    EXPECT_EQ("*** /usr/n/a: channel variable 'clock' holds no float, frame skipped\n", TakeLog());
}
