/*
 * Tests the skin animator, which gives every render context its own character and character set
 * and poses that character's skeleton for the node that asks. The context keeps both objects as
 * object variables. When the set is dirty, its request becomes a state with normalised clip
 * weights, and the skeleton is evaluated at most once per frame. Further tests cover loading and
 * replacing the animation, how characters outlive contexts and the animator, the saved script form
 * of joints, clips and event tracks, and the messages for definitions outside their counts. The
 * fixture's character exposes joint 1, the tip, for reading after each Animate.
 */
#include "skintest.h"

#include "anim2/nanimation.h"
#include "scene/nshadowskinshapenode.h"
#include "scene/ntransformnode.h"
#include "support/cmdcall.h"

using cmdcall::Call;

namespace
{
class SkinAnimatorTest : public SkinTest
{
protected:
    /// /usr/char (a transform node) with the animator "anim" and the skin
    /// shape node "skin" using it
    void MakeCharacter()
    {
        // Render contexts attach at this root, so NewContext and RenderContextCreated get this
        // node.
        this->root = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/char"));
        this->animator = this->NewArmAnimator("/usr/char/anim", this->WriteArmAnimation());
        this->skin = static_cast<nSkinShapeNode*>(this->ks->New("nskinshapenode", "/usr/char/skin"));
        // The path is relative to the skin node, so "../anim" is the animator created beside it
        // under /usr/char.
        this->skin->SetSkinAnimator("../anim");
    }
    /// the tip's translation after animating the skin in the context
    vector3 Tip(nRenderContext* ctx)
    {
        this->animator->Animate(this->skin, ctx);
        // The tip's translation shows which pose the last Animate set.
        return JointTranslation(this->skin->GetCharSkeleton(), 1);
    }

    nTransformNode* root = nullptr;
    nSkinAnimator* animator = nullptr;
    nSkinShapeNode* skin = nullptr;
};

void ExpectNear(const vector3& expected, const vector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}
}

TEST_F(SkinAnimatorTest, ANewContextGetsItsOwnCharacterPlayingClipZeroAtFullWeight)
{
    this->MakeCharacter();
    // The number is the context's time. Walk puts the tip at x = 1 + clip time, so 0.5 s gives
    // 1.5, 0.25 s gives 1.25 and 0 s gives 1.
    nRenderContext* ctx = this->NewContext(this->root, 0.5f);
    nRenderContext* other = this->NewContext(this->root, 0.5f);

    // Each context has its own character, and neither one is the animator's prototype.
    nCharacter2* character = this->animator->GetCharacter(ctx);
    ASSERT_NE(nullptr, character);
    EXPECT_NE(character, this->animator->GetCharacter(other));
    EXPECT_NE(character, this->animator->GetPrototype());
    EXPECT_EQ(this->animator, character->GetSkinAnimator());
    const nAnimStateInfo& state = character->GetActiveState();
    ASSERT_EQ(1, state.GetNumClips());
    EXPECT_EQ("walk", state.GetClipAt(0).GetName());
    // With no request, a new character plays clip 0, walk, alone at weight 1.
    EXPECT_EQ(1.0f, state.GetClipWeightAt(0));
    EXPECT_EQ(6, state.GetClipAt(0).GetNumCurves()) << "three curves per joint";

    // both objects are variables of the context, under their names
    nVariableServer* vars = nVariableServer::Instance();
    // Both objects are found as local variables of the context, under charPointer and
    // charSetPointer.
    nVariable* charVar = ctx->FindLocalVar(vars->GetVariableHandle("charPointer"));
    nVariable* setVar = ctx->FindLocalVar(vars->GetVariableHandle("charSetPointer"));
    ASSERT_TRUE(charVar && setVar);
    EXPECT_EQ(nVariable::Object, charVar->GetType());
    EXPECT_EQ(character, charVar->GetObj());
    nCharacterSet* set = static_cast<nCharacterSet*>(setVar->GetObj());
    ASSERT_NE(nullptr, set);
    // A fresh set holds no request: it has no clips and is not dirty.
    EXPECT_FALSE(set->IsDirty());
    EXPECT_EQ(0, set->GetNumClips());

    // posed before any request, and handed to the node that asked
    ExpectNear(vector3(1.5f, 0, 0), this->Tip(ctx), "walk at 0.5 s");
    // The skin node receives the character's own skeleton object.
    EXPECT_EQ(&character->GetSkeleton(), this->skin->GetCharSkeleton());
    // The first context loaded the animation, and a skin animator reports no animator type.
    EXPECT_TRUE(this->animator->AreResourcesValid()) << "the first context loads the animation";
    EXPECT_EQ(nAnimator::InvalidType, this->animator->GetAnimatorType());
}

