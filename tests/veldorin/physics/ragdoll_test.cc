//------------------------------------------------------------------------------
//  Physics::Ragdoll: bodies bound to a character's joints by name, the rest
//  frames of its joints, the joints' matrices written from the bodies (the
//  bind pose turned half a turn about y while the bodies rest, the bodies'
//  motion once they move), the animation handed back on detach, and a
//  joint name the skeleton lacks.
//------------------------------------------------------------------------------
#include "character/ncharacter2.h"
#include "physics/compositeloader.h"
#include "physics/hingejoint.h"
#include "physics/ragdoll.h"
#include "support/testenv.h"
#include "veldorin/physics/physicstest.h"

#include <cmath>

using physicstest::At;

namespace
{
/// 30 degrees about y: the spine's bind pose is turned
const float SpineTurn = N_PI / 6.0f;

/// hips at the origin, the spine turned above them, the arm beside it
nCharacter2* MakeCharacter()
{
    nCharacter2* character = new nCharacter2;
    nCharSkeleton& skeleton = character->GetSkeleton();
    const vector3 one(1.0f, 1.0f, 1.0f);
    skeleton.BeginJoints(3);
    skeleton.SetJoint(0, -1, vector3(), quaternion(), one, "hips");
    skeleton.SetJoint(1, 0, vector3(0.0f, 1.0f, 0.0f),
                      quaternion(0.0f, std::sin(SpineTurn / 2), 0.0f, std::cos(SpineTurn / 2)), one, "spine");
    skeleton.SetJoint(2, 0, vector3(0.5f, 1.0f, 0.0f), quaternion(), one, "arm");
    skeleton.EndJoints();
    return character;
}

matrix44 HalfTurnY()
{
    matrix44 m;
    m.RotateY(N_PI);
    return m;
}

void ExpectMatrixNear(const matrix44& expected, const matrix44& actual, float tol = 1e-4f)
{
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            EXPECT_NEAR(expected.m[r][c], actual.m[r][c], tol) << "row " << r << " column " << c;
        }
    }
}
}

class RagdollTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        this->character = MakeCharacter();
        this->CopyComposite("puppet");
    }
    void TearDown() override
    {
        this->entity = nullptr;
        this->ragdoll = nullptr;
        // the ragdoll keeps its own reference until the level lets it go
        this->character->Release();
        PhysicsTest::TearDown();
    }

    /// the puppet, bound to the character, placed at the transform
    void LoadPuppet(const matrix44& transform)
    {
        Physics::CompositeLoader loader;
        Ptr<Physics::Composite> loaded = loader.Load("puppet");
        ASSERT_TRUE(loaded.isvalid());
        ASSERT_TRUE(loaded->IsA(&Physics::Ragdoll::RTTI));
        this->ragdoll = static_cast<Physics::Ragdoll*>(loaded.get());
        this->ragdoll->SetTransform(transform);
        this->ragdoll->SetCharacter(this->character);
        this->ragdoll->Bind();
    }
    /// the puppet in the level through an entity
    void AttachPuppet()
    {
        this->entity = Physics::Entity::Create();
        this->entity->SetTransform(this->ragdoll->GetTransform());
        this->entity->SetComposite(this->ragdoll);
        this->level->AttachEntity(this->entity);
    }
    nCharJoint& Joint(const char* name)
    {
        nCharSkeleton& skeleton = this->character->GetSkeleton();
        return skeleton.GetJointAt(skeleton.GetJointIndexByName(name));
    }

    nCharacter2* character = nullptr;
    Ptr<Physics::Ragdoll> ragdoll;
    Ptr<Physics::Entity> entity;
};

