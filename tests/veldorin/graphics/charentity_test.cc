//------------------------------------------------------------------------------
//  Graphics::CharEntity: the engine character its resource makes, base and
//  overlay mixes written into the character set through the animation
//  table, animation events turned into sound and effect messages, the
//  turned render transform, joints, and character-3 skin lists.
//
//  The skin animator applies a character set's request only while a skin
//  shape node draws; Pose() has it do so through a node made for that.
//------------------------------------------------------------------------------
#include "support/veldorin/graphicstest.h"

#include "character/ncharacter2.h"
#include "character/ncharacterset.h"
#include "file/nfileserver2.h"
#include "graphics/animtable.h"
#include "mathlib/nmath.h"
#include "graphics/charanimeventhandler.h"
#include "graphics/charentity.h"
#include "kernel/nkernelserver.h"
#include "message/server.h"
#include "msg/playsound.h"
#include "msg/playvisualeffect.h"
#include "scene/nskinanimator.h"
#include "scene/nskinshapenode.h"
#include "support/testenv.h"
#include "support/vectornear.h"
#include "support/veldorin/characters.h"
#include "variable/nvariableserver.h"

#include <string>
#include <vector>

namespace
{
/// notes the sound and effect messages broadcast to it
class EventRecorder : public Message::Port
{
    // This declaration and the VL_IMPLEMENT_CLASS after the namespace give the class the Create()
    // used in SetUp.
    VL_DECLARE_CLASS(EventRecorder)
public:
    // Only these two message ids are accepted, so HandleMessage can take anything that is not a
    // sound to be a visual effect.
    bool Accepts(Message::Msg* msg) override
    {
        return msg->CheckId(Message::PlaySound::Id) || msg->CheckId(Message::PlayVisualEffect::Id);
    }
    void HandleMessage(Message::Msg* msg) override
    {
        if (msg->CheckId(Message::PlaySound::Id))
        {
            Message::PlaySound* sound = static_cast<Message::PlaySound*>(msg);
            // Names and positions go into parallel vectors, so index i of each belongs to the same
            // message.
            this->sounds.push_back(sound->name.Get());
            this->soundPositions.push_back(sound->position);
        }
        else
        {
            Message::PlayVisualEffect* effect = static_cast<Message::PlayVisualEffect*>(msg);
            this->effects.push_back(effect->name.Get());
            this->effectTransforms.push_back(effect->transform);
        }
    }
    // Recorded in arrival order, to be compared against the events expected from the animation.
    std::vector<std::string> sounds;
    std::vector<vector3> soundPositions;
    std::vector<std::string> effects;
    std::vector<matrix44> effectTransforms;
};
}
VL_IMPLEMENT_CLASS(EventRecorder, Message::Port)

class CharEntityTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // The message server is opened and the recorder registered before any character exists, so
        // events from later frames reach the recorder.
        this->msgServer = Message::Server::Create();
        this->msgServer->Open();
        this->recorder = EventRecorder::Create();
        this->msgServer->RegisterPort(this->recorder);
        // An ASSERT in SetUp ends the test before its body runs if the walker resource cannot be
        // written.
        ASSERT_TRUE(characters::WriteWalker(this->gfxlibDir, "test/walker"));
        this->WriteResource("test/plain", Box(vector3(-1, -1, -1), vector3(1, 1, 1)));
        // The table is written under the data directory and then opened through the "data:" path.
        testenv::WriteFile(this->dataDir + "/tables/anims.xml", characters::WalkerTable());
        this->table = Graphics::AnimTable::Create();
        this->table->SetFileName("data:tables/anims.xml");
        ASSERT_TRUE(this->table->Open());
        this->MakeLevel(3, Box(vector3(-100, -10, -100), vector3(100, 10, 100)));
        // Clock time 0 and a fixed random seed make each test start from the same state.
        this->server->SetTime(0.0);
        n_srand(1);
        // Taking the log here empties it, so later TakeLog calls return only what the test body
        // caused.
        this->TakeLog();
    }

    void TearDown() override
    {
        // Entities that are still in a cell are removed before the level goes. Those the test
        // already removed have no cell and are skipped.
        for (Ptr<Graphics::CharEntity>& entity : this->entities)
        {
            if (entity->GetCell())
            {
                this->level->RemoveEntity(entity);
            }
        }
        this->entities.clear();
        // The poser exists only if Pose ran; it is a kernel object released by hand.
        if (this->poser)
        {
            this->poser->Release();
        }
        this->table = 0;
        // The port is unregistered before the server closes, and both happen before the base
        // teardown.
        if (this->msgServer.isvalid())
        {
            this->msgServer->UnregisterPort(this->recorder);
            this->recorder = 0;
            this->msgServer->Close();
            this->msgServer = 0;
        }
        GraphicsTest::TearDown();
    }

    /// a character entity of the resource in the walker's anim set,
    /// attached at the position
    Graphics::CharEntity* Add(const char* resource, const vector3& position = vector3())
    {
        // The Ptr kept in entities keeps the returned raw pointer valid until TearDown.
        Ptr<Graphics::CharEntity> entity = Graphics::CharEntity::Create();
        entity->SetResourceName(resource);
        entity->SetAnimSet("walker");
        entity->SetTransform(At(position));
        this->level->AttachEntity(entity);
        this->entities.push_back(entity);
        return entity;
    }

    /// what the character set asks for: "clip:weight" with the fade-in
    static std::string Request(Graphics::CharEntity* entity)
    {
        // Builds the request as text. For example, clips run01 at 0.75 and jump01 at 0.25 with a
        // fade of 0.1 give "run01:0.75 jump01:0.25 fade 0.1". %g drops trailing zeros, so a weight
        // of 1.0 prints as "1". An item longer than 63 characters is cut off.
        nCharacterSet* set = entity->GetCharacterSet();
        std::string text;
        char item[64];
        for (int i = 0; i < set->GetNumClips(); i++)
        {
            snprintf(item, sizeof(item), "%s%s:%g", text.empty() ? "" : " ", set->GetClipNameAt(i).Get(),
                     set->GetClipWeightAt(i));
            text += item;
        }
        snprintf(item, sizeof(item), " fade %g", set->GetFadeInTime());
        return text + item;
    }

    /// the skin animator applies the entity's request and poses its
    /// character at the entity's time, as drawing a skin would
    void Pose(Graphics::CharEntity* entity)
    {
        // The variables are written first and the frame id is advanced by one before the animator
        // runs, so each call counts as a new frame.
        nRenderContext& ctx = entity->GetRenderContext();
        entity->UpdateRenderContextVariables();
        ctx.SetFrameId(ctx.GetFrameId() + 1);
        // The walker's animator is the child "anim" of its resource node; the hero's lies one
        // level deeper, under "hero".
        nSkinAnimator* animator = static_cast<nSkinAnimator*>(entity->GetResourceNode()->Find("anim"));
        if (!this->poser)
        {
            // Created once under /usr/poser and reused by every later Pose in the same test.
            this->poser = static_cast<nSkinShapeNode*>(nKernelServer::Instance()->New("nskinshapenode", "/usr/poser"));
        }
        animator->Animate(this->poser, &ctx);
    }

    /// the graphics clock at the time, the entity's frame before rendering
    void RenderAt(Graphics::CharEntity* entity, double time, double frameTime = 0.1)
    {
        // The time is set before OnRenderBefore, and pending messages are handled after it, so the
        // recorder's vectors show this frame's events by the time RenderAt returns.
        this->server->SetTime(time);
        this->server->SetFrameTime(frameTime);
        entity->OnRenderBefore();
        this->recorder->HandlePendingMessages();
    }

    // Reads a variable of the entity's render context by its global name; it expects
    // UpdateRenderContextVariables to have run.
    static float LocalFloat(Graphics::CharEntity* entity, const char* name)
    {
        return entity->GetRenderContext().GetVariable(nVariableServer::Instance()->GetVariableHandle(name))->GetFloat();
    }
    static int LocalInt(Graphics::CharEntity* entity, const char* name)
    {
        return entity->GetRenderContext().GetVariable(nVariableServer::Instance()->GetVariableHandle(name))->GetInt();
    }

    Ptr<Message::Server> msgServer;
    Ptr<EventRecorder> recorder;
    Ptr<Graphics::AnimTable> table;
    std::vector<Ptr<Graphics::CharEntity>> entities;
    // A kernel object rather than a Ptr; TearDown releases it if Pose made it.
    nSkinShapeNode* poser = nullptr;
};