TEST_F(SkinAnimatorTest, ARequestIsNormalisedAndAppliedOnceEvaluatingOncePerFrame)
{
    this->MakeCharacter();
    nRenderContext* ctx = this->NewContext(this->root);
    nCharacterSet* set = this->animator->GetCharacterSet(ctx);
    // NextFrame moves the context to a new frame at 1 s, and the request below starts its state
    // there.
    NextFrame(ctx, 1.0f);
    // Weights 2 and 2 normalise to 0.5 each. With no fade-in the new state takes over at once, and
    // SetDirty marks the request to be applied.
    set->AddClip("walk", 2.0f);
    set->AddClip("run", 2.0f);
    set->SetFadeInTime(0.0f);
    set->SetDirty(true);
    // the state starts now, at clip time 0: walk (1, 0, 0), run (1, 1, 0)
    ExpectNear(vector3(1.0f, 0.5f, 0), this->Tip(ctx), "half of each");
    const nAnimStateInfo& state = this->animator->GetCharacter(ctx)->GetActiveState();
    ASSERT_EQ(2, state.GetNumClips());
    EXPECT_EQ(0.5f, state.GetClipWeightAt(0));
    EXPECT_EQ(0.5f, state.GetClipWeightAt(1));
    // The state started at the frame time of 1 s, and applying the request cleared the dirty flag.
    EXPECT_EQ(1.0f, state.GetStateStarted());
    EXPECT_FALSE(set->IsDirty());

    // the same frame again, later time: nothing is evaluated
    SetFloat(*ctx, "time", 1.5f);
    // The frame number has not changed, so the later time is ignored and the pose stays.
    ExpectNear(vector3(1.0f, 0.5f, 0), this->Tip(ctx), "same frame");

    // the next frame plays on in the same state
    NextFrame(ctx, 2.0f);
    // At 2 s both clips are one second in, while the state still dates from 1 s, so the request
    // was not applied again.
    ExpectNear(vector3(1.5f, 1.0f, 0), this->Tip(ctx), "one second in");
    EXPECT_EQ(1.0f, this->animator->GetCharacter(ctx)->GetActiveState().GetStateStarted());
}

TEST_F(SkinAnimatorTest, WeightsAllZeroLeaveTheCharacterWithoutClipsInItsLastPose)
{
    this->MakeCharacter();
    nRenderContext* ctx = this->NewContext(this->root, 0.25f);
    ExpectNear(vector3(1.25f, 0, 0), this->Tip(ctx), "walking");

    nCharacterSet* set = this->animator->GetCharacterSet(ctx);
    // A request whose only weight is 0 leaves the state with no clips.
    set->AddClip("run", 0.0f);
    set->SetDirty(true);
    NextFrame(ctx, 2.0f);
    // With no clip to sample, the tip keeps the 1.25 it had from walk at 0.25 s.
    ExpectNear(vector3(1.25f, 0, 0), this->Tip(ctx), "the joints keep their values");
    EXPECT_EQ(0, this->animator->GetCharacter(ctx)->GetActiveState().GetNumClips());
    EXPECT_FALSE(set->IsDirty());
}

