//------------------------------------------------------------------------------
//  Physics::Entity and Physics::Composite: an entity activating its
//  composite file in the level, the shapes that touched it, composites
//  moving their bodies, joints and static shapes together, following their
//  first body, and telling whether they moved.
//------------------------------------------------------------------------------
#include "physics/compositeloader.h"
#include "physics/hingejoint.h"
#include "veldorin/physics/physicstest.h"

#include <cmath>
#include <cstdio>
#include <string>

using physicstest::At;
using physicstest::LoggingEntity;

namespace
{
void ExpectNear(const vector3& expected, const vector3& actual, float tol = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

vector3 OdeVector(const dReal* v)
{
    return vector3(float(v[0]), float(v[1]), float(v[2]));
}

/// a turn about an axis and a move
matrix44 Pose(const vector3& axis, float angle, const vector3& pos)
{
    matrix44 m;
    m.Rotate(axis, angle);
    m.SetTranslation(pos);
    return m;
}

/// where ODE has the body
vector3 OdePosition(Physics::RigidBody* body)
{
    return OdeVector(dBodyGetPosition(body->GetOdeBodyId()));
}
}

TEST_F(PhysicsTest, EntityActivatesItsCompositeFileAtRest)
{
    this->CopyComposite("door");
    Ptr<LoggingEntity> entity = new LoggingEntity("e", &this->log);
    entity->SetCompositeName("door");
    // placed before there is a composite to place
    const matrix44 pose = Pose(vector3(0.0f, 1.0f, 0.0f), N_HALF_PI, vector3(0.0f, 0.0f, 5.0f));
    entity->SetTransform(pose);
    this->level->AttachEntity(entity);
    EXPECT_EQ("e.Activate e.Attached", physicstest::Join(this->log));
    EXPECT_TRUE(entity->IsActive());

    Ptr<Physics::Composite> composite = entity->GetComposite();
    ASSERT_TRUE(composite.isvalid());
    EXPECT_TRUE(composite->IsAttached());
    EXPECT_EQ(entity.get(), composite->GetEntity());
    EXPECT_TRUE(pose.IsEqual(entity->GetTransform(), 0.0f));
    // every body in place, resting until something wakes it
    for (int i = 0; i < composite->GetNumBodies(); i++)
    {
        Physics::RigidBody* body = composite->GetBodyAt(i);
        SCOPED_TRACE(body->GetName().Get());
        EXPECT_TRUE(body->IsAttached());
        EXPECT_FALSE(body->IsEnabled());
        EXPECT_EQ(entity.get(), body->GetEntity());
        EXPECT_EQ(entity.get(), body->GetShapeAt(0)->GetEntity());
        ExpectNear((body->GetInitialTransform() * pose).Translation(), OdePosition(body));
    }
    EXPECT_FALSE(entity->IsEnabled());
    // the static shape stands at the composite's transform, in the static space
    Physics::Shape* floor = composite->GetShapeAt(0);
    EXPECT_EQ(entity.get(), floor->GetEntity());
    EXPECT_EQ(this->level->GetOdeStaticSpaceId(), floor->GetSpaceId());
    ExpectNear(vector3(0.0f, 0.0f, 5.0f), OdeVector(dGeomGetPosition(floor->GetGeomId())));
    EXPECT_EQ(4, this->NumGeoms());

    this->log.clear();
    this->level->RemoveEntity(entity);
    EXPECT_EQ("e.Removed e.Deactivate", physicstest::Join(this->log));
    EXPECT_FALSE(composite->IsAttached());
    EXPECT_FALSE(composite->GetBodyAt(0)->IsAttached());
    EXPECT_FALSE(composite->GetJointAt(0)->IsAttached());
    EXPECT_EQ(0, this->NumGeoms());

    // attached again it keeps its composite: the file is not read again
    ASSERT_EQ(0, remove((this->physicsDir + "/door.xml").c_str()));
    this->level->AttachEntity(entity);
    EXPECT_EQ(composite.get(), entity->GetComposite().get());
    EXPECT_TRUE(composite->GetJointAt(0)->IsAttached());
    EXPECT_EQ(4, this->NumGeoms());
}

TEST_F(PhysicsTest, TouchingShapesAreListedOncePerFrame)
{
    // a sphere squeezed between two walls, sliding along them
    Ptr<Physics::Shape> left = this->AddStaticBox(vector3(-0.9f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 100.0f));
    Ptr<Physics::Shape> right = this->AddStaticBox(vector3(0.9f, 0.0f, 0.0f), vector3(1.0f, 1.0f, 100.0f));
    Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(), 0.5f);
    Body(ball)->SetLinearVelocity(vector3(0.0f, 0.0f, 1.0f));