TEST_F(CharEntityTest, ActivationFindsTheCharacterItsResourceMadeAndDeactivationLetsItGo)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    EXPECT_EQ(Graphics::Entity::Shape, walker->GetType());
    nCharacter2* character = walker->GetOstCharacter();
    ASSERT_NE(nullptr, character);
    ASSERT_NE(nullptr, walker->GetCharacterSet());
    EXPECT_FALSE(walker->IsCharacter3());
    ASSERT_NE(nullptr, walker->GetAnimEventHandler());
    EXPECT_EQ(walker->GetAnimEventHandler(), character->GetAnimEventHandler());
    EXPECT_EQ(walker, walker->GetAnimEventHandler()->GetEntity());
    // The walker's skeleton has a joint "arm" at index 2 and no "tail", so the lookup of "tail"
    // gives -1.
    EXPECT_EQ(2, walker->GetJointIndexByName("arm"));
    EXPECT_EQ(-1, walker->GetJointIndexByName("tail"));

    // the character (gone with the resource) and the entity let the
    // handler go
    Graphics::CharAnimEventHandler* handler = walker->GetAnimEventHandler();
    // The extra reference keeps the handler alive through the removal, so its state can be checked
    // afterwards.
    handler->AddRef();
    this->level->RemoveEntity(walker);
    EXPECT_EQ(nullptr, walker->GetOstCharacter());
    EXPECT_EQ(nullptr, walker->GetAnimEventHandler());
    EXPECT_EQ(nullptr, handler->GetEntity());
    EXPECT_EQ(0, handler->GetRefCount()) << "only the test's own reference is left";
    handler->Release();

    // a resource without a skin animator has no character
    Graphics::CharEntity* plain = this->Add("test/plain");
    EXPECT_EQ(nullptr, plain->GetOstCharacter());
    EXPECT_EQ(-1, plain->GetJointIndexByName("arm"));
    EXPECT_EQ(vector3(1, 0, 0), plain->GetJointMatrix(0).XAxis());
    EXPECT_EQ(vector3(), plain->GetJointMatrix(0).Translation());
    plain->OnRenderBefore();
}