TEST_F(SkinAnimatorTest, AnUnknownClipEndsTheProgram)
{
    this->MakeCharacter();
    nRenderContext* ctx = this->NewContext(this->root);
    nCharacterSet* set = this->animator->GetCharacterSet(ctx);
    set->AddClip("walk", 1.0f);
    set->AddClip("fly", 1.0f);
    set->SetDirty(true);
    // A request that names a clip the animation lacks is fatal inside Animate.
    EXPECT_OSTREL_FATAL(this->animator->Animate(this->skin, ctx),
                        "nSkinAnimator::Animate\\(\\): Requested clip \"fly\" does not exist\\.");
}

TEST_F(SkinAnimatorTest, TheSkeletonGoesToSkinAndShadowNodesAndNoOtherKind)
{
    this->MakeCharacter();
    nShadowSkinShapeNode* shadow =
        static_cast<nShadowSkinShapeNode*>(this->ks->New("nshadowskinshapenode", "/usr/char/shadow"));
    nTransformNode* other = static_cast<nTransformNode*>(this->ks->New("ntransformnode", "/usr/char/other"));
    nRenderContext* ctx = this->NewContext(this->root, 1.0f);
    // the shadow node passes the skeleton on to its caster, which it only
    // has while its resources are loaded (the shadow tests load one)
    EXPECT_OSTREL_FATAL(this->animator->Animate(shadow, ctx), "Null pointer access through nRef!");
    // A plain transform node cannot take a skeleton, and that is fatal as well.
    EXPECT_OSTREL_FATAL(this->animator->Animate(other, ctx), "nSkinAnimator::Animate\\(\\): invalid scene node class");
}

TEST_F(SkinAnimatorTest, DestroyingAContextReleasesItsCharacterAndSet)
{
    this->MakeCharacter();
    // This is the count before any character exists, to compare with after the context is created
    // and destroyed.
    const int refs = this->animator->GetRefCount();
    nRenderContext ctx;
    ctx.SetRootNode(this->root);
    // Creating the context on the root makes its character and set.
    this->root->RenderContextCreated(&ctx);
    EXPECT_EQ(refs + 1, this->animator->GetRefCount()) << "the character holds its animator";
    this->root->RenderContextDestroyed(&ctx);
    EXPECT_EQ(refs, this->animator->GetRefCount());
    // After the context is destroyed, the animator finds neither object for it.
    EXPECT_EQ(nullptr, this->animator->GetCharacter(&ctx));
    EXPECT_EQ(nullptr, this->animator->GetCharacterSet(&ctx));
}

TEST_F(SkinAnimatorTest, ACharacterKeptPastItsContextOutlivesItsAnimator)
{
    // a rag doll keeps the character it poses; the animator dies with its
    // parent whatever the character's count on it
    this->MakeCharacter();
    nRenderContext ctx;
    ctx.SetRootNode(this->root);
    this->root->RenderContextCreated(&ctx);
    nCharacter2* kept = this->animator->GetCharacter(&ctx);
    ASSERT_NE(nullptr, kept);
    // An extra reference keeps the character alive after its context is gone.
    kept->AddRef();
    this->root->RenderContextDestroyed(&ctx);
    // Destroying the context cuts the character's link to its animator, although the character
    // lives on.
    EXPECT_EQ(nullptr, kept->GetSkinAnimator());
    // The animator dies with the root, so the fixture's pointers into that tree are cleared.
    this->root->Release();
    this->root = nullptr;
    this->animator = nullptr;
    this->skin = nullptr;
    // The kept character is released last, after the animator is gone.
    kept->Release();
}