    // five steps in one frame, a contact with each wall in every step
    this->FrameAt(0.05);
    ASSERT_EQ(5, this->level->GetNumSteps());
    EXPECT_GE(left->GetNumCollisions(), 5);
    const nArray<Ptr<Physics::Shape>>& touched = ball->GetCollidedShapes();
    ASSERT_EQ(2, touched.Size());
    EXPECT_NE(touched[0].get(), touched[1].get());
    EXPECT_TRUE((touched[0].get() == left.get()) || (touched[0].get() == right.get()));
    EXPECT_TRUE((touched[1].get() == left.get()) || (touched[1].get() == right.get()));

    // away from the walls, the next frame starts the list afresh
    ball->SetTransform(At(vector3(0.0f, 10.0f, 0.0f)));
    this->FrameAt(0.1);
    EXPECT_EQ(0, ball->GetCollidedShapes().Size());
}

TEST_F(PhysicsTest, ATouchedShapeNamesItsEntityAndBodyOnlyWhileTheyLive)
{
    // two overlapping balls list each other's shape
    Ptr<Physics::Entity> stay = this->AddSphereBody(vector3(), 0.5f);
    Ptr<Physics::Entity> gone = this->AddSphereBody(vector3(0.6f, 0.0f, 0.0f), 0.5f);
    this->FrameAt(0.01);
    ASSERT_EQ(1, stay->GetCollidedShapes().Size());
    Ptr<Physics::Shape> touched = stay->GetCollidedShapes()[0];
    EXPECT_EQ(gone.get(), touched->GetEntity());
    EXPECT_EQ(Body(gone), touched->GetRigidBody());

    // out of the level but alive: still its entity
    this->level->RemoveEntity(gone);
    EXPECT_EQ(gone.get(), touched->GetEntity());

    // gone within the frame, while the list still holds its shape
    gone = nullptr;
    ASSERT_EQ(touched.get(), stay->GetCollidedShapes()[0].get());
    EXPECT_EQ(nullptr, touched->GetEntity());
    EXPECT_EQ(nullptr, touched->GetRigidBody());
}

