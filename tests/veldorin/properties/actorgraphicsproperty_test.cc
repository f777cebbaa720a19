//------------------------------------------------------------------------------
//  The actor graphics and animation properties: the character entity and
//  its anim set, animations chosen by movement and set by message,
//  attachments following joints, and the character sets and skins of a
//  character of the third kind.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/attributes.h"
#include "character/ncharacterset.h"
#include "file/nfileserver2.h"
#include "graphics/animtable.h"
#include "graphics/charentity.h"
#include "graphics/gfxaddattachment.h"
#include "mathlib/nmath.h"
#include "msg/gfxaddskin.h"
#include "msg/gfxremattachment.h"
#include "msg/gfxremskin.h"
#include "msg/gfxsetanimation.h"
#include "msg/gfxsetcharacterset.h"
#include "msg/movedirection.h"
#include "msg/movesetvelocity.h"
#include "msg/movestop.h"
#include "msg/updatetransform.h"
#include "properties/actorgraphicsproperty.h"
#include "support/testenv.h"
#include "support/vectornear.h"
#include "support/veldorin/characters.h"

#include <string>
#include <vector>

using propertytest::At;
using vectornear::Near;

namespace
{
// Fixture for the actor graphics tests: SetUp writes the walker character, two attachment
// resources and an anim table under the gfxlib directory and opens that table; the helpers build,
// attach and query an actor and send it messages synchronously, so each message is handled before
// the helper returns.
class ActorGraphicsTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        // The base setup runs first because the files below are written into its gfxlibDir.
        PropertyTest::SetUp();
        ASSERT_TRUE(characters::WriteWalker(this->gfxlibDir, "test/walker"));
        this->WriteResource("test/sword");
        this->WriteResource("test/shield");
        // The table file must exist before Open reads it through the gfxlib: assign; a failed open
        // stops the test here.
        testenv::WriteFile(this->gfxlibDir + "/anims.xml", characters::WalkerTable());
        this->table = Graphics::AnimTable::Create();
        this->table->SetFileName("gfxlib:anims.xml");
        ASSERT_TRUE(this->table->Open());
        // A fixed seed makes anything drawn from the nmath random generator repeat from run to
        // run.
        n_srand(1);
    }

    void TearDown() override
    {
        // Entities are removed only while the world is still open; a test that closed it skips
        // this step.
        if (this->world.IsOpen())
        {
            this->entityManager->RemoveAllEntities();
        }
        // Drops the fixture's hold on the anim table before the base teardown runs.
        this->table = 0;
        PropertyTest::TearDown();
    }

    /// an actor of the resource in the walker's anim set, attached
    Ptr<Game::Entity> Actor(const std::vector<std::string>& properties, const char* resource = "test/walker",
                            const char* animSet = "walker")
    {
        Ptr<Game::Entity> entity = this->MakeEntity(properties);
        // The name "actor" is what the empty-AnimSet warning quotes in
        // WithoutAnAnimSetTheActorStandsAndSaysSo.
        entity->SetString(Attr::Name, "actor");
        entity->SetString(Attr::Graphics, resource);
        entity->SetString(Attr::AnimSet, animSet);
        // Placed at (10, 0, 20): the character's translation check and the sword's x of 9.5 both
        // start from this point.
        entity->SetMatrix44(Attr::Transform, At(vector3(10, 0, 20)));
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    // Goes through Find, so Char and Clip assume the entity carries an ActorGraphicsProperty.
    static Properties::ActorGraphicsProperty* Graphics(Game::Entity* entity)
    {
        return Find<Properties::ActorGraphicsProperty>(entity);
    }
    static Graphics::CharEntity* Char(Game::Entity* entity) { return Graphics(entity)->GetCharEntity(); }

    /// the first clip the character set asks for
    static std::string Clip(Game::Entity* entity)
    {
        nCharacterSet* set = Char(entity)->GetCharacterSet();
        // Gives an empty string when no clip is set, as happens for a character without an anim
        // set.
        return set->GetNumClips() > 0 ? set->GetClipNameAt(0).Get() : "";
    }

    // Sends a default-constructed message of the given type, with no fields filled in.
    template <class MSG> static void Send(Game::Entity* entity)
    {
        Ptr<MSG> msg = MSG::Create();
        entity->SendSync(msg);
    }

    // An empty base or overlay name is sent as it is; the tests pair an empty base with an
    // overlay, and set stop with both names empty to end the overlay.
    static void SendAnimation(Game::Entity* entity, const char* base, const char* overlay = "", bool stop = false,
                              double offset = 0.0)
    {
        Ptr<Message::GfxSetAnimation> msg = Message::GfxSetAnimation::Create();
        msg->baseAnimation = base;
        msg->overlayAnimation = overlay;
        msg->stopOverlayAnimation = stop;
        msg->baseAnimTimeOffset = offset;
        entity->SendSync(msg);
    }

    // With gfx null the property is left to build the attachment from the resource name; with an
    // entity of the caller's the resource may be empty.
    static void Attach(Game::Entity* entity, const char* joint, const char* resource, Graphics::Entity* gfx = nullptr,
                       const matrix44& offset = matrix44())
    {
        Ptr<Message::GfxAddAttachment> msg = Message::GfxAddAttachment::Create();
        msg->jointName = joint;
        msg->gfxResName = resource;
        msg->gfxEntity = gfx;
        msg->offset = offset;
        entity->SendSync(msg);
    }

    // Opened in SetUp and released in TearDown.
    Ptr<Graphics::AnimTable> table;
};
}

