//------------------------------------------------------------------------------
//  Properties::PathAnimProperty: an entity moved along a path file, played,
//  stopped and rewound by messages, relative or absolute, looping or held
//  at its end, frozen while the system time is paused; a viewer camera
//  that plays a path.
//------------------------------------------------------------------------------
#include "veldorin/properties/viewertest.h"

#include "attr/attributes.h"
#include "attr/propertyattributes.h"
#include "game/systemtimesource.h"
#include "graphics/cameraentity.h"
#include "msg/animplay.h"
#include "msg/animrewind.h"
#include "msg/animstop.h"
#include "properties/pathanimproperty.h"
#include "support/testenv.h"
#include "support/vectornear.h"

using propertytest::At;
using propertytest::UpdateRecorder;
using vectornear::Near;

namespace
{
// Fixture on top of ViewerTest that writes a three-key path file once per test and offers helpers:
// Walker builds and attaches a moving entity, Step runs one half-second frame and returns the last
// recorded position, and Send delivers an argument-free message.
class PathAnimTest : public ViewerTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first; the path file is then written into the gfxlibDir it provides,
        // before any test makes an entity that loads it.
        ViewerTest::SetUp();
        // 10 units along x a second for 3 s (keys at 0, 1 and 2 s), turned
        // a quarter about y all along
        const float s = std::sqrt(0.5f);
        char rotation[96];
        // %g prints s with six significant digits (0.707107). The buffer of 96 bytes leaves ample
        // room for the line.
        snprintf(rotation, sizeof(rotation), "curve quat -1 0 0 %g 0 %g\n", s, s);
        // The file text is the header, the linear curve line, the formatted rotation line and the
        // three key lines, joined in that order. Only the key lines carry positions: x = 0, 10 and
        // 20.
        testenv::WriteFile(this->gfxlibDir + "/path.oanim2",
                           std::string("type oanim2\nnumgroups 1\nnumkeys 3\ngroup 2 0 3 1 1 0 clamp\n"
                                       "curve linear 0 1 0 0 0 0\n") +
                               rotation + "key 0 0 0 0\nkey 10 0 0 0\nkey 20 0 0 0\n");
    }

    /// an entity with the path property (and others) playing the path
    Ptr<Game::Entity> Walker(const std::vector<std::string>& properties, const char* path = "gfxlib:path.oanim2",
                             bool relative = false, bool loop = true)
    {
        // Every attribute is set before AttachEntity, so the property finds the path and flags
        // when it is attached. The next test expects AnimPlaying to be true straight after Walker
        // returns.
        Ptr<Game::Entity> entity = this->MakeEntity(properties);
        entity->SetString(Attr::AnimPath, path);
        entity->SetBool(Attr::AnimRelative, relative);
        entity->SetBool(Attr::AnimLoop, loop);
        // The start place (0, 0, 5) matters only to a relative path, which is offset by it. An
        // absolute path ignores it.
        entity->SetMatrix44(Attr::Transform, At(vector3(0, 0, 5)));
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    /// the position the last UpdateTransform carried, after a frame of 0.5 s
    vector3 Step(Game::Entity* entity)
    {
        // Each call advances the clock by 0.5 s. With the 10 units/s path this is 5 units of x per
        // step.
        this->Frame(0.5);
        const std::vector<matrix44>& updates = Find<UpdateRecorder>(entity)->updates;
        // (-1, -1, -1) marks "nothing recorded". No sampled position on this path has that value,
        // so a Near check against a real place fails instead of reading an empty vector.
        return updates.empty() ? vector3(-1, -1, -1) : updates.back().Translation();
    }

    template <class MSG> static void Send(Game::Entity* entity)
    {
        // SendSync handles the message before returning, so a check of AnimPlaying right after
        // Send sees its effect.
        Ptr<MSG> msg = MSG::Create();
        entity->SendSync(msg);
    }
};
}

TEST_F(PathAnimTest, WithoutAPathThePropertyTakesNothingAndMovesNothing)
{
    // An empty string passed as the path: no animation is loaded.
    Ptr<Game::Entity> entity = this->Walker({"PathAnimProperty", "UpdateRecorder"}, "");
    Properties::PathAnimProperty* path = Find<Properties::PathAnimProperty>(entity);
    EXPECT_EQ(nullptr, path->GetAnimation());
    Ptr<Message::AnimPlay> play = Message::AnimPlay::Create();
    // The property refuses AnimPlay when it has no animation. In that case it also does not mark
    // the entity as playing.
    EXPECT_FALSE(path->Accepts(play));
    EXPECT_FALSE(entity->GetBool(Attr::AnimPlaying));
    // Two frames give the property a chance to send an UpdateTransform. None may arrive.
    this->Frame();
    this->Frame();
    EXPECT_TRUE(Find<UpdateRecorder>(entity)->updates.empty());
}

