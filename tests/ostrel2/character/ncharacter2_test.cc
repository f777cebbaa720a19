/*
 * Checks how nCharacter2 turns clips of an in-memory animation into joint poses on a two-joint
 * skeleton. The tests cover sampling, blending, cross-fading state changes, restarting states,
 * refusing states that do not fit, copying, and emitting animation events. Each test builds curves
 * with MakeAnim, hands them to the character with SetAnimation and activates a state with
 * SetActiveState. It then calls EvaluateSkeleton at a time and reads the joints back. EventTest
 * also installs a RecordingHandler and gives its two groups their own key counts, so clip times
 * clamp or wrap.
 */
#include "chartest.h"

#include "kernel/nroot.h"

#include <cmath>

using namespace chartest;

namespace
{
/// two joints, the child one unit up from the root
class CharacterTest : public CharTest
{
protected:
    // Joint 0 is the root (parent -1) at the origin and joint 1 hangs from it at (0,1,0), both
    // with unit scale. BeginJoints(2) and EndJoints bracket the SetJoint calls.
    void SetUp() override
    {
        CharTest::SetUp();
        this->character = new nCharacter2;
        nCharSkeleton& skeleton = this->character->GetSkeleton();
        skeleton.BeginJoints(2);
        skeleton.SetJoint(0, -1, vector3(), quaternion(), vector3(1, 1, 1), "root");
        skeleton.SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "child");
        skeleton.EndJoints();
    }
    void TearDown() override
    {
        // The fixture holds the character only through this Release, so each test gets a fresh
        // one.
        this->character->Release();
        CharTest::TearDown();
    }

    // Hands out the live joint, so values read after EvaluateSkeleton show what that evaluation
    // wrote.
    nCharJoint& Joint(int i) { return this->character->GetSkeleton().GetJointAt(i); }

    /// a clip of both joints whose root curves are given and whose child
    /// stands still one unit up
    static ClipDef RootClip(const CurveDef& t, const CurveDef& r, const CurveDef& s, float keyTime = 1.0f,
                             int loop = 0)
    {
        // Curves come three per joint in the order translation, rotation, scale, root first. That
        // makes six, which is the curve count Clip gives every nAnimClip.
        return {keyTime, loop, {t, r, s, ConstPos(0, 1, 0), ConstRot(quaternion()), UnitScale()}};
    }

    nCharacter2* character = nullptr;
};

nAnimClip Clip(const char* name, int group)
{
    // Six curves is three for each of the two joints. The group picks which MakeAnim entry the
    // clip plays.
    return nAnimClip(name, group, 6);
}

// Compares through the absolute dot product, which is 1 for equal unit quaternions of either sign.
void ExpectQuat(const quaternion& expected, const quaternion& actual, const char* what)
{
    // q and -q are the same turn
    const float d = std::fabs(quaternion::Dot(expected, actual));
    EXPECT_NEAR(1.0f, d, 1e-5f) << what << ": " << actual.x << " " << actual.y << " " << actual.z << " "
                                << actual.w;
}
}

TEST_F(CharacterTest, OneClipOfFullWeightGivesItsSampledKeys)
{
    // Keys lie at 0 s and 1 s, so evaluating at 0.5 s lands halfway: x goes 0 to 2 giving 1, the
    // turn 0 to 90 giving 45, and x scale 1 to 3 giving 2.
    nMemoryAnimation* anim = this->MakeAnim(
        {RootClip(Keyed({vector4(0, 0, 0, 0), vector4(2, 0, 0, 0)}), Keyed({Q(TurnZ(0)), Q(TurnZ(90))}, 2),
                  Keyed({vector4(1, 1, 1, 0), vector4(3, 1, 1, 0)}))});
    character->SetAnimation(anim);
    ASSERT_TRUE(character->SetActiveState(State({Clip("walk", 0)}, {1.0f})));
    character->EvaluateSkeleton(0.5f);

    EXPECT_TRUE(Joint(0).GetTranslation().IsEqual(vector3(1, 0, 0), 1e-6f));
    ExpectQuat(TurnZ(45), Joint(0).GetRotation(), "rotation");
    EXPECT_TRUE(Joint(0).GetScale().IsEqual(vector3(2, 1, 1), 1e-6f));
    EXPECT_TRUE(Joint(1).GetTranslation().IsEqual(vector3(0, 1, 0), 1e-6f));
    // and the skeleton was evaluated: the child hangs one unit up the
    // root's turned y axis (the root's x scale does not stretch it)
    const vector3 childAt = Joint(1).GetWorldScaledMatrix().Translation();
    EXPECT_TRUE(childAt.IsEqual(vector3(1, 0, 0) + TurnZ(45).Rotate(vector3(0, 1, 0)), 1e-5f))
        << childAt.x << " " << childAt.y << " " << childAt.z;
}