TEST_F(CharEntityTest, ABaseAnimationWritesItsClipsIntoTheCharacterSet)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    // The arguments are name, fade-in, time offset and onlyIfNew. "Idle" maps to clip idle01
    // through the table, the fade of 0.2 is copied into the set, and the offset of 0.5 shows up as
    // timeOffset.
    walker->SetBaseAnimation("Idle", 0.2, 0.5, true);
    EXPECT_EQ("idle01:1 fade 0.2", Request(walker));
    EXPECT_TRUE(walker->GetCharacterSet()->IsDirty());
    EXPECT_STREQ("Idle", walker->GetBaseAnimation().Get());
    walker->UpdateRenderContextVariables();
    EXPECT_FLOAT_EQ(0.5f, LocalFloat(walker, "timeOffset"));

    // the same name again with onlyIfNew keeps it, without it starts it anew
    walker->GetCharacterSet()->SetDirty(false);
    walker->SetBaseAnimation("Idle", 0.4, 0.0, true);
    EXPECT_FALSE(walker->GetCharacterSet()->IsDirty());
    walker->SetBaseAnimation("Idle", 0.4, 0.0, false);
    EXPECT_EQ("idle01:1 fade 0.4", Request(walker));

    // a mix: every named entry with its weight, an empty name skipped
    nArray<nString> names;
    names.Append("Run");
    names.Append("");
    names.Append("Jump");
    nArray<float> weights;
    weights.Append(0.75f);
    weights.Append(0.5f);
    weights.Append(0.25f);
    walker->SetBaseAnimationMix(names, weights, 0.1, 0.0);
    EXPECT_EQ("run01:0.75 jump01:0.25 fade 0.1", Request(walker));

    // the engine applies it and plays it
    this->Pose(walker);
    const nAnimStateInfo& state = walker->GetOstCharacter()->GetActiveState();
    ASSERT_EQ(2, state.GetNumClips());
    EXPECT_STREQ("run01", state.GetClipAt(0).GetName().Get());
    EXPECT_FALSE(walker->GetCharacterSet()->IsDirty());
}

TEST_F(CharEntityTest, AMixTheCharacterCannotPlayChangesNothing)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    walker->SetBaseAnimation("Idle", 0.2, 0.0, true);
    // a clip the walker lacks, and a cell without clips
    walker->SetBaseAnimation("Fly", 0.3, 0.0, true);
    walker->SetBaseAnimation("Empty", 0.3, 0.0, true);
    walker->SetOverlayAnimation("Fly", 0.3, 1.0, true);
    EXPECT_STREQ("Idle", walker->GetBaseAnimation().Get());
    EXPECT_FALSE(walker->IsOverlayAnimationActive());
    EXPECT_EQ("idle01:1 fade 0.2", Request(walker));

    // later names are left out when their clip is missing, with a word
    nArray<nString> names;
    names.Append("Run");
    names.Append("Fly");
    nArray<float> weights;
    weights.Append(1.0f);
    weights.Append(1.0f);
    this->TakeLog();
    walker->SetBaseAnimationMix(names, weights, 0.0, 0.0);
    EXPECT_EQ("run01:1 fade 0", Request(walker));
    EXPECT_NE(std::string::npos, this->TakeLog().find("Graphics::CharEntity: 'test/walker' has no clip 'fly01' for "
                                                        "'Fly' of anim set 'walker'\n"));
}

TEST_F(CharEntityTest, AnOverlayPlaysOverTheBaseAndHandsBackBeforeItsEnd)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    walker->SetBaseAnimation("Idle", 0.2, 0.5, true);
    // With the clock at 1.0, the end time is 1.0 + (1 - 0.25) = 1.75.
    this->server->SetTime(1.0);
    // a duration of 0: the clip's second less the fade-in
    walker->SetOverlayAnimation("Jump", 0.25, 0.0, true);
    EXPECT_TRUE(walker->IsOverlayAnimationActive());
    EXPECT_DOUBLE_EQ(1.75, walker->GetOverlayEndTime());
    EXPECT_EQ("jump01:1 fade 0.25", Request(walker));
    walker->UpdateRenderContextVariables();
    EXPECT_FLOAT_EQ(0.0f, LocalFloat(walker, "timeOffset"));
    // The restart flag reads 1 on the first update after the overlay starts and 0 on the next.
    EXPECT_EQ(1, LocalInt(walker, "chnRestartAnim"));
    walker->UpdateRenderContextVariables();
    EXPECT_EQ(0, LocalInt(walker, "chnRestartAnim")) << "the restart is written once";

    // a base mix set meanwhile waits for the overlay
    walker->SetBaseAnimation("Run", 0.6, 0.0, true);
    EXPECT_STREQ("Run", walker->GetBaseAnimation().Get());
    EXPECT_EQ("jump01:1 fade 0.25", Request(walker));

    // The overlay is still active at 1.4 and over at 1.45, which is ahead of its end time of 1.75.
    this->RenderAt(walker, 1.4);
    EXPECT_TRUE(walker->IsOverlayAnimationActive());
    this->RenderAt(walker, 1.45);
    EXPECT_FALSE(walker->IsOverlayAnimationActive());
    EXPECT_EQ("run01:1 fade 0.6", Request(walker)) << "the waiting mix with its own fade-in";

    // a given duration counts; stopping goes back to the base mix at once
    walker->SetOverlayAnimation("Jump", 0.1, 3.0, true);
    EXPECT_DOUBLE_EQ(4.45, walker->GetOverlayEndTime());
    // The stop's fade of 0.05 replaces the 0.6 that Run had.
    walker->StopOverlayAnimation(0.05);
    EXPECT_EQ("run01:1 fade 0.05", Request(walker));
}

