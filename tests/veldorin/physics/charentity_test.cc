//------------------------------------------------------------------------------
//  Physics::CharEntity: the capsule body standing radius + hover above the
//  foot point, the transform round trip, idle bodies disabled until pushed,
//  the vertical speed from the ground ray, walking up a step, through
//  filtered shapes and against a wall, and the ragdoll it binds.
//
//  The level has no gravity: after one step the body moves exactly at the
//  target velocity, unless something touches it.
//------------------------------------------------------------------------------
#include "character/ncharacter2.h"
#include "physics/amotor.h"
#include "physics/capsuleshape.h"
#include "physics/charentity.h"
#include "physics/ragdoll.h"
#include "veldorin/physics/physicstest.h"

#include <cmath>
#include <string>

using physicstest::At;

namespace
{
void ExpectNear(const vector3& expected, const vector3& actual, float tol = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

/// a turn about y and a position
matrix44 Facing(float angle, const vector3& pos)
{
    matrix44 m;
    m.RotateY(angle);
    m.SetTranslation(pos);
    return m;
}
}

class CharEntityTest : public PhysicsTest
{
protected:
    /// a character standing at the foot point, attached to the level
    Ptr<Physics::CharEntity> AddCharacter(const matrix44& transform, const vector3& velocity = vector3())
    {
        Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
        c->SetTransform(transform);
        c->SetDesiredVelocity(velocity);
        this->level->AttachEntity(c);
        return c;
    }
    /// one frame of one step
    void Step()
    {
        this->time += 0.01;
        this->FrameAt(this->time);
    }
    static vector3 Velocity(Physics::CharEntity* c) { return c->GetBaseBody()->GetLinearVelocity(); }