TEST_F(CharacterTest, TwoClipsOfHalfWeightMeetHalfway)
{
    // Clip a holds x = 2 unturned and clip b holds y = 4 turned 90 degrees. Half of each gives
    // (1,2,0) and 45 degrees.
    nMemoryAnimation* anim = this->MakeAnim({
        RootClip(Keyed({vector4(2, 0, 0, 0), vector4(2, 0, 0, 0)}), Keyed({Q(TurnZ(0)), Q(TurnZ(0))}, 2),
                 UnitScale()),
        RootClip(Keyed({vector4(0, 4, 0, 0), vector4(0, 4, 0, 0)}), Keyed({Q(TurnZ(90)), Q(TurnZ(90))}, 2),
                 UnitScale()),
    });
    character->SetAnimation(anim);
    ASSERT_TRUE(character->SetActiveState(State({Clip("a", 0), Clip("b", 1)}, {0.5f, 0.5f})));
    character->EvaluateSkeleton(0.3f);
    EXPECT_TRUE(Joint(0).GetTranslation().IsEqual(vector3(1, 2, 0), 1e-6f));
    ExpectQuat(TurnZ(45), Joint(0).GetRotation(), "half");

    // three equal clips blend evenly: the running share slerps a third of
    // the way to the last one
    nMemoryAnimation* three = this->MakeAnim({
        RootClip(ConstPos(0, 0, 0), Keyed({Q(TurnZ(0))}, 2), UnitScale()),
        RootClip(ConstPos(0, 0, 0), Keyed({Q(TurnZ(60))}, 2), UnitScale()),
        RootClip(ConstPos(0, 0, 0), Keyed({Q(TurnZ(120))}, 2), UnitScale()),
    });
    character->SetAnimation(three);
    const float third = 1.0f / 3.0f;
    ASSERT_TRUE(character->SetActiveState(State({Clip("a", 0), Clip("b", 1), Clip("c", 2)}, {third, third, third})));
    // Worked through: 0 and 60 degrees at equal share meet at 30, and a third of the remaining 90
    // degrees toward 120 lands on 60.
    character->EvaluateSkeleton(0.0f);
    ExpectQuat(TurnZ(60), Joint(0).GetRotation(), "thirds");
}

TEST_F(CharacterTest, StateChangesCrossFadeOverTheFadeInTime)
{
    nMemoryAnimation* anim = this->MakeAnim({
        RootClip(ConstPos(0, 0, 0), ConstRot(TurnZ(0)), UnitScale()),
        RootClip(ConstPos(4, 0, 0), ConstRot(TurnZ(80)), Const(vector4(3, 3, 3, 0))),
    });
    character->SetAnimation(anim);
    ASSERT_TRUE(character->SetActiveState(State({Clip("stand", 0)}, {1.0f})));
    character->EvaluateSkeleton(9.0f);
    // The new state starts at 10 s with a fade-in of 1 s, so from 10 s to 11 s the pose moves from
    // stand to run.
    ASSERT_TRUE(character->SetActiveState(State({Clip("run", 1)}, {1.0f}, 10.0f, 1.0f)));

    const struct
    {
        float time;
        float x, degrees, scale;
    } cases[] = {
        {10.0f, 0, 0, 1},
        // a quarter into the fade: a quarter of the way
        {10.25f, 1, 20, 1.5f},
        {10.75f, 3, 60, 2.5f},
        {11.0f, 4, 80, 3},
        {12.0f, 4, 80, 3},
    };
    for (const auto& c : cases)
    {
        character->EvaluateSkeleton(c.time);
        EXPECT_TRUE(Joint(0).GetTranslation().IsEqual(vector3(c.x, 0, 0), 1e-5f)) << c.time;
        EXPECT_TRUE(Joint(0).GetScale().IsEqual(vector3(c.scale, c.scale, c.scale), 1e-5f)) << c.time;
        ExpectQuat(TurnZ(c.degrees), Joint(0).GetRotation(), std::to_string(c.time).c_str());
    }

    // without a fade-in time the new state applies at once
    ASSERT_TRUE(character->SetActiveState(State({Clip("stand", 0)}, {1.0f}, 13.0f, 0.0f)));
    character->EvaluateSkeleton(13.0f);
    EXPECT_TRUE(Joint(0).GetTranslation().IsEqual(vector3(0, 0, 0), 1e-6f));
    // Replacing the state records the one it replaced as the previous state, here the single run
    // clip.
    EXPECT_EQ(1, character->GetPreviousState().GetNumClips());
    EXPECT_EQ(nString("run"), character->GetPreviousState().GetClipAt(0).GetName());
}