TEST_F(CharEntityTest, EventsOfAFrameBecomeOneSoundAndOneEffectAtTheirPlace)
{
    Graphics::CharEntity* walker = this->Add("test/walker", vector3(10, 0, 0));
    // Jump plays from time 0, and each RenderAt covers a frame of 0.1, so the frames ending at 0.1
    // and 0.2 hold no events.
    walker->SetBaseAnimation("Jump", 0.0, 0.0, true);
    this->Pose(walker);
    this->RenderAt(walker, 0.1);
    this->RenderAt(walker, 0.2);
    EXPECT_TRUE(this->recorder->sounds.empty());
    // Land at 0.25 and Dust at 0.26: the frame's first event speaks
    this->RenderAt(walker, 0.3);
    ASSERT_EQ((std::vector<std::string>{"Land"}), this->recorder->sounds);
    ASSERT_EQ((std::vector<std::string>{"Land"}), this->recorder->effects);
    // (0, 0, -1) on the character turned half about y, at the entity
    const vector3 expected(10, 0, 1);
    EXPECT_TRUE(vectornear::Near(expected, this->recorder->soundPositions[0], 1e-5f));
    EXPECT_TRUE(vectornear::Near(expected, this->recorder->effectTransforms[0].Translation(), 1e-5f));
    EXPECT_TRUE(vectornear::Near(vector3(-1, 0, 0), this->recorder->effectTransforms[0].XAxis(), 1e-5f));
    // The frame from 0.3 to 0.4 adds no event, so the count stays at one.
    this->RenderAt(walker, 0.4);
    EXPECT_EQ(1u, this->recorder->sounds.size());
}

TEST_F(CharEntityTest, TheRenderContextsSeeTheCharacterTurnedHalfAboutY)
{
    Graphics::CharEntity* walker = this->Add("test/walker", vector3(3, 0, 4));
    // Only the render context's transform is turned. Both it and the entity's transform keep the
    // translation (3, 0, 4).
    walker->UpdateRenderContextVariables();
    const matrix44& m = walker->GetRenderContext().GetTransform();
    EXPECT_TRUE(vectornear::Near(vector3(-1, 0, 0), m.XAxis(), 1e-6f));
    EXPECT_TRUE(vectornear::Near(vector3(0, 0, -1), m.ZAxis(), 1e-6f));
    EXPECT_EQ(vector3(3, 0, 4), m.Translation());
    EXPECT_EQ(vector3(3, 0, 4), walker->GetTransform().Translation());
}

TEST_F(CharEntityTest, JointsArePosedAtTheEntityTime)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    walker->SetBaseAnimation("Idle", 0.0, 0.0, true);
    // The pose is made at time 0, then the skeleton is evaluated at 0.5, halfway along the first
    // second's keys.
    this->Pose(walker);
    this->server->SetTime(0.5);
    walker->EvaluateSkeleton();
    // the spine rises from 1 to 2 in the first second
    EXPECT_NEAR(1.5f, walker->GetJointMatrix(1).Translation().y, 1e-4f);
    EXPECT_NEAR(0.5f, walker->GetJointMatrix(2).Translation().x, 1e-4f);
}