TEST_F(SkinAnimatorTest, AContextWithoutTheChannelPosesAtTimeZeroWithOneWarning)
{
    this->MakeCharacter();
    // The animator now reads its time from "phase", which NewContext does not provide.
    Call(this->animator, "setchannel", {"phase"});
    nRenderContext* ctx = this->NewContext(this->root, 3.0f);
    this->TakeLog();
    // Without the variable the pose is taken at time 0, with the tip at 1, not at the context's 3
    // s.
    ExpectNear(vector3(1, 0, 0), this->Tip(ctx), "time 0");
    NextFrame(ctx, 1.0f);
    this->Tip(ctx);
    const std::string log = this->TakeLog();
    EXPECT_NE(std::string::npos, log.find("has no float variable 'phase'")) << log;
    // Two frames without the channel give one warning, so the first and last positions of "phase"
    // in the log coincide.
    EXPECT_EQ(log.find("phase"), log.rfind("phase")) << "once: " << log;
}

TEST_F(SkinAnimatorTest, AnotherAnimationNameLeavesTheCharactersWithoutOneUntilLoadedAgain)
{
    this->MakeCharacter();
    nRenderContext* ctx = this->NewContext(this->root, 0.5f);
    ASSERT_NE(nullptr, this->animator->GetAnimation());
    ExpectNear(vector3(1.5f, 0, 0), this->Tip(ctx), "walking");
    const std::string second = this->WriteArmAnimation("second.oanim2");
    // A new name drops the loaded animation at once and leaves the resources invalid until the
    // next load.
    this->animator->SetAnim(second.c_str());
    EXPECT_EQ(nullptr, this->animator->GetAnimation());
    EXPECT_FALSE(this->animator->AreResourcesValid());
    NextFrame(ctx, 1.0f);
    // With nothing to sample, the character keeps its pose from 0.5 s.
    ExpectNear(vector3(1.5f, 0, 0), this->Tip(ctx), "the old pose, no animation to sample");

    EXPECT_TRUE(this->animator->LoadResources());
    ASSERT_NE(nullptr, this->animator->GetAnimation());
    // After the load, the prototype holds the same animation object.
    EXPECT_EQ(this->animator->GetAnimation(), this->animator->GetPrototype()->GetAnimation());
    NextFrame(ctx, 2.0f);
    // The old context plays the new animation without being recreated, and at 2 s the tip is at 3.
    ExpectNear(vector3(3, 0, 0), this->Tip(ctx), "the new animation plays in the old context");
    EXPECT_EQ(4.0f, this->animator->GetClipDuration(0)) << "four keys of a second";
}

TEST_F(SkinAnimatorTest, AnAnimationFileThatDoesNotLoadIsReportedAndTheNodeStaysUsable)
{
    this->MakeCharacter();
    // The written file does not load as an animation.
    const std::string broken = this->WriteAnimation("broken.oax2", "2XA");
    this->animator->SetAnim(broken.c_str());
    // The load still reports success and valid resources with no animation, and the error goes to
    // the log.
    EXPECT_TRUE(this->animator->LoadResources());
    EXPECT_TRUE(this->animator->AreResourcesValid());
    EXPECT_EQ(nullptr, this->animator->GetAnimation());
    EXPECT_NE(std::string::npos, this->TakeLog().find("nSkinAnimator: Error loading anim file '" + broken + "'"));
    nRenderContext* ctx = this->NewContext(this->root, 1.0f);
    this->animator->Animate(this->skin, ctx);
    // Animating without an animation leaves the bind pose, with the tip at (1, 0, 0), and the clip
    // durations read 0.
    ExpectNear(vector3(1, 0, 0), this->skin->GetCharSkeleton()->GetJointAt(1).GetWorldScaledMatrix().Translation(),
               "the bind pose");
    EXPECT_EQ(0.0f, this->animator->GetClipDuration(0));
}