TEST_F(CharacterTest, TimeBeforeTheStateStartRestartsIt)
{
    // a clamped clip over 10 keys of 1 s: x is the clip time
    std::vector<vector4> keys;
    // With a key time of 1 s, key k sits at k seconds and holds x = k, so the root's x reads back
    // the clip time.
    for (int k = 0; k < 10; k++)
    {
        keys.push_back(vector4(float(k), 0, 0, 0));
    }
    character->SetAnimation(this->MakeAnim({RootClip(Keyed(keys), ConstRot(quaternion()), UnitScale())}));
    nAnimStateInfo state = State({Clip("walk", 0)}, {1.0f}, 5.0f);
    // The state starts at 5 s with an offset of 1 s. At 8 s the clip time is 8 − 5 + 1 = 4.
    state.SetStateOffset(1.0f);
    ASSERT_TRUE(character->SetActiveState(state));
    character->EvaluateSkeleton(8.0f);
    EXPECT_NEAR(4.0f, Joint(0).GetTranslation().x, 1e-5f);
    // A time before the start restarts the state at that time, so the clip time becomes 0 + 1 = 1.
    // Later at 5 s it is 5 − 3 + 1 = 3.
    character->EvaluateSkeleton(3.0f);
    EXPECT_EQ(3.0f, character->GetActiveState().GetStateStarted());
    EXPECT_NEAR(1.0f, Joint(0).GetTranslation().x, 1e-5f);
    character->EvaluateSkeleton(5.0f);
    EXPECT_NEAR(3.0f, Joint(0).GetTranslation().x, 1e-5f);
}

TEST_F(CharacterTest, JointsKeepTheirValuesWhenNothingCanBePosed)
{
    character->SetAnimation(this->MakeAnim({RootClip(ConstPos(5, 5, 5), ConstRot(quaternion()), UnitScale())}));
    const struct
    {
        const char* what;
        bool enabled;
        std::vector<nAnimClip> clips;
    } cases[] = {
        {"base clips only", true, {Clip("baseClip", 0), Clip("baseClip", 0)}},
        {"animation off", false, {Clip("walk", 0)}},
        {"no clips", true, {}},
    };
    for (const auto& c : cases)
    {
        character->SetAnimEnabled(c.enabled);
        ASSERT_TRUE(character->SetActiveState(State(c.clips, std::vector<float>(c.clips.size(), 1.0f)))) << c.what;
        Joint(0).SetTranslation(vector3(0, 0, 7));
        character->EvaluateSkeleton(1.0f);
        EXPECT_EQ(vector3(0, 0, 7), Joint(0).GetTranslation()) << c.what;
        // the skeleton is evaluated all the same
        EXPECT_EQ(vector3(0, 0, 7), Joint(0).GetWorldMatrix().Translation()) << c.what;
    }
    character->SetAnimEnabled(true);
    EXPECT_TRUE(character->IsAnimEnabled());

    // a character whose animation never loaded keeps its joints too
    nCharacter2* unanimated = new nCharacter2(*character);
    nMemoryAnimation* gone = this->anims.back();
    this->anims.pop_back();
    gone->Release();
    EXPECT_EQ(nullptr, unanimated->GetAnimation());
    ASSERT_TRUE(unanimated->SetActiveState(State({Clip("walk", 0)}, {1.0f})));
    unanimated->GetSkeleton().GetJointAt(0).SetTranslation(vector3(1, 2, 3));
    unanimated->EvaluateSkeleton(2.0f);
    EXPECT_EQ(vector3(1, 2, 3), unanimated->GetSkeleton().GetJointAt(0).GetWorldMatrix().Translation());
    RecordingHandler* handler = new RecordingHandler;
    unanimated->SetAnimEventHandler(handler);
    // With no animation there are no tracks, so the handler gets no call.
    unanimated->EmitAnimEvents(0.0f, 0.1f);
    EXPECT_TRUE(handler->calls.empty());
    unanimated->Release();
    handler->Release();
}