TEST_F(ActorGraphicsTest, AnActorIsOneCharacterEntityThatStartsIdle)
{
    Ptr<Game::Entity> entity = this->Actor({"ActorGraphicsProperty", "ActorAnimationProperty"});
    // held: the entity lets its properties go when it is removed
    Ptr<Properties::ActorGraphicsProperty> graphics = Graphics(entity);
    // One graphics entity: the character itself.
    ASSERT_EQ(1, graphics->GetGraphicsEntities().Size());
    Graphics::CharEntity* charEntity = Char(entity);
    EXPECT_EQ(entity->GetUniqueId(), charEntity->GetOwnerEntityId());
    EXPECT_STREQ("test/walker", charEntity->GetResourceName().Get());
    EXPECT_STREQ("walker", charEntity->GetAnimSet().Get());
    EXPECT_EQ(vector3(10, 0, 20), charEntity->GetTransform().Translation());
    // Only the character sits in the graphics level's cells.
    EXPECT_EQ(1, this->NumInCells());
    EXPECT_STREQ("Idle", charEntity->GetBaseAnimation().Get());
    // The base animation "Idle" resolves to the clip "idle01" through the walker table.
    EXPECT_EQ("idle01", Clip(entity));
    EXPECT_FLOAT_EQ(0.2f, charEntity->GetCharacterSet()->GetFadeInTime());

    // the transform goes to the character as the message has it
    Ptr<Message::UpdateTransform> update = Message::UpdateTransform::Create();
    update->transform = At(vector3(11, 0, 21));
    entity->SendSync(update);
    EXPECT_EQ(vector3(11, 0, 21), charEntity->GetTransform().Translation());

    // The Ptr held above keeps the property alive so its entity list can still be read after
    // removal.
    this->entityManager->RemoveEntity(entity);
    EXPECT_EQ(0, this->NumInCells());
    EXPECT_EQ(0, graphics->GetGraphicsEntities().Size());
}

TEST_F(ActorGraphicsTest, MovementPicksIdleWalkOrRunByFullSpeed)
{
    // Max velocity 1.2 walks and 1.3 runs, so the switch lies between them; with no MaxVelocity
    // attribute the actor walks.
    const struct
    {
        bool hasMaxVelocity;
        float maxVelocity;
        const char* moving;
    } cases[] = {{true, 1.2f, "Walk"}, {true, 1.3f, "Run"}, {false, 0.0f, "Walk"}, {true, 2.5f, "Run"}};
    for (const auto& c : cases)
    {
        Ptr<Game::Entity> entity = this->MakeEntity({"ActorGraphicsProperty", "ActorAnimationProperty"});
        entity->SetString(Attr::Graphics, "test/walker");
        entity->SetString(Attr::AnimSet, "walker");
        entity->SetMatrix44(Attr::Transform, matrix44());
        if (c.hasMaxVelocity)
        {
            entity->SetFloat(Attr::MaxVelocity, c.maxVelocity);
        }
        this->entityManager->AttachEntity(entity);
        // MoveDirection and MoveSetVelocity, both default-constructed, must pick the same
        // animation, and MoveStop goes back to Idle in between.
        Send<Message::MoveDirection>(entity);
        EXPECT_STREQ(c.moving, Char(entity)->GetBaseAnimation().Get()) << c.maxVelocity;
        Send<Message::MoveStop>(entity);
        EXPECT_STREQ("Idle", Char(entity)->GetBaseAnimation().Get());
        Send<Message::MoveSetVelocity>(entity);
        EXPECT_STREQ(c.moving, Char(entity)->GetBaseAnimation().Get()) << c.maxVelocity;
        // Removed so the next case starts with an empty level.
        this->entityManager->RemoveEntity(entity);
    }
}