TEST_F(PathAnimTest, APathPlaysFromItsStartAndObeysStopPlayAndRewind)
{
    Ptr<Game::Entity> entity = this->Walker({"PathAnimProperty", "UpdateRecorder"});
    // Playing starts at attach, without an AnimPlay.
    EXPECT_TRUE(entity->GetBool(Attr::AnimPlaying));
    // the first frame shows time 0, the time moves after sampling
    EXPECT_TRUE(Near(vector3(0, 0, 0), this->Step(entity)));
    // The second step samples t = 0.5 s, and 10 units/s × 0.5 s gives x = 5. Afterwards the time
    // is 1.0 s.
    EXPECT_TRUE(Near(vector3(5, 0, 0), this->Step(entity)));
    // m refers into the recorder's vector. It is read before the next Step, whose push_back could
    // reallocate the vector.
    const matrix44& m = Find<UpdateRecorder>(entity)->updates.back();
    // A quarter turn about y takes the +x axis onto -z.
    EXPECT_TRUE(Near(vector3(0, 0, -1), m.XAxis())) << "a quarter turn about y";

    Send<Message::AnimStop>(entity);
    EXPECT_FALSE(entity->GetBool(Attr::AnimPlaying));
    // sent is 2: one update from each of the two steps so far.
    const size_t sent = Find<UpdateRecorder>(entity)->updates.size();
    this->Step(entity);
    EXPECT_EQ(sent, Find<UpdateRecorder>(entity)->updates.size()) << "stopped, it keeps its last place";
    Send<Message::AnimPlay>(entity);
    // The stopped step did not advance the time, so this step samples t = 1.0 s, which gives x =
    // 10.
    EXPECT_TRUE(Near(vector3(10, 0, 0), this->Step(entity))) << "on from the same time";

    Send<Message::AnimStop>(entity);
    Send<Message::AnimRewind>(entity);
    this->Step(entity);
    // sent + 1 counts only the update of the step after AnimPlay. A rewind while stopped, followed
    // by a step, sends nothing.
    EXPECT_EQ(sent + 1, Find<UpdateRecorder>(entity)->updates.size());
    Send<Message::AnimPlay>(entity);
    // The rewind put the time back to 0. The first step after AnimPlay samples it and shows x = 0.
    EXPECT_TRUE(Near(vector3(0, 0, 0), this->Step(entity)));
}

TEST_F(PathAnimTest, ARelativePathStartsWhereItsEntityStood)
{
    // Both entities are made before the single frame, so both are sampled at t = 0 in that same
    // frame.
    Ptr<Game::Entity> absolute = this->Walker({"PathAnimProperty", "UpdateRecorder"});
    Ptr<Game::Entity> relative = this->Walker({"PathAnimProperty", "UpdateRecorder"}, "gfxlib:path.oanim2", true);
    this->Frame(0.5);
    EXPECT_TRUE(Near(vector3(0, 0, 0), Find<UpdateRecorder>(absolute)->updates.back().Translation()));
    // The relative path adds its t = 0 key (0, 0, 0) to the entity's start (0, 0, 5). The absolute
    // path shows the key as it is.
    EXPECT_TRUE(Near(vector3(0, 0, 5), Find<UpdateRecorder>(relative)->updates.back().Translation()));
}

TEST_F(PathAnimTest, ALoopingPathRepeatsAndAnotherStopsAtItsLastKey)
{
    // at 4 s a looping path is 1 s into its second round
    const struct
    {
        bool loop;
        vector3 expected;
    } cases[] = {{true, vector3(10, 0, 0)}, {false, vector3(20, 0, 0)}};
    for (const auto& c : cases)
    {
        Ptr<Game::Entity> entity = this->Walker({"PathAnimProperty", "UpdateRecorder"}, "gfxlib:path.oanim2", false,
                                                c.loop);
        for (int i = 0; i < 8; i++)
        {
            this->Step(entity);
        }
        EXPECT_TRUE(Near(c.expected, this->Step(entity))) << (c.loop ? "looping" : "held");
        // Each case's entity is removed before the next case builds its own.
        this->entityManager->RemoveEntity(entity);
    }
}

TEST_F(PathAnimTest, WhileTheSystemTimeIsPausedThePathStandsButIsStillSent)
{
    Ptr<Game::Entity> entity = this->Walker({"PathAnimProperty", "UpdateRecorder"});
    // This step samples t = 0. The time then moves to 0.5 s.
    this->Step(entity);
    Game::SystemTimeSource::Instance()->Pause();
    for (int i = 0; i < 3; i++)
    {
        // Each paused step samples the same t = 0.5 s (x = 5). It still records an update.
        EXPECT_TRUE(Near(vector3(5, 0, 0), this->Step(entity)));
    }
    // Four updates: one from the first step and one from each of the three paused steps.
    EXPECT_EQ(4u, Find<UpdateRecorder>(entity)->updates.size());
    Game::SystemTimeSource::Instance()->Continue();
    // The time did not move during the pause, so this step samples 0.5 s again. The next one
    // samples 1.0 s, which gives x = 10.
    this->Step(entity);
    EXPECT_TRUE(Near(vector3(10, 0, 0), this->Step(entity)));
}

TEST_F(PathAnimTest, AVideoCameraWithAPathFollowsIt)
{
    // No UpdateRecorder here. The camera's own transform is what is checked.
    Ptr<Game::Entity> entity = this->Walker({"PathAnimProperty", "VideoCameraProperty", "InputProperty"});
    // The focus makes this entity's camera the one Camera() returns.
    this->focusManager->SetFocusEntity(entity);
    this->Frame(0.5);
    this->Frame(0.5);
    // The third half-second frame samples t = 1.0 s, the same place and quarter turn the path test
    // saw at its fourth step: x = 10, with the x axis along -z.
    this->Frame(0.5);
    EXPECT_TRUE(Near(vector3(10, 0, 0), this->Camera()->GetTransform().Translation()));
    EXPECT_TRUE(Near(vector3(0, 0, -1), this->Camera()->GetTransform().XAxis()));
}

TEST_F(PathAnimTest, APathThatDoesNotLoadEndsTheProgram)
{
    // A missing path file ends the program with a fatal error instead of leaving the entity
    // without an animation. The message quotes the path it tried.
    EXPECT_OSTREL_FATAL(this->Walker({"PathAnimProperty"}, "gfxlib:nothere.oanim2"),
                        "PathAnimProperty: could not load anim 'gfxlib:nothere.oanim2'");
}