//------------------------------------------------------------------------------
//  Curves a clip does not animate: the clips' terms add up, so constant
//  bone lengths and scales stay whole, and the first clip that samples a
//  curve takes over the start values of those before it.
//------------------------------------------------------------------------------
TEST_F(CharacterTest, BlendingKeepsConstantBoneLengthsWhateverTheClipOrder)
{
    // both clips turn the root and keep the child's bone two units long;
    // only the second moves the root
    nMemoryAnimation* anim = this->MakeAnim({
        {1.0f, 1, {ConstPos(0, 0, 0), Keyed({Q(TurnZ(0)), Q(TurnZ(40))}, 2), Const(vector4(2, 2, 2, 0)),
                   ConstPos(0, 2, 0), ConstRot(quaternion()), UnitScale()}},
        {1.0f, 1, {Keyed({vector4(0, 0, 6, 0), vector4(0, 0, 6, 0)}), Keyed({Q(TurnZ(0)), Q(TurnZ(-40))}, 2),
                   Const(vector4(2, 2, 2, 0)), ConstPos(0, 2, 0), ConstRot(quaternion()), UnitScale()}},
    });
    character->SetAnimation(anim);
    // Swapping which group each clip plays shows the result does not depend on which clip comes
    // first.
    const int orders[2][2] = {{0, 1}, {1, 0}};
    for (const auto& order : orders)
    {
        const nAnimClip a = Clip("a", order[0]);
        const nAnimClip b = Clip("b", order[1]);
        ASSERT_TRUE(character->SetActiveState(State({a, b}, {0.5f, 0.5f})));
        character->EvaluateSkeleton(0.5f);
        EXPECT_TRUE(Joint(1).GetTranslation().IsEqual(vector3(0, 2, 0), 1e-6f)) << order[0];
        EXPECT_TRUE(Joint(0).GetScale().IsEqual(vector3(2, 2, 2), 1e-6f)) << order[0];
        EXPECT_TRUE(Joint(1).GetScale().IsEqual(vector3(1, 1, 1), 1e-6f)) << order[0];
        // the root's offset is sampled by one clip only: it takes it whole
        EXPECT_TRUE(Joint(0).GetTranslation().IsEqual(vector3(0, 0, 6), 1e-6f)) << order[0];
        ExpectQuat(quaternion(), Joint(0).GetRotation(), "opposite turns");
        // the bone between the joints keeps its length
        const vector3 bone =
            Joint(1).GetWorldScaledMatrix().Translation() - Joint(0).GetWorldScaledMatrix().Translation();
        // The child sits 2 units up and the root's scale is 2, so the bone between them is 4 long.
        EXPECT_NEAR(4.0f, bone.Len(), 1e-5f) << order[0];
    }

    // uneven weights too
    ASSERT_TRUE(character->SetActiveState(State({Clip("a", 0), Clip("b", 1)}, {0.25f, 0.75f})));
    character->EvaluateSkeleton(0.5f);
    EXPECT_TRUE(Joint(1).GetTranslation().IsEqual(vector3(0, 2, 0), 1e-6f));
    // 0.25·20 + 0.75·(−20) = −10 degrees.
    ExpectQuat(TurnZ(-10), Joint(0).GetRotation(), "a quarter of 20 and three quarters of -20");
}