TEST_F(PhysicsTest, MovingACompositeMovesItsJointsAndStaticShapes)
{
    this->CopyComposite("door");
    Physics::CompositeLoader loader;
    Ptr<Physics::Composite> door = loader.Load("door");
    ASSERT_TRUE(door.isvalid());
    auto* hinge = static_cast<Physics::HingeJoint*>(door->GetJointAt(0));

    // placed while detached: only the transform is kept, Attach applies it
    const matrix44 first = Pose(vector3(0.0f, 0.0f, 1.0f), N_HALF_PI, vector3(0.0f, 0.0f, 5.0f));
    door->SetTransform(first);
    EXPECT_FALSE(hinge->IsAttached());
    door->Attach(this->level->GetOdeWorldId(), this->level->GetOdeDynamicSpaceId(),
                 this->level->GetOdeStaticSpaceId());
    dVector3 v;
    dJointGetHingeAnchor(hinge->GetJointId(), v);
    ExpectNear(first.TransformPoint(vector3(0.5f, 0.0f, 0.0f)), OdeVector(v));
    // the hinge's y axis turned a quarter about z, not moved
    const vector3 turned = first.TransformDirection(vector3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(1.0f, std::fabs(turned.x), 1e-6f);
    dJointGetHingeAxis(hinge->GetJointId(), v);
    ExpectNear(turned, OdeVector(v));

    // moved while attached: anchors as points, axes as directions
    const matrix44 second = Pose(vector3(1.0f, 0.0f, 0.0f), N_HALF_PI, vector3(10.0f, -3.0f, 2.0f));
    door->SetTransform(second);
    dJointGetHingeAnchor(hinge->GetJointId(), v);
    ExpectNear(second.TransformPoint(vector3(0.5f, 0.0f, 0.0f)), OdeVector(v));
    dJointGetHingeAxis(hinge->GetJointId(), v);
    ExpectNear(second.TransformDirection(vector3(0.0f, 1.0f, 0.0f)), OdeVector(v));
    Physics::RigidBody* leaf = door->GetBodyByName("door");
    ExpectNear((leaf->GetInitialTransform() * second).Translation(), OdePosition(leaf));
    ExpectNear(vector3(10.0f, -3.0f, 2.0f), OdeVector(dGeomGetPosition(door->GetShapeAt(0)->GetGeomId())));
    door->Detach();
}

TEST_F(PhysicsTest, EntityFollowsItsFirstBody)
{
    // the first body sits 1 above the composite's origin, turned a quarter
    this->WriteComposite("hull", R"(<Composite numBodies="2" numJoints="0" numMeshes="0">
        <RigidBody name="hull" numShapes="1" pos="0 1 0" rot="0 0.7071068 0 0.7071068">
            <SphereShape pos="0 0 0" radius="0.5" mat="Metal"/></RigidBody>
        <RigidBody name="tail" numShapes="1" pos="0 0 -3">
            <SphereShape pos="0 0 0" radius="0.5" mat="Metal"/></RigidBody>
        </Composite>)");
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    entity->SetCompositeName("hull");
    entity->SetTransform(At(vector3(5.0f, 0.0f, 0.0f)));
    this->level->AttachEntity(entity);
    Physics::RigidBody* hull = Body(entity);
    hull->SetEnabled(true);
    hull->SetLinearVelocity(vector3(2.0f, 0.0f, 0.0f));

    this->FrameAt(0.1);
    const matrix44& world = hull->GetTransform();
    EXPECT_GT(world.Translation().x, 5.1f);
    // inverse(B) x W: back to the composite's origin, unturned
    EXPECT_TRUE((hull->GetInverseInitialTransform() * world).IsEqual(entity->GetTransform(), 1e-5f));
    ExpectNear(vector3(world.Translation().x, 0.0f, 0.0f), entity->GetTransform().Translation());
    ExpectNear(vector3(1.0f, 0.0f, 0.0f), entity->GetTransform().XAxis());
    ExpectNear(hull->GetLinearVelocity(), entity->GetVelocity(), 0.0f);
}

TEST_F(PhysicsTest, CompositeTellsWhetherItMovedInTheFrame)
{
    const struct Case
    {
        const char* what;
        bool enabled;
        bool setTransform;
        float nudge;
        bool changed;
    } cases[] = {
        {"an enabled body", true, false, 0.0f, true},
        {"a resting body", false, false, 0.0f, false},
        {"a resting body placed anew", false, true, 0.0f, true},
        {"a resting body nudged by 0.001 or less", false, false, 0.0009f, false},
        {"a resting body nudged by more", false, false, 0.002f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ptr<Physics::Entity> entity = this->AddSphereBody(vector3(0.0f, 0.0f, 0.0f), 0.5f);
        entity->SetEnabled(c.enabled);
        this->FrameAt(this->level->GetSimTime() + 0.01);
        if (c.setTransform)
        {
            entity->SetTransform(entity->GetTransform());
        }
        if (c.nudge > 0.0f)
        {
            // moves the resting body in ODE only: the step copies it back
            dBodySetPosition(Body(entity)->GetOdeBodyId(), c.nudge, 0.0, 0.0);
        }
        this->FrameAt(this->level->GetSimTime() + 0.01);
        EXPECT_EQ(c.changed, entity->HasTransformChanged());
        this->level->RemoveEntity(entity);
    }
}

TEST_F(PhysicsTest, JointedBodiesCollideOnlyWhenBothAllowIt)
{
    const struct Case
    {
        const char* first;
        const char* second;
        bool collide;
    } cases[] = {
        {"false", "false", false},
        {"true", "false", false},
        {"true", "true", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + "/" + c.second);
        // two overlapping spheres held together by a ball joint
        this->WriteComposite("pair", std::string("<Composite numBodies=\"2\" numJoints=\"1\" numMeshes=\"0\">") +
                                         "<RigidBody name=\"a\" numShapes=\"1\" jointCollide=\"" + c.first +
                                         "\"><SphereShape pos=\"0 0 0\" radius=\"0.5\" mat=\"Metal\"/></RigidBody>"
                                         "<RigidBody name=\"b\" numShapes=\"1\" jointCollide=\"" + c.second +
                                         "\" pos=\"0.8 0 0\"><SphereShape pos=\"0 0 0\" radius=\"0.5\" "
                                         "mat=\"Metal\"/></RigidBody>"
                                         "<BallAndSocket body1=\"a\" body2=\"b\" anchor=\"0.4 0 0\"/></Composite>");
        Ptr<Physics::Entity> entity = Physics::Entity::Create();
        entity->SetCompositeName("pair");
        this->level->AttachEntity(entity);
        entity->SetEnabled(true);
        this->FrameAt(this->level->GetSimTime() + 0.01);
        EXPECT_EQ(c.collide, Body(entity)->GetShapeAt(0)->GetNumCollisions() > 0);
        this->level->RemoveEntity(entity);
    }
}