TEST_F(CharEntityTest, WithoutTableOrAnimSetACharacterStaysAsItIsAndSaysSoOnce)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    // With an empty anim set, Idle logs once and Walk logs nothing further, since the log holds
    // exactly one line.
    walker->SetAnimSet("");
    walker->SetBaseAnimation("Idle", 0.2, 0.0, true);
    walker->SetBaseAnimation("Walk", 0.2, 0.0, true);
    EXPECT_EQ(0, walker->GetCharacterSet()->GetNumClips());
    EXPECT_FALSE(walker->GetCharacterSet()->IsDirty());
    EXPECT_EQ("Graphics::CharEntity::SetBaseAnimationMix(): 'test/walker' has no anim set, 'Idle' is not played\n",
              this->TakeLog());

    Graphics::CharEntity* other = this->Add("test/walker");
    // Closing the table refuses the overlay, with a log line that names the clip and the resource.
    this->table->Close();
    other->SetOverlayAnimation("Jump", 0.2, 0.0, true);
    EXPECT_FALSE(other->IsOverlayAnimationActive());
    EXPECT_EQ("Graphics::CharEntity::SetOverlayAnimationMix(): no animation table is open, 'Jump' of 'test/walker' "
              "is not played\n",
              this->TakeLog());
}

TEST_F(CharEntityTest, LoadingASkinListOnAPlainCharacterIsFatal)
{
    Graphics::CharEntity* walker = this->Add("test/walker");
    // The walker is a plain character, so loading a skin list breaks the character-3 requirement.
    EXPECT_OSTREL_FATAL(walker->LoadSkinList("gfxlib:any.xml"), "CharEntity has Character 3 Resource");
}

class Character3EntityTest : public CharEntityTest
{
protected:
    void SetUp() override
    {
        CharEntityTest::SetUp();
        // The temporary directories are assigned as "anims:" and "proj:" before WriteHero writes
        // into them.
        const std::string anims = testenv::MakeTempDir("anims");
        const std::string proj = testenv::MakeTempDir("proj");
        nFileServer2::Instance()->SetAssign("anims", anims.c_str());
        nFileServer2::Instance()->SetAssign("proj", proj.c_str());
        ASSERT_TRUE(characters::WriteHero(this->gfxlibDir, anims, proj));
    }
};

TEST_F(Character3EntityTest, ASkinListReplacesTheCharacterSet)
{
    Graphics::CharEntity* hero = this->Add("characters/hero/skeleton");
    ASSERT_TRUE(hero->IsCharacter3());
    nCharacterSet* first = hero->GetCharacterSet();
    ASSERT_NE(nullptr, first);
    // Loading the list makes a new character set, and the animator hands that set out for this
    // entity's render context.
    hero->LoadSkinList("gfxlib:characters/hero/skinlists/default.xml");
    EXPECT_STREQ("gfxlib:characters/hero/skinlists/default.xml", hero->GetSkinListFileName().Get());
    nCharacterSet* second = hero->GetCharacterSet();
    EXPECT_NE(first, second);
    nSkinAnimator* animator = static_cast<nSkinAnimator*>(hero->GetResourceNode()->Find("hero")->Find("anim"));
    EXPECT_EQ(second, animator->GetCharacterSet(&hero->GetRenderContext()));
    // skins in load order: body/armor/cloth, body/armor/mat, head/hair/short
    EXPECT_EQ((std::vector<bool>{true, false, true}), characters::VisibleSkins(second));

    // clips by file name; the box follows the character node's
    hero->SetBaseAnimation("Idle", 0.0, 0.0, true);
    EXPECT_EQ("idle01:1 fade 0", Request(hero));
    hero->OnRenderBefore();
    EXPECT_NEAR(2.0f, hero->GetBox().maxCorner.y, 1e-4f);
}