TEST_F(CharacterTest, StatesThatDoNotFitAreRefused)
{
    // Group 0 has the six curves the skeleton needs, while group 1 has only the root's three.
    nMemoryAnimation* anim = this->MakeAnim({
        RootClip(ConstPos(1, 0, 0), ConstRot(quaternion()), UnitScale()),
        {1.0f, 1, {ConstPos(0, 0, 0), ConstRot(quaternion()), UnitScale()}},
    });
    character->SetAnimation(anim);
    ASSERT_TRUE(character->SetActiveState(State({Clip("walk", 0)}, {1.0f})));

    const struct
    {
        const char* what;
        nAnimStateInfo state;
        const char* message;
    } cases[] = {
        {"curves", State({nAnimClip("big", 0, 9)}, {1.0f}), "clip 'big' has 9 curves, but the 2 joints need 6"},
        {"group", State({Clip("walk", 0), Clip("far", 2)}, {0.5f, 0.5f}),
         "clip 'far' plays group 2, but the animation has 2 groups"},
        {"negative group", State({Clip("neg", -1)}, {1.0f}), "clip 'neg' plays group -1"},
        {"group curves", State({Clip("short", 1)}, {1.0f}),
         "group 1 of clip 'short' has 3 curves, not three for each of the 2 joints"},
        {"weights", State({Clip("walk", 0), Clip("walk", 0)}, {0.0f, 0.0f}),
         "the weights of its 2 clips add up to 0"},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(character->SetActiveState(c.state)) << c.what;
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find("nCharacter2::SetActiveState(): state refused: ")) << out;
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        // the state playing before plays on
        EXPECT_EQ(nString("walk"), character->GetActiveState().GetClipAt(0).GetName());
        character->EvaluateSkeleton(0.0f);
        EXPECT_EQ(vector3(1, 0, 0), Joint(0).GetTranslation());
    }

    // a clip whose curve count differs from its state's first is a fatal
    // error of the state itself
    nAnimStateInfo state;
    // SetClip itself checks each clip against the first clip's curve count, the weight range 0 to
    // 1 and the index, and these failures are fatal.
    state.BeginClips(2);
    state.SetClip(0, Clip("walk", 0), 1.0f);
    EXPECT_OSTREL_FATAL(state.SetClip(1, nAnimClip("big", 0, 9), 0.0f),
                        "Only Clips with identical number of curves can be active at one time.");
    EXPECT_OSTREL_FATAL(state.SetClip(1, Clip("walk", 0), 1.5f), "weight >= 0.0f && weight <= 1.0f");
    EXPECT_OSTREL_FATAL(state.SetClip(-1, Clip("walk", 0), 1.0f), "index >= 0");

    // an animation swapped for one that does not fit poses nothing
    nMemoryAnimation* other = this->MakeAnim({{1.0f, 1, {ConstPos(0, 0, 0), ConstRot(quaternion()), UnitScale()}}});
    character->SetAnimation(other);
    Joint(0).SetTranslation(vector3(3, 3, 3));
    character->EvaluateSkeleton(0.5f);
    EXPECT_EQ(vector3(3, 3, 3), Joint(0).GetTranslation());
}

TEST_F(CharacterTest, CopiesShareTheAnimationAndOwnTheirJoints)
{
    nMemoryAnimation* anim = this->MakeAnim({RootClip(ConstPos(1, 0, 0), ConstRot(quaternion()), UnitScale())});
    character->SetAnimation(anim);
    ASSERT_TRUE(character->SetActiveState(State({Clip("walk", 0)}, {1.0f})));
    character->SetLastFrameId(12);

    // The copy starts with no references and shares the animation pointer and frame id. Its
    // child's parent is its own root, so posing the copy leaves the original's joints untouched.
    nCharacter2* copy = new nCharacter2(*character);
    EXPECT_EQ(0, copy->GetRefCount());
    EXPECT_EQ(anim, copy->GetAnimation());
    EXPECT_EQ(12, copy->GetLastFrameId());
    EXPECT_EQ(&copy->GetSkeleton().GetJointAt(0), copy->GetSkeleton().GetJointAt(1).GetParentJoint());
    copy->EvaluateSkeleton(0.0f);
    EXPECT_EQ(vector3(1, 0, 0), copy->GetSkeleton().GetJointAt(0).GetTranslation());
    EXPECT_EQ(vector3(0, 0, 0), Joint(0).GetTranslation());

    // the handler and the skin animator are counted while held
    RecordingHandler* handler = new RecordingHandler;
    nRoot* animator = static_cast<nRoot*>(ks->New("nroot", "/animator"));
    const int animatorRefs = animator->GetRefCount();
    copy->SetAnimEventHandler(handler);
    // Setting the same handler twice still holds only one reference, as the count of 1 shows.
    copy->SetAnimEventHandler(handler);
    copy->SetSkinAnimator(animator);
    EXPECT_EQ(1, handler->GetRefCount());
    EXPECT_EQ(animatorRefs + 1, animator->GetRefCount());
    EXPECT_EQ(animator, copy->GetSkinAnimator());
    // Releasing the copy gives back both the handler's and the animator's references.
    copy->Release();
    EXPECT_EQ(0, handler->GetRefCount());
    EXPECT_EQ(animatorRefs, animator->GetRefCount());
    handler->Release();
    animator->Release();
}

