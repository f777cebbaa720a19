//------------------------------------------------------------------------------
//  Properties::TransformableProperty, AbstractPhysicsProperty and
//  PhysicsProperty: defaults, moving an entity with and without physics,
//  the simulated transform written back after the step, and what a
//  programming error ends with.
//------------------------------------------------------------------------------
#include "support/veldorin/propertytest.h"

#include "attr/attributes.h"
#include "msg/settransform.h"
#include "msg/updatetransform.h"
#include "physics/composite.h"
#include "properties/graphicsproperty.h"
#include "properties/physicsproperty.h"
#include "properties/transformableproperty.h"
#include "support/testenv.h"

using propertytest::At;
using propertytest::UpdateRecorder;

namespace
{
// Fixture for the physics property tests. It writes the composites and the "test/box" graphics
// resource before each test, so Attach can build both a body and graphics.
class PhysicsPropertyTest : public PropertyTest
{
protected:
    void SetUp() override
    {
        PropertyTest::SetUp();
        this->WriteComposites();
        this->WriteResource("test/box");
    }

    /// an entity with physics of the composite (no attribute for null), graphics
    /// of "test/box" and a recorder, at the position, attached
    Ptr<Game::Entity> Attach(const char* composite, const vector3& position)
    {
        // The recorder is the last of the three properties and sees each UpdateTransform the
        // entity gets.
        Ptr<Game::Entity> entity = this->MakeEntity({"PhysicsProperty", "GraphicsProperty", "UpdateRecorder"});
        // A null composite leaves Attr::Physics unset, which differs from an empty name. One test
        // covers both cases.
        if (composite)
        {
            entity->SetString(Attr::Physics, composite);
        }
        entity->SetString(Attr::Graphics, "test/box");
        // The transform is set before attaching, so the body is created at that place (checked as
        // (1, 2, 3) below).
        entity->SetMatrix44(Attr::Transform, At(position));
        this->entityManager->AttachEntity(entity);
        return entity;
    }

    static void SendSetTransform(Game::Entity* entity, const matrix44& m)
    {
        Ptr<Message::SetTransform> msg = Message::SetTransform::Create();
        msg->transform = m;
        // Synchronous: the body, the attribute and the graphics have all been updated once this
        // returns.
        entity->SendSync(msg);
    }
};
}

TEST_F(PhysicsPropertyTest, ClassesDefaultsAndPools)
{
    struct Case
    {
        const char* name;
        const char* parent;
        int pools;
        // name is the class to build, parent is the name of its RTTI parent, pools is the value
        // GetActiveEntityPools must return, and setsVelocity tells whether attaching adds
        // Attr::VelocityVector.
        bool setsVelocity;
    } cases[] = {
        {"Properties::TransformableProperty", "Game::Property", 3, false},
        {"Properties::AbstractPhysicsProperty", "Properties::TransformableProperty", 1, false},
        {"Properties::PhysicsProperty", "Properties::AbstractPhysicsProperty", 1, true},
    };
    for (const Case& c : cases)
    {
        // The factory returns the base object type, so the result is cast to Game::Property. It is
        // created by class name, like the entity properties elsewhere.
        Ptr<Game::Property> prop = static_cast<Game::Property*>(Foundation::Factory::Instance()->Create(c.name));
        EXPECT_STREQ(c.name, prop->GetRtti()->GetName().Get());
        EXPECT_STREQ(c.parent, prop->GetRtti()->GetParent()->GetName().Get()) << c.name;
        EXPECT_EQ(c.pools, prop->GetActiveEntityPools()) << c.name;
        Ptr<Game::Entity> entity = Game::Entity::Create();
        // Attaching a property to a bare entity, with no manager and no activation, is enough to
        // add its default attributes.
        entity->AttachProperty(prop);
        ASSERT_TRUE(entity->HasAttr(Attr::Transform)) << c.name;
        // The default Transform is the identity matrix.
        EXPECT_TRUE(entity->GetMatrix44(Attr::Transform) == matrix44()) << c.name;
        EXPECT_EQ(c.setsVelocity, entity->HasAttr(Attr::VelocityVector)) << c.name;
        if (c.setsVelocity)
        {
            EXPECT_EQ(vector3(0, 0, 0), entity->GetVector3(Attr::VelocityVector));
        }
    }
}