TEST_F(ActorGraphicsTest, AnimationMessagesPlayBaseAndOverlay)
{
    Ptr<Game::Entity> entity = this->Actor({"ActorGraphicsProperty"});
    SendAnimation(entity, "Run", "", false, 0.5);
    EXPECT_EQ("run01", Clip(entity));
    // the same base again, even with another offset, changes nothing
    Char(entity)->GetCharacterSet()->SetDirty(false);
    SendAnimation(entity, "Run", "", false, 0.9);
    EXPECT_FALSE(Char(entity)->GetCharacterSet()->IsDirty());

    // An empty base leaves Run playing; the overlay's clip comes first while it is active.
    SendAnimation(entity, "", "Jump");
    EXPECT_TRUE(Char(entity)->IsOverlayAnimationActive());
    EXPECT_EQ("jump01", Clip(entity));
    SendAnimation(entity, "", "", true);
    EXPECT_FALSE(Char(entity)->IsOverlayAnimationActive());
    // Stopping the overlay brings the base clip back to the front.
    EXPECT_EQ("run01", Clip(entity));
}

TEST_F(ActorGraphicsTest, AttachmentsFollowTheirJointOnceTheFrameRenders)
{
    Ptr<Game::Entity> entity = this->Actor({"ActorGraphicsProperty"});
    Properties::ActorGraphicsProperty* graphics = Graphics(entity);
    const matrix44 offset = At(vector3(0, 0.5f, 0));
    Attach(entity, "arm", "test/sword", nullptr, offset);
    ASSERT_EQ(1, graphics->GetNumAttachments());
    Ptr<Graphics::Entity> sword = graphics->GetAttachmentEntityAt(0);
    EXPECT_FALSE(sword->GetVisible()) << "hidden until placed";
    EXPECT_NE(nullptr, sword->GetCell());

    // Attachments are placed, and made visible, only when a frame renders.
    this->FrameAt(0.1);
    EXPECT_TRUE(sword->GetVisible());
    // offset x joint x half turn x the entity's transform
    Graphics::CharEntity* charEntity = Char(entity);
    matrix44 expected = offset;
    // Joint matrix 2 is the one this test takes for the arm joint of the walker skeleton.
    expected.MultiplyAffine(charEntity->GetJointMatrix(2));
    matrix44 turn;
    turn.RotateY(N_PI);
    expected.MultiplyAffine(turn);
    expected.MultiplyAffine(charEntity->GetTransform());
    // Only translations are compared, within the tolerance of Near.
    EXPECT_TRUE(Near(expected.Translation(), sword->GetTransform().Translation()));
    // the arm hangs half a unit beside the spine: turned, at -x of the entity
    EXPECT_NEAR(9.5f, sword->GetTransform().Translation().x, 1e-4f);

    // the same resource again keeps it; another replaces it
    Attach(entity, "arm", "test/sword");
    ASSERT_EQ(1, graphics->GetNumAttachments());
    // The same pointer comes back, so no new entity was made for the same resource.
    EXPECT_EQ(sword.get(), graphics->GetAttachmentEntityAt(0));
    Attach(entity, "arm", "test/shield");
    ASSERT_EQ(1, graphics->GetNumAttachments());
    EXPECT_STREQ("test/shield", graphics->GetAttachmentEntityAt(0)->GetResourceName().Get());
    // The replaced sword has left its cell.
    EXPECT_EQ(nullptr, sword->GetCell());

    // a joint the skeleton lacks takes nothing
    Attach(entity, "tail", "test/sword");
    // The count stays at one: the shield alone.
    EXPECT_EQ(1, graphics->GetNumAttachments());

    // an entity of the caller's stays in the level when it goes
    Ptr<Graphics::Entity> own = Graphics::Entity::Create();
    own->SetResourceName("test/sword");
    this->graphicsLevel->AttachEntity(own);
    // Empty resource name: the caller's own entity is attached to the spine as it is.
    Attach(entity, "spine", "", own);
    EXPECT_EQ(2, graphics->GetNumAttachments());
    Ptr<Message::GfxRemAttachment> remove = Message::GfxRemAttachment::Create();
    remove->jointName = "arm";
    entity->SendSync(remove);
    // Removing by joint name drops the shield on "arm" and keeps the entity on "spine".
    EXPECT_EQ(1, graphics->GetNumAttachments());
    this->entityManager->RemoveEntity(entity);
    EXPECT_NE(nullptr, own->GetCell());
    // The one entity left in the cells is the caller's own.
    EXPECT_EQ(1, this->NumInCells());
    // The caller removes its own entity, since the actor's removal left it in place.
    this->graphicsLevel->RemoveEntity(own);
}