//------------------------------------------------------------------------------
//  Animation events
//------------------------------------------------------------------------------
namespace
{
/// a track of events at the given clip times, each moved along x by its time
nAnimEventTrack Track(const char* name, const std::vector<float>& times)
{
    // SetNumEvents sizes the track first, then SetEvent fills each slot with an event at its time
    // moved (2,0,0).
    nAnimEventTrack track;
    track.SetName(name);
    track.SetNumEvents(int(times.size()));
    for (size_t i = 0; i < times.size(); i++)
    {
        nAnimEvent event;
        event.SetTime(times[i]);
        event.SetTranslation(vector3(2, 0, 0));
        track.SetEvent(int(i), event);
    }
    return track;
}

nAnimClip ClipWithTracks(const char* name, int group, const std::vector<nAnimEventTrack>& tracks)
{
    nAnimClip clip(name, group, 6);
    // Sizes the track array before the copies, which assign into existing slots.
    clip.SetNumAnimEventTracks(int(tracks.size()));
    for (size_t i = 0; i < tracks.size(); i++)
    {
        clip.GetAnimEventTrackAt(int(i)) = tracks[i];
    }
    return clip;
}

class EventTest : public CharacterTest
{
protected:
    void SetUp() override
    {
        CharacterTest::SetUp();
        // group 0 clamps over 10 s, group 1 repeats every 2 s
        nMemoryAnimation* anim = this->MakeAnim({
            RootClip(ConstPos(0, 0, 0), ConstRot(quaternion()), UnitScale(), 1.0f, 0),
            RootClip(ConstPos(0, 0, 0), ConstRot(quaternion()), UnitScale(), 1.0f, 1),
        });
        // ten keys of 1 s and two keys of 1 s
        anim->GetGroupAt(0).SetNumKeys(10);
        // With key times of 1 s these counts make group 0 last 10 s and group 1 repeat every 2 s.
        anim->GetGroupAt(1).SetNumKeys(2);
        character->SetAnimation(anim);
        this->handler = new RecordingHandler;
        character->SetAnimEventHandler(this->handler);
    }
    void TearDown() override
    {
        // Detaches the handler before releasing the fixture's own reference to it.
        character->SetAnimEventHandler(nullptr);
        this->handler->Release();
        CharacterTest::TearDown();
    }

    /// the times of the calls of one emission
    std::vector<float> Emit(float start, float stop)
    {
        // Clears earlier calls, so only this emission's times come back.
        this->handler->calls.clear();
        character->EmitAnimEvents(start, stop);
        std::vector<float> times;
        for (const HandledEvent& e : this->handler->calls)
        {
            times.push_back(e.time);
        }
        return times;
    }

    RecordingHandler* handler = nullptr;
};
}

TEST_F(EventTest, EventsBetweenTwoTimesReachTheHandler)
{
    // The state starts at 100 s, so 101 s is clip time 1.
    ASSERT_TRUE(character->SetActiveState(
        State({ClipWithTracks("walk", 0, {Track("step", {0.5f, 1.0f, 1.125f, 1.25f, 1.375f})})}, {1.0f}, 100.0f)));
    const struct
    {
        float start, stop;
        std::vector<float> times;
    } cases[] = {
        {101.0f, 101.25f, {1.0f, 1.125f, 1.25f}},
        // a window over 0.25 s is a jump: nothing
        {101.0f, 101.26f, {}},
        {101.125f, 101.125f, {}},
        {101.25f, 101.0f, {}},
        // an event on the border of two windows reaches both
        {101.0f, 101.125f, {1.0f, 1.125f}},
        {101.125f, 101.25f, {1.125f, 1.25f}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.times, this->Emit(c.start, c.stop)) << c.start << " .. " << c.stop;
    }
    ASSERT_FALSE(this->Emit(101.0f, 101.25f).empty());
    EXPECT_EQ("step", handler->calls[0].track);
    EXPECT_EQ(vector3(2, 0, 0), handler->calls[0].translation);
}

