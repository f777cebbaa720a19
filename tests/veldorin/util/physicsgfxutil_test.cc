//------------------------------------------------------------------------------
//  PhysicsGfxUtil on its own: what the composite functions answer and what
//  a mismatch between bodies and entities ends with, and the one character
//  entity of a rag doll. (The graphics property's tests show the entities
//  in use.)
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "character/ncharacter2.h"
#include "graphics/charentity.h"
#include "physics/compositeloader.h"
#include "physics/ragdoll.h"
#include "support/testenv.h"
#include "support/veldorin/characters.h"
#include "util/physicsgfxutil.h"

using propertytest::At;

namespace
{
// Fixture on the property tests' world; each test gets the composites and the "test/box" graphics
// resource written before it runs.
class PhysicsGfxUtilTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        this->WriteComposites();
        this->WriteResource("test/box");
    }

    // A failed load is reported as a test failure, but the invalid pointer is still returned.
    Ptr<Physics::Composite> Load(const char* name)
    {
        Physics::CompositeLoader loader;
        Ptr<Physics::Composite> composite = loader.Load(name);
        EXPECT_TRUE(composite.isvalid()) << name;
        return composite;
    }

    // Removes from the graphics level only the entities that were placed in a cell, then empties
    // the array.
    void Release(nArray<Ptr<Graphics::Entity>>& entities)
    {
        for (int i = 0; i < entities.Size(); i++)
        {
            if (entities[i]->GetCell())
            {
                this->graphicsLevel->RemoveEntity(entities[i]);
            }
        }
        entities.Clear();
    }
};
}

// The box composite's one body has link index -1, so it gets one entity of its own. Setup and
// Update both answer false for it, and the entity takes the composite's transform and is placed in
// a cell by Setup.
TEST_F(PhysicsGfxUtilTest, ACompositeWithoutModelNodesHasOneEntityThatFollowsIt)
{
    Ptr<Physics::Composite> box = this->Load("box");
    nArray<Ptr<Graphics::Entity>> entities = PhysicsGfxUtil::CreateCompositeGraphicsEntities(box);
    ASSERT_EQ(1, entities.Size());
    EXPECT_EQ(-1, box->GetBodyAt(0)->GetLinkIndex());
    box->SetTransform(At(vector3(0, 0, 5)));
    EXPECT_FALSE(PhysicsGfxUtil::SetupCompositeGraphicsEntities("test/box", box, entities));
    EXPECT_STREQ("test/box", entities[0]->GetResourceName().Get());
    EXPECT_EQ(vector3(0, 0, 5), entities[0]->GetTransform().Translation());
    EXPECT_NE(nullptr, entities[0]->GetCell());
    box->SetTransform(At(vector3(0, 0, 6)));
    // Moving the composite and updating carries the entity along to z = 6.
    EXPECT_FALSE(PhysicsGfxUtil::UpdateCompositeGraphicsEntities(box, entities));
    EXPECT_EQ(vector3(0, 0, 6), entities[0]->GetTransform().Translation());
    this->Release(entities);
}

// The linked composite gives two entities, and both Setup and Update answer true for it.
TEST_F(PhysicsGfxUtilTest, LinkedBodiesAnswerTrue)
{
    Ptr<Physics::Composite> linked = this->Load("linked");
    nArray<Ptr<Graphics::Entity>> entities = PhysicsGfxUtil::CreateCompositeGraphicsEntities(linked);
    ASSERT_EQ(2, entities.Size());
    EXPECT_TRUE(PhysicsGfxUtil::SetupCompositeGraphicsEntities("test/linked", linked, entities));
    EXPECT_TRUE(PhysicsGfxUtil::UpdateCompositeGraphicsEntities(linked, entities));
    this->Release(entities);
}

// The fatal messages are matched as patterns, hence the escaped parentheses. Each block breaks one
// precondition: a null entity, a null composite, a link index beyond the entity array, an empty
// array, or an empty resource name.
TEST_F(PhysicsGfxUtilTest, MismatchesAreFatal)
{
    EXPECT_OSTREL_FATAL(PhysicsGfxUtil::CreateGraphicsEntities(nullptr), "expression: physicsEntity\n");
    EXPECT_OSTREL_FATAL(PhysicsGfxUtil::CreateCompositeGraphicsEntities(nullptr), "expression: composite\n");
    // With the second entity erased, a body's link index no longer fits in the array.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Physics::Composite> linked = this->Load("linked");
            nArray<Ptr<Graphics::Entity>> entities = PhysicsGfxUtil::CreateCompositeGraphicsEntities(linked);
            entities.Erase(1);
            PhysicsGfxUtil::UpdateCompositeGraphicsEntities(linked, entities);
        },
        "expression: linkIndex >= 0 && linkIndex < graphicsEntities.Size\\(\\)");
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Physics::Composite> box = this->Load("box");
            nArray<Ptr<Graphics::Entity>> entities;
            PhysicsGfxUtil::SetupCompositeGraphicsEntities("test/box", box, entities);
        },
        "expression: graphicsEntities.Size\\(\\) > 0");
    // A valid entity array but an empty resource name.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Physics::Composite> box = this->Load("box");
            nArray<Ptr<Graphics::Entity>> entities = PhysicsGfxUtil::CreateCompositeGraphicsEntities(box);
            PhysicsGfxUtil::SetupCompositeGraphicsEntities("", box, entities);
        },
        "expression: resourceName.IsValid\\(\\)");
}