TEST_F(RagdollTest, RestingBodiesWriteTheBindPoseTurnedAboutY)
{
    matrix44 placed;
    placed.RotateY(0.7f);
    placed.SetTranslation(vector3(3.0f, 0.5f, -2.0f));
    this->LoadPuppet(placed);

    // every body knows its joint's index
    Physics::RigidBody* torso = this->ragdoll->GetBodyByName("torso");
    Physics::RigidBody* arm = this->ragdoll->GetBodyByName("arm");
    EXPECT_EQ(1, torso->GetLinkIndex());
    EXPECT_EQ(2, arm->GetLinkIndex());

    // the shoulder's rest frame: its axis as y, at its anchor, seen from
    // either body; the bodies lie on opposite sides of it
    ASSERT_EQ(1, this->ragdoll->GetNumJointInfos());
    const Physics::Ragdoll::JointInfo& info = this->ragdoll->GetJointInfoAt(0);
    for (Physics::RigidBody* body : {torso, arm})
    {
        const matrix44 frame = ((body == torso) ? info.body1Frame : info.body2Frame) * body->GetInitialTransform();
        EXPECT_TRUE(frame.Translation().IsEqual(vector3(0.25f, 1.0f, 0.0f), 1e-5f)) << body->GetName().Get();
        EXPECT_TRUE(frame.YAxis().IsEqual(vector3(0.0f, 0.0f, 1.0f), 1e-5f)) << body->GetName().Get();
        EXPECT_NEAR(1.0f, std::fabs(vector3::Dot(vector3::Cross(frame.XAxis(), frame.YAxis()), frame.ZAxis())),
                    1e-5f);
    }
    EXPECT_FLOAT_EQ(N_PI, info.angle1);
    EXPECT_EQ(0.0f, info.angle2);
    EXPECT_EQ(vector3(0.0f, 0.0f, 1.0f), info.axis1.axis);

    // attached and not moved: each bone keeps its bind pose, turned half a
    // turn about y, wherever the ragdoll stands
    this->AttachPuppet();
    this->ragdoll->WriteJointsToCharacter();
    EXPECT_FALSE(this->character->IsAnimEnabled());
    for (const char* name : {"spine", "arm"})
    {
        SCOPED_TRACE(name);
        nCharJoint& joint = this->Joint(name);
        EXPECT_TRUE(joint.IsLocked());
        ExpectMatrixNear(joint.GetPoseMatrix() * HalfTurnY(), joint.GetWorldScaledMatrix());
    }
    EXPECT_FALSE(this->Joint("hips").IsLocked());
    // evaluating the skeleton keeps what was written
    this->character->EvaluateSkeleton(1.0f);
    ExpectMatrixNear(this->Joint("arm").GetPoseMatrix() * HalfTurnY(), this->Joint("arm").GetWorldScaledMatrix());

    // each body sleeps on its own once still
    for (Physics::RigidBody* body : {torso, arm})
    {
        dBodyID odeBody = body->GetOdeBodyId();
        EXPECT_EQ(1, dBodyGetAutoDisableFlag(odeBody));
        EXPECT_EQ(2, dBodyGetAutoDisableSteps(odeBody));
        EXPECT_NEAR(0.2, dBodyGetAutoDisableLinearThreshold(odeBody), 1e-6);
        EXPECT_NEAR(1.0, dBodyGetAutoDisableAngularThreshold(odeBody), 1e-6);
    }

    // detached, the animation has the skeleton again; written again, the
    // bodies have it
    this->level->RemoveEntity(this->entity);
    EXPECT_TRUE(this->character->IsAnimEnabled());
    EXPECT_FALSE(this->Joint("spine").IsLocked());
    EXPECT_FALSE(this->Joint("arm").IsLocked());
    this->level->AttachEntity(this->entity);
    this->ragdoll->WriteJointsToCharacter();
    EXPECT_FALSE(this->character->IsAnimEnabled());
    EXPECT_TRUE(this->Joint("arm").IsLocked());

    // binding again appends a second set of joint infos
    this->ragdoll->Bind();
    EXPECT_EQ(2, this->ragdoll->GetNumJointInfos());
}