TEST_F(EventTest, RepeatingClipsWrapTheWindow)
{
    ASSERT_TRUE(character->SetActiveState(
        State({ClipWithTracks("run", 1, {Track("step", {0.05f, 1.0f, 1.95f})})}, {1.0f})));
    // Group 1 repeats every 2 s, so 1.9 to 2.1 wraps into 1.9 to 2 plus 0 to 0.1, giving 1.95 and
    // 0.05. The window 7.9 to 8.1 wraps the same way, and 4.9 to 5.1 maps to 0.9 to 1.1, giving
    // 1.0.
    EXPECT_EQ(std::vector<float>({0.05f, 1.95f}), this->Emit(1.9f, 2.1f));
    EXPECT_EQ(std::vector<float>({0.05f, 1.95f}), this->Emit(7.9f, 8.1f));
    EXPECT_EQ(std::vector<float>({1.0f}), this->Emit(4.9f, 5.1f));
}

TEST_F(EventTest, ClipsWithoutWeightAreSilentAndEqualMomentsMerge)
{
    // the heavy clip's event and the light clip's event 5 ms later are one
    // moment on equally named tracks: one call, translations and scales
    // added by weight; the clip of weight 0 says nothing
    ASSERT_TRUE(character->SetActiveState(State(
        {
            ClipWithTracks("heavy", 0, {Track("step", {1.0f}), Track("breath", {1.0625f})}),
            ClipWithTracks("light", 0, {Track("step", {1.005f, 1.125f})}),
            ClipWithTracks("mute", 0, {Track("step", {1.0625f}), Track("cough", {1.0625f})}),
        },
        {0.75f, 0.25f, 0.0f})));
    // The merged step is 0.75·2 + 0.25·2 = 2 along x, with scale 0.75 + 0.25 = 1. The light clip's
    // lone step at 1.125 gives 0.25·2 = 0.5. The breath event carries only the heavy weight, so
    // its scale is 0.75.
    this->Emit(0.9375f, 1.1875f);
    ASSERT_EQ(3u, handler->calls.size());
    const HandledEvent& merged = handler->calls[0];
    EXPECT_EQ("step", merged.track);
    EXPECT_EQ(1.0f, merged.time);
    EXPECT_TRUE(merged.translation.IsEqual(vector3(2, 0, 0), 1e-6f));
    EXPECT_TRUE(merged.scale.IsEqual(vector3(1, 1, 1), 1e-6f));
    EXPECT_EQ("step", handler->calls[1].track);
    EXPECT_EQ(1.125f, handler->calls[1].time);
    EXPECT_TRUE(handler->calls[1].translation.IsEqual(vector3(0.5f, 0, 0), 1e-6f));
    EXPECT_EQ("breath", handler->calls[2].track);
    EXPECT_TRUE(handler->calls[2].scale.IsEqual(vector3(0.75f, 0.75f, 0.75f), 1e-6f));

    // without a handler nothing is emitted
    character->SetAnimEventHandler(nullptr);
    this->handler->calls.clear();
    character->EmitAnimEvents(0.9375f, 1.1875f);
    EXPECT_TRUE(handler->calls.empty());
}

TEST_F(EventTest, BaseHandlerLogsEveryEvent)
{
    // The base handler prints the track name and time of each event it gets.
    nAnimEventHandler* logger = new nAnimEventHandler;
    character->SetAnimEventHandler(logger);
    ASSERT_TRUE(character->SetActiveState(State({ClipWithTracks("walk", 0, {Track("step", {0.5f})})}, {1.0f})));
    testing::internal::CaptureStdout();
    character->EmitAnimEvents(0.4f, 0.6f);
    EXPECT_EQ("nAnimEventHandler::HandleEvent(step, 0.500000)\n", testing::internal::GetCapturedStdout());
    character->SetAnimEventHandler(this->handler);
    logger->Release();
}