TEST_F(ActorGraphicsTest, AQueuedAttachmentHoldsItsEntityUntilHandled)
{
    Ptr<Message::GfxAddAttachment> msg = Message::GfxAddAttachment::Create();
    EXPECT_TRUE(msg->jointName.IsEmpty());
    EXPECT_TRUE(msg->gfxResName.IsEmpty());
    EXPECT_FALSE(msg->gfxEntity.isvalid());
    // A fresh message has no joint, no resource, no entity and a zero offset.
    EXPECT_TRUE(Near(vector3(), msg->offset.Translation()));

    Ptr<Game::Entity> entity = this->Actor({"ActorGraphicsProperty"});
    Properties::ActorGraphicsProperty* graphics = Graphics(entity);
    msg->jointName = "spine";
    {
        // the sender lets its entity go before the message is handled
        Ptr<Graphics::Entity> own = Graphics::Entity::Create();
        own->SetResourceName("test/sword");
        msg->gfxEntity = own;
        // Two references: the local Ptr and the message's.
        EXPECT_EQ(2, own->GetRefCount());
        // Queued, not handled; when the block ends only the message keeps the entity alive.
        entity->SendAsync(msg);
    }
    EXPECT_EQ(0, graphics->GetNumAttachments());
    // The frame handles the queued message, and only then is the attachment made.
    this->FrameAt(0.1);
    ASSERT_EQ(1, graphics->GetNumAttachments());
    EXPECT_STREQ("test/sword", graphics->GetAttachmentEntityAt(0)->GetResourceName().Get());
}

TEST_F(ActorGraphicsTest, WithoutAnAnimSetTheActorStandsAndSaysSo)
{
    Ptr<Game::Entity> entity = this->Actor({"ActorGraphicsProperty", "ActorAnimationProperty"}, "test/walker", "");
    // Takes the log written while the actor was attached.
    const std::string log = this->TakeLog();
    EXPECT_NE(std::string::npos,
              log.find("ActorGraphicsProperty::SetupGraphicsEntity(): entity 'actor' has empty AnimSet attribute!\n"))
        << log;
    EXPECT_TRUE(Char(entity)->GetBaseAnimation().IsEmpty());
    Send<Message::MoveDirection>(entity);
    // With no anim set a move message starts no clip.
    EXPECT_EQ(0, Char(entity)->GetCharacterSet()->GetNumClips());
    // a plain character takes no skins and no character sets
    Ptr<Message::GfxAddSkin> skin(new Message::GfxAddSkin);
    skin->skinName = "mat";
    entity->SendSync(skin);
    Ptr<Message::GfxSetCharacterSet> set = Message::GfxSetCharacterSet::Create();
    set->characterSetName = "default";
    entity->SendSync(set);
    // Both the skin and the character set message leave the skin list file empty.
    EXPECT_TRUE(Char(entity)->GetSkinListFileName().IsEmpty());
}