TEST_F(RagdollTest, FallingRagdollsJointsFollowItsBodies)
{
    matrix44 placed;
    placed.SetTranslation(vector3(0.0f, 5.0f, 0.0f));
    this->LoadPuppet(placed);
    this->AttachPuppet();
    Physics::RigidBody* torso = this->ragdoll->GetBodyByName("torso");
    Physics::RigidBody* arm = this->ragdoll->GetBodyByName("arm");

    // falling, the arm flung up about the shoulder
    this->entity->SetEnabled(true);
    torso->SetLinearVelocity(vector3(0.0f, -3.0f, 0.0f));
    arm->SetLinearVelocity(vector3(0.0f, -2.0f, 0.0f));
    for (int frame = 1; frame <= 20; frame++)
    {
        this->FrameAt(0.02 * frame);
    }
    ASSERT_LT(this->ragdoll->GetTransform().Translation().y, 4.5f);

    this->ragdoll->WriteJointsToCharacter();
    matrix44 invTransform = this->ragdoll->GetTransform();
    invTransform.InvertAffine();

    // the composite follows the torso: its bone stays in its bind pose
    ExpectMatrixNear(this->Joint("spine").GetPoseMatrix() * HalfTurnY(), this->Joint("spine").GetWorldScaledMatrix());

    // the arm's bone is where its body is in the composite's frame, half
    // a turn about y, and no longer in its bind pose
    const matrix44 armInComposite = arm->GetTransform() * invTransform;
    const matrix44& armBone = this->Joint("arm").GetWorldScaledMatrix();
    ExpectMatrixNear(armInComposite * HalfTurnY(), armBone);
    const vector3 p = armInComposite.Translation();
    EXPECT_TRUE(armBone.Translation().IsEqual(vector3(-p.x, p.y, -p.z), 1e-4f));
    EXPECT_GT(armBone.Translation().y, 1.1f);
    EXPECT_FALSE(armBone.IsEqual(this->Joint("arm").GetPoseMatrix() * HalfTurnY(), 0.05f));
    // the arm turned about the shoulder, which stayed where it was on the torso
    EXPECT_NEAR(0.25f, (armBone.Translation() - vector3(-0.25f, 1.0f, 0.0f)).Len(), 0.01f);

    // the skin follows the locked bone
    this->character->EvaluateSkeleton(1.0f);
    const vector3 bindPosition = this->Joint("arm").GetPoseMatrix().Translation();
    EXPECT_TRUE(this->Joint("arm").GetSkinMatrix().TransformPoint(bindPosition).IsEqual(armBone.Translation(), 1e-4f));
}

TEST_F(RagdollTest, RagdollsWithoutJointsOrCharacter)
{
    // no joints: the bodies bind, no joint infos
    this->WriteComposite("loose", "<Composite type=\"ragdoll\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                                  "<RigidBody name=\"b\" joint=\"arm\" numShapes=\"1\"><SphereShape pos=\"0 0 0\" "
                                  "radius=\"0.1\" mat=\"Wood\"/></RigidBody></Composite>");
    Physics::CompositeLoader loader;
    Ptr<Physics::Composite> loose = loader.Load("loose");
    ASSERT_TRUE(loose.isvalid());
    auto* looseRagdoll = static_cast<Physics::Ragdoll*>(loose.get());
    looseRagdoll->SetCharacter(this->character);
    looseRagdoll->Bind();
    EXPECT_EQ(2, looseRagdoll->GetBodyAt(0)->GetLinkIndex());
    EXPECT_EQ(0, looseRagdoll->GetNumJointInfos());
    // the ragdoll holds the character while it lives (a count of 0 is the
    // creator's own reference)
    EXPECT_EQ(1, this->character->GetRefCount());
    loose = nullptr;
    EXPECT_EQ(0, this->character->GetRefCount());

    // a ragdoll file used by a plain entity, without a character, comes
    // and goes like any composite
    Ptr<Physics::Entity> plain = Physics::Entity::Create();
    plain->SetCompositeName("puppet");
    this->level->AttachEntity(plain);
    ASSERT_TRUE(plain->GetComposite()->IsA(&Physics::Ragdoll::RTTI));
    this->FrameAt(0.05);
    this->level->RemoveEntity(plain);
    EXPECT_FALSE(plain->GetComposite()->IsAttached());
}

TEST_F(RagdollTest, AJointTheSkeletonLacksEndsTheProgram)
{
    this->WriteComposite("tailed", "<Composite type=\"ragdoll\" numBodies=\"1\" numJoints=\"0\" numMeshes=\"0\">"
                                   "<RigidBody name=\"b\" joint=\"tail\" numShapes=\"0\"/></Composite>");
    Physics::CompositeLoader loader;
    Ptr<Physics::Composite> tailed = loader.Load("tailed");
    ASSERT_TRUE(tailed.isvalid());
    auto* tailedRagdoll = static_cast<Physics::Ragdoll*>(tailed.get());
    tailedRagdoll->SetCharacter(this->character);
    EXPECT_OSTREL_FATAL(tailedRagdoll->Bind(), "Ragdoll::Bind\\(\\): invalid joint name 'tail'!");
}