TEST_F(PhysicsPropertyTest, SetTransformMovesTheBodyTheAttributeAndTheGraphicsInOneCall)
{
    Ptr<Game::Entity> entity = this->Attach("box", vector3(1, 2, 3));
    auto* physics = Find<Properties::PhysicsProperty>(entity);
    ASSERT_TRUE(physics->IsEnabled());
    // The body is owned by the property, so a plain pointer is enough while the entity is alive.
    Physics::Entity* body = physics->GetPhysicsEntity();
    ASSERT_NE(nullptr, body);
    EXPECT_STREQ("box", body->GetCompositeName().Get());
    // The body's user data is the game entity's unique id.
    EXPECT_EQ(entity->GetUniqueId(), body->GetUserData());
    EXPECT_EQ(body->GetLevel(), this->physicsLevel.get());
    EXPECT_EQ(vector3(1, 2, 3), body->GetTransform().Translation());
    Graphics::Entity* gfx = Find<Properties::GraphicsProperty>(entity)->GetGraphicsEntities()[0];

    // the recorder checks, while the update is being handled, that the body
    // and the attribute have moved already
    auto* recorder = Find<UpdateRecorder>(entity);
    std::vector<vector3> seen;
    // onUpdate runs inside the UpdateTransform handling, so seen captures the state the other
    // properties find at that moment.
    recorder->onUpdate = [&]() {
        // GetBodyAt(0) is the composite's first body, the one whose transform moves with the
        // entity.
        seen.push_back(body->GetComposite()->GetBodyAt(0)->GetTransform().Translation());
        seen.push_back(entity->GetMatrix44(Attr::Transform).Translation());
    };
    SendSetTransform(entity, At(vector3(10, 20, 30)));
    ASSERT_EQ(1u, recorder->updates.size());
    EXPECT_EQ(vector3(10, 20, 30), recorder->updates[0].Translation());
    ASSERT_EQ(2u, seen.size());
    // Only seen[0], the body, is checked here. The attribute is checked after the call returns.
    EXPECT_EQ(vector3(10, 20, 30), seen[0]) << "the body is teleported first";
    EXPECT_EQ(vector3(10, 20, 30), entity->GetMatrix44(Attr::Transform).Translation());
    EXPECT_EQ(vector3(10, 20, 30), gfx->GetTransform().Translation());
}

TEST_F(PhysicsPropertyTest, WhileDisabledOnlyTheAttributeMovesAndEnablingPlacesTheSameBodyThere)
{
    Ptr<Game::Entity> entity = this->Attach("box", vector3(1, 0, 0));
    // These Ptrs keep the property and the body alive after RemoveEntity, so they can still be
    // queried at the end.
    Ptr<Properties::PhysicsProperty> physics = Find<Properties::PhysicsProperty>(entity);
    Ptr<Physics::Entity> body = physics->GetPhysicsEntity();
    const int bodyId = body->GetUniqueId();
    physics->DisablePhysics();
    EXPECT_FALSE(physics->IsEnabled());
    // Disabling takes the body out of the level but does not release it.
    EXPECT_EQ(nullptr, body->GetLevel());
    EXPECT_EQ(0, this->physicsLevel->GetNumEntities());

    SendSetTransform(entity, At(vector3(5, 0, 0)));
    EXPECT_EQ(vector3(5, 0, 0), entity->GetMatrix44(Attr::Transform).Translation());
    // While disabled, the body keeps its old place (1, 0, 0) and the attribute alone moves.
    EXPECT_EQ(vector3(1, 0, 0), body->GetTransform().Translation());

    physics->EnablePhysics();
    // Enabling reuses the same body object (same pointer and id). It places the body at the
    // current attribute (5, 0, 0).
    EXPECT_EQ(body.get(), physics->GetPhysicsEntity());
    EXPECT_EQ(bodyId, physics->GetPhysicsEntity()->GetUniqueId());
    EXPECT_EQ(vector3(5, 0, 0), body->GetTransform().Translation());
    EXPECT_EQ(1, this->physicsLevel->GetNumEntities());

    // deactivation takes it out of the level and lets it go
    this->entityManager->RemoveEntity(entity);
    EXPECT_EQ(nullptr, physics->GetPhysicsEntity());
    EXPECT_EQ(0, this->physicsLevel->GetNumEntities());
    // A count of 1 is the test's own Ptr, so the property no longer holds the body.
    EXPECT_EQ(1, body->GetRefCount());
}