// The puppet composite loads as a ragdoll, and its physics entity gets exactly one character
// entity. Setup gives that entity the walker resource and a cell, and its character is the one the
// ragdoll holds, with one joint info. Updates move the entity with the physics entity and leave
// the character's animation off.
TEST_F(PhysicsGfxUtilTest, ARagdollPosesTheOneCharacterEntityItIsBoundTo)
{
    // the puppet's bodies name the walker's joints spine and arm
    this->WriteComposite("puppet", testenv::ReadFile(testenv::SourceDir() +
                                                     "/tests/veldorin/physics/fixtures/composites/puppet.xml"));
    ASSERT_TRUE(characters::WriteWalker(this->gfxlibDir, "test/walker"));
    Ptr<Physics::Entity> puppet = Physics::Entity::Create();
    puppet->SetCompositeName("puppet");
    puppet->SetTransform(At(vector3(5, 0, 5)));
    this->physicsLevel->AttachEntity(puppet);
    ASSERT_TRUE(puppet->GetComposite()->IsA(&Physics::Ragdoll::RTTI));
    // The cast is guarded by the IsA assertion above.
    Physics::Ragdoll* ragdoll = static_cast<Physics::Ragdoll*>(puppet->GetComposite().get());

    nArray<Ptr<Graphics::Entity>> entities = PhysicsGfxUtil::CreateGraphicsEntities(puppet);
    ASSERT_EQ(1, entities.Size());
    ASSERT_TRUE(entities[0]->IsA(&Graphics::CharEntity::RTTI));
    Graphics::CharEntity* charEntity = static_cast<Graphics::CharEntity*>(entities[0].get());
    PhysicsGfxUtil::SetupGraphicsEntities("test/walker", puppet, entities);
    EXPECT_STREQ("test/walker", charEntity->GetResourceName().Get());
    EXPECT_NE(nullptr, charEntity->GetCell());
    ASSERT_NE(nullptr, charEntity->GetOstCharacter());
    EXPECT_EQ(charEntity->GetOstCharacter(), ragdoll->GetCharacter());
    // The ragdoll holds one joint info once set up against the walker.
    EXPECT_EQ(1, ragdoll->GetNumJointInfos());
    EXPECT_EQ(vector3(5, 0, 5), charEntity->GetTransform().Translation());

    // the bodies pose the joints, the entity follows the physics entity
    puppet->SetTransform(At(vector3(6, 0, 5)));
    PhysicsGfxUtil::UpdateGraphicsEntities(puppet, entities);
    EXPECT_EQ(vector3(6, 0, 5), charEntity->GetTransform().Translation());
    // The character's animation stays disabled after the ragdoll update.
    EXPECT_FALSE(charEntity->GetOstCharacter()->IsAnimEnabled());

    // Entities leave the graphics level before the physics entity leaves its level.
    this->Release(entities);
    this->physicsLevel->RemoveEntity(puppet);
}

// A ragdoll set up with a plain graphics entity is fatal, and so is a ragdoll update for a physics
// entity whose composite is not a ragdoll.
TEST_F(PhysicsGfxUtilTest, ARagdollNeedsACharacterEntity)
{
    this->WriteComposite("puppet", testenv::ReadFile(testenv::SourceDir() +
                                                     "/tests/veldorin/physics/fixtures/composites/puppet.xml"));
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Physics::Entity> puppet = Physics::Entity::Create();
            puppet->SetCompositeName("puppet");
            this->physicsLevel->AttachEntity(puppet);
            nArray<Ptr<Graphics::Entity>> entities;
            entities.Append(Graphics::Entity::Create());
            PhysicsGfxUtil::SetupGraphicsEntities("test/walker", puppet, entities);
        },
        "graphicsEntity && graphicsEntity->IsA\\(Graphics::CharEntity::RTTI\\)");
    // The box composite is not a ragdoll, so the ragdoll check fails even with a real character
    // entity.
    EXPECT_OSTREL_FATAL(
        {
            Ptr<Physics::Entity> box = Physics::Entity::Create();
            box->SetCompositeName("box");
            this->physicsLevel->AttachEntity(box);
            PhysicsGfxUtil::UpdateRagdollGraphicsEntity(box, Graphics::CharEntity::Create());
        },
        "ragdoll && ragdoll->IsA\\(Physics::Ragdoll::RTTI\\)");
}