// Adds the hero character, whose resource is of the characters/<name>/skeleton form, with temp
// dirs for its anims and project files and a second skin list, "bare".
class Character3ActorTest : public ActorGraphicsTest
{
protected:
    void SetUp() override
    {
        ActorGraphicsTest::SetUp();
        const std::string anims = testenv::MakeTempDir("anims");
        const std::string proj = testenv::MakeTempDir("proj");
        // The assigns point anims: and proj: at the temp dirs before the hero is written and
        // loaded.
        nFileServer2::Instance()->SetAssign("anims", anims.c_str());
        nFileServer2::Instance()->SetAssign("proj", proj.c_str());
        ASSERT_TRUE(characters::WriteHero(this->gfxlibDir, anims, proj));
        // The "bare" list holds only head/hair/short, which is why switching to it leaves only the
        // third skin visible.
        testenv::WriteFile(this->gfxlibDir + "/characters/hero/skinlists/bare.xml",
                           "<?xml version=\"1.0\"?>\n<skins><head><hair><short/></hair></head></skins>\n");
    }

    // One flag per skin, in the character set's load order.
    static std::vector<bool> Visible(Game::Entity* entity)
    {
        return characters::VisibleSkins(Char(entity)->GetCharacterSet());
    }
};

TEST_F(Character3ActorTest, ACharacterWearsItsCharacterSetAndChangesSkins)
{
    Ptr<Game::Entity> entity = this->MakeEntity({"ActorGraphicsProperty"});
    entity->SetString(Attr::Graphics, "characters/hero/skeleton");
    entity->SetString(Attr::AnimSet, "walker");
    entity->SetString(Attr::CharacterSet, "default");
    entity->SetMatrix44(Attr::Transform, matrix44());
    this->entityManager->AttachEntity(entity);
    ASSERT_TRUE(Char(entity)->IsCharacter3());
    // The skin list path is built from the resource's character directory plus skinlists/ and the
    // CharacterSet name.
    EXPECT_STREQ("gfxlib:characters/hero/skinlists/default.xml", Char(entity)->GetSkinListFileName().Get());
    // skins in load order: body/armor/cloth, body/armor/mat, head/hair/short
    EXPECT_EQ((std::vector<bool>{true, false, true}), Visible(entity));

    Ptr<Message::GfxAddSkin> add(new Message::GfxAddSkin);
    add->skinName = "mat";
    entity->SendSync(add);
    Ptr<Message::GfxRemSkin> remove(new Message::GfxRemSkin);
    remove->skinName = "cloth";
    entity->SendSync(remove);
    // Adding "mat" shows the second skin and removing "cloth" hides the first; the hair is
    // untouched.
    EXPECT_EQ((std::vector<bool>{false, true, true}), Visible(entity));

    Ptr<Message::GfxSetCharacterSet> set = Message::GfxSetCharacterSet::Create();
    set->characterSetName = "bare";
    entity->SendSync(set);
    EXPECT_STREQ("gfxlib:characters/hero/skinlists/bare.xml", Char(entity)->GetSkinListFileName().Get());
    EXPECT_EQ((std::vector<bool>{false, false, true}), Visible(entity));
}

TEST_F(Character3ActorTest, OnlyAResourceOfTheCharacterFormLoadsCharacterSets)
{
    // the hero's skeleton object under a name of another form
    testenv::WriteFile(this->gfxlibDir + "/heroes/hero.o2",
                       testenv::ReadFile(this->gfxlibDir + "/characters/hero/skeleton.o2"));
    Ptr<Game::Entity> entity = this->MakeEntity({"ActorGraphicsProperty"});
    entity->SetString(Attr::Graphics, "heroes/hero");
    entity->SetString(Attr::AnimSet, "walker");
    entity->SetString(Attr::CharacterSet, "default");
    entity->SetMatrix44(Attr::Transform, matrix44());
    this->entityManager->AttachEntity(entity);
    ASSERT_TRUE(Char(entity)->IsCharacter3());
    // The resource path "heroes/hero" is not of the characters/<name>/skeleton form, so no skin
    // list is derived.
    EXPECT_TRUE(Char(entity)->GetSkinListFileName().IsEmpty());
    // Clears the log so the check below sees only what the set message writes.
    this->TakeLog();
    Ptr<Message::GfxSetCharacterSet> set = Message::GfxSetCharacterSet::Create();
    set->characterSetName = "bare";
    entity->SendSync(set);
    EXPECT_EQ("invalid path to character set: heroes/hero\n", this->TakeLog());
    EXPECT_TRUE(Char(entity)->GetSkinListFileName().IsEmpty());
}