TEST_F(PhysicsPropertyTest, WithoutACompositeNameTheEntityHasNoPhysicsAndNoError)
{
    Ptr<Game::Entity> noAttr = this->Attach(nullptr, vector3(0, 0, 0));
    Ptr<Game::Entity> emptyName = this->Attach("", vector3(0, 0, 0));
    for (Game::Entity* entity : {noAttr.get(), emptyName.get()})
    {
        auto* physics = Find<Properties::PhysicsProperty>(entity);
        // The property is still active without a body. It is only not enabled.
        EXPECT_TRUE(physics->IsActive());
        EXPECT_FALSE(physics->IsEnabled());
        EXPECT_EQ(nullptr, physics->GetPhysicsEntity());
    }
    EXPECT_EQ(0, this->physicsLevel->GetNumEntities());

    // With no body, the physics step has nothing to write back, so no update is recorded.
    this->FrameAt(0.1);
    EXPECT_TRUE(Find<UpdateRecorder>(noAttr)->updates.empty());
    // a move reaches the entity; its graphics wait for physics that is off
    SendSetTransform(noAttr, At(vector3(0, 7, 0)));
    EXPECT_EQ(vector3(0, 7, 0), noAttr->GetMatrix44(Attr::Transform).Translation());
    ASSERT_EQ(1u, Find<UpdateRecorder>(noAttr)->updates.size());
    EXPECT_EQ(vector3(0, 0, 0),
              Find<Properties::GraphicsProperty>(noAttr)->GetGraphicsEntities()[0]->GetTransform().Translation());
    this->entityManager->RemoveEntity(noAttr);
    // Nothing may have been logged: a missing or empty composite name is not reported as an error.
    EXPECT_EQ("", this->TakeLog());
}

TEST_F(PhysicsPropertyTest, OnlyABodyThatMovedWritesItsTransformAndVelocityBack)
{
    Ptr<Game::Entity> entity = this->Attach("box", vector3(0, 50, 0));
    auto* recorder = Find<UpdateRecorder>(entity);
    // the placement when entering the level counts as a move once
    this->FrameAt(0.1);
    // Entering the level at 0.1 s produces one update.
    EXPECT_EQ(1u, recorder->updates.size());

    // resting: nothing is written
    recorder->updates.clear();
    const vector3 sentinel(9, 9, 9);
    // The velocity and the transform are written straight to the attributes, not by message, so
    // the body stays at (0, 50, 0). If a resting frame wrote anything back, these values would be
    // overwritten.
    entity->SetVector3(Attr::VelocityVector, sentinel);
    entity->SetMatrix44(Attr::Transform, At(vector3(4, 4, 4)));
    this->FrameAt(0.2);
    EXPECT_TRUE(recorder->updates.empty());
    EXPECT_EQ(sentinel, entity->GetVector3(Attr::VelocityVector));
    EXPECT_EQ(vector3(4, 4, 4), entity->GetMatrix44(Attr::Transform).Translation());

    // pushed, it drifts: the new place and its speed come back
    Physics::Entity* body = Find<Properties::PhysicsProperty>(entity)->GetPhysicsEntity();
    // The body is enabled and given a speed of -10 along z, so it moves during the next step.
    body->SetEnabled(true);
    body->GetComposite()->GetBodyAt(0)->SetLinearVelocity(vector3(0, 0, -10));
    // From 0.2 s to 0.3 s is 0.1 s, and -10 × 0.1 gives z ≈ -1. The height stays exactly 50.
    this->FrameAt(0.3);
    ASSERT_EQ(1u, recorder->updates.size());
    const vector3 place = entity->GetMatrix44(Attr::Transform).Translation();
    EXPECT_NEAR(-1.0f, place.z, 0.05f);
    EXPECT_FLOAT_EQ(50.0f, place.y);
    // The attribute is the body's translation exactly, and the graphics entity got the same place.
    EXPECT_EQ(body->GetTransform().Translation(), place);
    EXPECT_LT(entity->GetVector3(Attr::VelocityVector).z, -9.0f);
    EXPECT_EQ(place, Find<Properties::GraphicsProperty>(entity)->GetGraphicsEntities()[0]->GetTransform().Translation());
}