    double time = 0.0;
};

TEST_F(CharEntityTest, BodyStandsAboveTheFootPointAndTheTransformRoundTrips)
{
    const matrix44 pose = Facing(0.5f, vector3(1.0f, 2.0f, 3.0f));
    Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
    c->SetTransform(pose);
    EXPECT_TRUE(pose.IsEqual(c->GetTransform(), 1e-5f));
    this->level->AttachEntity(c);
    EXPECT_TRUE(pose.IsEqual(c->GetTransform(), 1e-5f));

    // the body 0.5 above the feet; the capsule from hover (0.2) above them
    // to the head (1.75)
    Physics::RigidBody* body = c->GetBaseBody();
    ASSERT_NE(nullptr, body);
    EXPECT_STREQ("CharEntityBody", body->GetName().Get());
    ExpectNear(vector3(1.0f, 2.5f, 3.0f), body->GetTransform().Translation());
    auto* capsule = static_cast<Physics::CapsuleShape*>(body->GetShapeAt(0));
    EXPECT_FLOAT_EQ(0.3f, capsule->GetRadius());
    EXPECT_FLOAT_EQ(0.95f, capsule->GetLength());
    const dReal* centre = dGeomGetPosition(capsule->GetGeomId());
    EXPECT_NEAR(2.0 + 0.5 + 0.475, centre[1], 1e-5);
    EXPECT_NEAR(1.0, centre[0], 1e-5);

    // upright: the motor holds the world x and z axes
    Physics::Composite* composite = c->GetComposite();
    ASSERT_EQ(1, composite->GetNumJoints());
    auto* motor = static_cast<Physics::AMotor*>(composite->GetJointAt(0));
    ASSERT_EQ(2, motor->GetNumAxes());
    EXPECT_EQ(vector3(1.0f, 0.0f, 0.0f), motor->GetAxis(0).axis);
    EXPECT_EQ(vector3(0.0f, 0.0f, 1.0f), motor->GetAxis(1).axis);
    EXPECT_EQ(100000.0f, motor->GetAxis(0).fmax);
    EXPECT_EQ(body, motor->GetBody1());
    EXPECT_EQ(nullptr, motor->GetBody2());

    // the velocity is the desired one; the facing follows the look-at
    c->SetDesiredVelocity(vector3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(vector3(2.0f, 0.0f, 0.0f), c->GetVelocity());
    EXPECT_FALSE(c->HasTransformChanged());
    c->SetDesiredLookat(vector3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(c->HasTransformChanged());
    c->SetDesiredLookat(vector3(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(c->HasTransformChanged());
    ExpectNear(vector3(-1.0f, 0.0f, 0.0f), c->GetTransform().ZAxis());
    ExpectNear(vector3(0.0f, 1.0f, 0.0f), c->GetTransform().YAxis());
    ExpectNear(vector3(1.0f, 2.0f, 3.0f), c->GetTransform().Translation());

    // gone from the level, it lets go of its body
    this->level->RemoveEntity(c);
    EXPECT_EQ(nullptr, c->GetBaseBody());
    EXPECT_EQ(0, this->NumGeoms());
}

TEST_F(CharEntityTest, IdleCharactersDisableTheirBodyUntilPushed)
{
    this->AddStaticBox(vector3(0.0f, -0.5f, 0.0f), vector3(20.0f, 1.0f, 20.0f), "Wood");
    Ptr<Physics::CharEntity> c = this->AddCharacter(matrix44());
    c->SetEnabled(true);
    this->Step();
    EXPECT_TRUE(c->IsIdle());
    EXPECT_FALSE(c->IsEnabled());
    this->Step();
    EXPECT_FALSE(c->IsEnabled());

    // something woke it with a push: one step brakes it, then it sleeps
    c->SetEnabled(true);
    c->GetBaseBody()->SetLinearVelocity(vector3(3.0f, 0.0f, 1.0f));
    this->Step();
    EXPECT_FALSE(c->IsIdle());
    EXPECT_TRUE(c->IsEnabled());
    ExpectNear(vector3(), Velocity(c), 1e-3f);
    this->Step();
    EXPECT_TRUE(c->IsIdle());
    EXPECT_FALSE(c->IsEnabled());

    // told to walk, it reaches the velocity in one step
    c->SetDesiredVelocity(vector3(1.5f, 0.0f, -0.5f));
    this->Step();
    EXPECT_TRUE(c->IsEnabled());
    ExpectNear(vector3(1.5f, 0.0f, -0.5f), Velocity(c), 1e-3f);
    EXPECT_EQ(Material("Wood"), c->GetGroundMaterial());
}

TEST_F(CharEntityTest, TheGroundRaySetsTheVerticalSpeed)
{
    const struct Case
    {
        const char* what;
        float groundTop;
        const char* material;
        float expectedSpeed;
        bool seen;
    } cases[] = {
        {"ground 0.1 below the feet", -0.1f, "Wood", -5.0f, true},
        {"ground 0.1 above the feet", 0.1f, "Metal", 5.0f, true},
        {"no ground within reach", -1.0f, "Wood", -30.0f, false},
        {"ground of a filtered material", -0.1f, "Rubber", -30.0f, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Ptr<Physics::Shape> ground =
            this->AddStaticBox(vector3(0.0f, k.groundTop - 0.5f, 0.0f), vector3(4.0f, 1.0f, 4.0f), k.material);
        Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
        Physics::FilterSet filter;
        filter.AddMaterialType(Material("Rubber"));
        c->SetFilterSet(filter);
        c->SetTransform(matrix44());
        c->SetDesiredVelocity(vector3(0.5f, 0.0f, 0.0f));
        this->level->AttachEntity(c);
        this->Step();
        ExpectNear(vector3(0.5f, k.expectedSpeed, 0.0f), Velocity(c), 2e-3f);
        EXPECT_EQ(k.seen ? Material(k.material) : -1, c->GetGroundMaterial());
        this->level->RemoveEntity(c);
        this->level->RemoveShape(ground);
    }
}

TEST_F(CharEntityTest, WalksUpAStepThroughFilteredShapesAndStopsAtAWall)
{
    // floor at 0, a step of 0.15 from x = 2, a wall whose face is at x = 4,
    // and a rubber pane at x = 1 that the character's filter lets it pass
    this->AddStaticBox(vector3(0.0f, -0.5f, 0.0f), vector3(20.0f, 1.0f, 20.0f), "Wood");
    this->AddStaticBox(vector3(3.0f, 0.15f - 0.5f, 0.0f), vector3(2.0f, 1.0f, 4.0f), "Wood");
    this->AddStaticBox(vector3(4.5f, 1.0f, 0.0f), vector3(1.0f, 4.0f, 4.0f), "Metal");
    this->AddStaticBox(vector3(1.0f, 1.0f, 0.0f), vector3(0.05f, 2.0f, 4.0f), "Rubber");

    Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
    Physics::FilterSet filter;
    filter.AddMaterialType(Material("Rubber"));
    c->SetFilterSet(filter);
    c->SetTransform(Facing(-N_HALF_PI, vector3()));
    c->SetDesiredVelocity(vector3(2.0f, 0.0f, 0.0f));
    this->level->AttachEntity(c);

    float highestBeforeStep = -1.0f;
    float footOnStep = 0.0f;
    for (int i = 0; i < 250; i++)
    {
        this->Step();
        const vector3 foot = c->GetTransform().Translation();
        if (foot.x < 1.6f)
        {
            highestBeforeStep = n_max(highestBeforeStep, std::fabs(foot.y));
        }
        if ((foot.x > 2.5f) && (foot.x < 3.5f))
        {
            footOnStep = foot.y;
        }
    }
    // level on the floor, through the pane, up the step ...
    EXPECT_LT(highestBeforeStep, 0.01f);
    EXPECT_NEAR(0.15f, footOnStep, 0.01f);
    // ... and against the wall: the capsule's radius before its face
    const vector3 foot = c->GetTransform().Translation();
    EXPECT_NEAR(4.0f - 0.3f, foot.x, 0.02f);
    EXPECT_NEAR(0.15f, foot.y, 0.01f);
    EXPECT_NEAR(0.0f, foot.z, 0.01f);
    // still upright and facing the wall
    ExpectNear(vector3(0.0f, 1.0f, 0.0f), c->GetBaseBody()->GetTransform().YAxis(), 1e-3f);
    ExpectNear(vector3(1.0f, 0.0f, 0.0f), c->GetDesiredLookat(), 1e-5f);
}

TEST_F(CharEntityTest, TheRagdollBindsToTheCharacterOrIsSkipped)
{
    this->CopyComposite("puppet");
    this->CopyComposite("door");
    nCharacter2* character = new nCharacter2;
    nCharSkeleton& skeleton = character->GetSkeleton();
    skeleton.BeginJoints(2);
    skeleton.SetJoint(0, -1, vector3(0.0f, 1.0f, 0.0f), quaternion(), vector3(1.0f, 1.0f, 1.0f), "spine");
    skeleton.SetJoint(1, 0, vector3(0.5f, 0.0f, 0.0f), quaternion(), vector3(1.0f, 1.0f, 1.0f), "arm");
    skeleton.EndJoints();

    // with a character: loaded, placed at the feet, bound, left detached
    const matrix44 pose = Facing(0.3f, vector3(2.0f, 0.0f, 1.0f));
    Ptr<Physics::CharEntity> c = Physics::CharEntity::Create();
    c->SetCompositeName("puppet");
    c->SetCharacter(character);
    c->SetTransform(pose);
    this->level->AttachEntity(c);
    Physics::Ragdoll* ragdoll = c->GetRagdoll();
    ASSERT_NE(nullptr, ragdoll);
    EXPECT_FALSE(ragdoll->IsAttached());
    EXPECT_EQ(character, ragdoll->GetCharacter());
    EXPECT_TRUE(pose.IsEqual(ragdoll->GetTransform(), 1e-5f));
    EXPECT_EQ(1, ragdoll->GetBodyByName("arm")->GetLinkIndex());
    EXPECT_EQ(1, ragdoll->GetNumJointInfos());
    // the capsule is still the entity's composite
    EXPECT_EQ(c->GetBaseBody(), c->GetComposite()->GetFirstBody());
    this->level->RemoveEntity(c);
    EXPECT_EQ(nullptr, c->GetRagdoll());
    // the character stays for the next activation
    EXPECT_EQ(character, c->GetCharacter());
    this->level->AttachEntity(c);
    EXPECT_NE(nullptr, c->GetRagdoll());
    this->level->RemoveEntity(c);

    // without a character, or with a composite that is no ragdoll, it goes
    // on without a ragdoll and says why
    const struct Case
    {
        const char* composite;
        bool withCharacter;
        const char* message;
    } cases[] = {
        {"puppet", false, "Physics::CharEntity: no character to bind the ragdoll 'puppet' to, going on without it\n"},
        {"door", true, "Physics::CharEntity: composite 'door' is no ragdoll, going on without it\n"},
        {"missing", true, "Physics::CharEntity: no ragdoll 'missing', going on without it\n"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.composite);
        Ptr<Physics::CharEntity> other = Physics::CharEntity::Create();
        other->SetCompositeName(k.composite);
        other->SetCharacter(k.withCharacter ? character : nullptr);
        testing::internal::CaptureStdout();
        this->level->AttachEntity(other);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(k.message)) << out;
        EXPECT_EQ(nullptr, other->GetRagdoll());
        EXPECT_NE(nullptr, other->GetBaseBody());
        this->level->RemoveEntity(other);
    }
    c = nullptr;
    EXPECT_EQ(0, character->GetRefCount());
    character->Release();
}