TEST_F(SkinAnimatorTest, SavingAndLoadingReproducesJointsClipsAndEvents)
{
    nSkinAnimator* anim = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/a"));
    Call(anim, "setanim", {"anims:arm.oanim2"});
    // Joints are defined between beginjoints, which takes their count, and endjoints. getjoint
    // later prints a joint's values without its index.
    Call(anim, "beginjoints", {"3"});
    Call(anim, "setjoint", {"0", "-1", "0", "1", "2", "0", "0", "0", "1", "1", "1", "1", "root"});
    Call(anim, "setjoint", {"1", "0", "1", "0", "0", "0", "0.6", "0", "0.8", "2", "2", "2", "upper"});
    Call(anim, "setjoint", {"2", "1", "0", "0.5", "0", "0", "0", "0", "1", "1", "0.5", "1", "lower"});
    Call(anim, "endjoints");
    // Each setclip gives the clip index, a group index and a name.
    Call(anim, "beginclips", {"2"});
    Call(anim, "setclip", {"0", "3", "idle"});
    Call(anim, "setclip", {"1", "1", "swing"});
    Call(anim, "endclips");
    // Event tracks are given for clip 1 only: step with two events and sound with one. Each event
    // gives a time, a translation, a rotation quaternion and a scale, as the checks on the loaded
    // event show.
    Call(anim, "beginanimeventtracks", {"1", "2"});
    Call(anim, "beginanimeventtrack", {"1", "0", "step", "2"});
    Call(anim, "setanimeevent", {"1", "0", "0", "0.25", "1", "2", "3", "0", "0", "0", "1", "1", "1", "1"});
    Call(anim, "setanimeevent", {"1", "0", "1", "0.75", "4", "5", "6", "0", "1", "0", "0", "2", "2", "2"});
    Call(anim, "endanimeventtrack", {"1", "0"});
    Call(anim, "beginanimeventtrack", {"1", "1", "sound", "1"});
    Call(anim, "setanimeevent", {"1", "1", "0", "0.5", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1"});
    Call(anim, "endanimeventtrack", {"1", "1"});
    Call(anim, "endanimeventtracks", {"1"});
    EXPECT_EQ("3", Call(anim, "getnumjoints"));
    EXPECT_EQ("0 1 0 0 0 0.6 0 0.8 2 2 2 upper", Call(anim, "getjoint", {"1"}));
    EXPECT_EQ("2", Call(anim, "getnumclips"));
    EXPECT_EQ("swing", Call(anim, "getclipat", {"1"}));
    EXPECT_EQ("anims:arm.oanim2", Call(anim, "getanim"));

    const std::string text = this->SaveText(anim, "a.o2");
    for (const char* expected :
         {".setanim \"anims:arm.oanim2\"\n.beginjoints 3\n",
          ".setjoint 2 1 0.000000 0.500000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 0.500000 1.000000 "
          "\"lower\"\n",
          ".endjoints\n.beginclips 2\n.setclip 0 3 \"idle\"\n.setclip 1 1 \"swing\"\n.endclips\n",
          ".beginanimeventtracks 1 2\n.beginanimeventtrack 1 0 \"step\" 2\n",
          ".setanimeevent 1 0 1 0.750000 4.000000 5.000000 6.000000 0.000000 1.000000 0.000000 0.000000 2.000000 "
          "2.000000 2.000000\n.endanimeventtrack 1 0\n",
          ".endanimeventtrack 1 1\n.endanimeventtracks 1\n"})
    {
        EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\nin\n" << text;
    }
    EXPECT_EQ(std::string::npos, text.find("beginanimeventtracks 0")) << "clip 0 has no tracks";

    // The copy is loaded under /usr/copy to keep it apart from /usr/a, and the working object is
    // restored afterwards.
    this->ks->PushCwd(this->ks->New("nroot", "/usr/copy"));
    nSkinAnimator* loaded = static_cast<nSkinAnimator*>(this->Load(this->dir + "a.o2"));
    this->ks->PopCwd();
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(anim, loaded);
    for (const char* joint : {"0", "1", "2"})
    {
        EXPECT_EQ(Call(anim, "getjoint", {joint}), Call(loaded, "getjoint", {joint})) << joint;
    }
    ASSERT_EQ(2, loaded->GetNumClips());
    EXPECT_EQ(3, loaded->GetClipAt(0).GetGroupIndex());
    // Clip 1 has nine curves, three for each of the three joints.
    EXPECT_EQ(9, loaded->GetClipAt(1).GetNumCurves());
    const nAnimClip& swing = loaded->GetClipAt(1);
    ASSERT_EQ(2, swing.GetNumAnimEventTracks());
    EXPECT_EQ("sound", swing.GetAnimEventTrackAt(1).GetName());
    const nAnimEvent& event = swing.GetAnimEventTrackAt(0).GetEvent(1);
    EXPECT_EQ(0.75f, event.GetTime());
    EXPECT_EQ(vector3(4, 5, 6), event.GetTranslation());
    EXPECT_EQ(1.0f, event.GetQuatRotation().y);
    EXPECT_EQ(vector3(2, 2, 2), event.GetScale());
    // Saving the loaded copy gives the same text, so the round trip loses nothing.
    EXPECT_EQ(text, this->SaveText(loaded, "a.o2")) << "the same file again";

    // without clips no clip commands at all
    nSkinAnimator* bare = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/bare"));
    // The bare animator has no clips, so neither clip nor event commands may appear in its save.
    DefineArm(bare);
    const std::string bareText = this->SaveText(bare, "bare.o2");
    EXPECT_EQ(std::string::npos, bareText.find("clip")) << bareText;
    EXPECT_EQ(std::string::npos, bareText.find("animeevent")) << bareText;
}

TEST_F(SkinAnimatorTest, DefinitionsOutsideTheirCountsAreRefusedWithAMessage)
{
    nSkinAnimator* anim = static_cast<nSkinAnimator*>(this->ks->New("nskinanimator", "/usr/a"));
    struct Case
    {
        std::vector<std::string> call;
        const char* message;
    };
    // The calls run in order on one animator, and each relies on the state the earlier ones left,
    // so the table cannot be reordered. A null message means the call must log nothing. beginclips
    // is accepted before any joints, but setclip is not.
    const Case cases[] = {
        {{"beginclips", "1"}, nullptr},
        {{"setclip", "0", "0", "idle"}, "the skeleton must be defined before its clips"},
        {{"beginjoints", "0"}, "0 joints"},
        {{"beginjoints", "1"}, nullptr},
        {{"setjoint", "1", "-1", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1", "j"}, "lies outside the 1 joints"},
        {{"setclip", "1", "0", "idle"}, "clip 1 lies outside its 1 clips"},
        {{"setclip", "0", "0", "idle"}, nullptr},
        {{"beginanimeventtracks", "0", "1"}, nullptr},
        {{"beginanimeventtrack", "0", "1", "t", "1"}, "clip 0 has no event track 1"},
        {{"beginanimeventtrack", "0", "0", "t", "1"}, nullptr},
        {{"setanimeevent", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", "1"}, "has no event 1"},
        {{"getjoint", "5"}, "has no joint 5"},
    };
    for (const Case& c : cases)
    {
        // The first entry is the command name and the rest are its arguments.
        const std::vector<std::string> args(c.call.begin() + 1, c.call.end());
        Call(anim, c.call[0].c_str(), args);
        const std::string log = this->TakeLog();
        if (c.message)
        {
            EXPECT_NE(std::string::npos, log.find(c.message)) << c.call[0] << ": " << log;
        }
        else
        {
            EXPECT_EQ("", log) << c.call[0];
        }
    }
    // Only the accepted definitions remain: one joint and the clip idle.
    EXPECT_EQ(1, anim->GetNumJoints());
    EXPECT_EQ(1, anim->GetNumClips());
    EXPECT_EQ("idle", anim->GetClipAt(0).GetName());
}