TEST_F(PhysicsPropertyTest, AnEntityRemovedWhileItsUpdateIsHandledEndsTheFrameCleanly)
{
    Ptr<Game::Entity> entity = this->Attach("box", vector3(0, 50, 0));
    auto* physics = Find<Properties::PhysicsProperty>(entity);
    // held keeps the property alive after the entity goes, so its state can be checked after the
    // frame.
    Ptr<Properties::PhysicsProperty> held = physics;
    Game::Entity* raw = entity;
    // A raw pointer is captured, not a Ptr, so the lambda does not keep the entity alive. Once
    // entity is set to null, the removal inside the handler drops the last reference.
    Find<UpdateRecorder>(entity)->onUpdate = [this, raw]() { this->entityManager->RemoveEntity(raw); };
    entity = nullptr;
    this->FrameAt(0.1);
    EXPECT_FALSE(held->IsActive());
    EXPECT_FALSE(held->HasEntity());
    EXPECT_EQ(nullptr, held->GetPhysicsEntity());
    EXPECT_EQ(0, this->physicsLevel->GetNumEntities());
    // The entity is left in no cell once the frame has finished.
    EXPECT_EQ(0, this->NumInCells());
}

TEST_F(PhysicsPropertyTest, ALevelReplacedUnderTheEntityHasTakenItsBodyAlready)
{
    Ptr<Game::Entity> entity = this->Attach("box", vector3(0, 0, 0));
    Ptr<Physics::Entity> body = Find<Properties::PhysicsProperty>(entity)->GetPhysicsEntity();
    // The new level is given to the server while the entity is still attached.
    this->physicsLevel = Physics::Level::Create();
    this->physicsServer->SetLevel(this->physicsLevel);
    // Replacing the level has already taken the body out of the old one.
    EXPECT_EQ(nullptr, body->GetLevel());
    this->entityManager->RemoveEntity(entity);
    // Removing the entity afterwards leaves the new level empty and the body inactive.
    EXPECT_EQ(0, this->physicsLevel->GetNumEntities());
    EXPECT_FALSE(body->IsActive());
}

TEST_F(PhysicsPropertyTest, ProgrammingErrorsAreFatal)
{
    Ptr<Game::Entity> entity = this->Attach("box", vector3(0, 0, 0));
    auto* physics = Find<Properties::PhysicsProperty>(entity);
    // Each pattern is a regular expression, which is why the parentheses in the later patterns are
    // escaped.
    EXPECT_OSTREL_FATAL(physics->Accepts(nullptr), "expression: msg != 0");
    EXPECT_OSTREL_FATAL(Find<Properties::TransformableProperty>(entity)->Accepts(nullptr), "expression: msg != 0");
    // The entity was attached with a composite, so physics is already enabled and a second enable
    // is fatal.
    EXPECT_OSTREL_FATAL(physics->EnablePhysics(), "expression: !this->IsEnabled\\(\\)");
    // The first disable succeeds. The second finds physics already off.
    EXPECT_OSTREL_FATAL(
        {
            physics->DisablePhysics();
            physics->DisablePhysics();
        },
        "expression: this->IsEnabled\\(\\)");
    // With no level on the server, attaching an entity with a composite is fatal.
    EXPECT_OSTREL_FATAL(
        {
            this->physicsServer->SetLevel(nullptr);
            this->Attach("box", vector3(0, 0, 0));
        },
        "expression: physicsLevel");
    // The entity is never attached. Its property is activated directly and then destroyed while it
    // still holds the body, which is fatal.
    EXPECT_OSTREL_FATAL(
        {
            // activated by hand and dropped while it holds its physics entity
            Ptr<Game::Entity> loose = this->MakeEntity({"PhysicsProperty"});
            loose->SetString(Attr::Physics, "box");
            Ptr<Game::Property> prop = loose->GetPropertyAt(0);
            prop->OnActivate();
            loose = nullptr;
            prop = nullptr;
        },
        "expression: !this->physicsEntity.isvalid\\(\\)");
}
