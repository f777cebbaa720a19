//------------------------------------------------------------------------------
//  Physics::RigidBody: damping and velocity caps, the spaces of enabled and
//  resting bodies, mass from shapes, and transforms crossing to ODE.
//------------------------------------------------------------------------------
#include "physics/meshshape.h"
#include "support/testenv.h"
#include "veldorin/physics/physicstest.h"

#include <cmath>

using physicstest::At;

namespace
{
void ExpectNear(const vector3& expected, const vector3& actual, float tol)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}
}

TEST_F(PhysicsTest, FreeSphereFollowsTheDampingRule)
{
    Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(), 0.5f);
    Physics::RigidBody* body = Body(ball);
    const vector3 v0(3.0f, 0.0f, 4.0f);
    body->SetLinearVelocity(v0);
    body->SetAngularVelocity(vector3(0.0f, 0.0f, 40.0f));

    // 100 steps, in two frames of half a second
    this->FrameAt(0.5);
    this->FrameAt(1.0);
    ASSERT_NEAR(1.0, this->level->GetSimTime(), 1e-9);

    // every step first removes 0.5 % of the velocity, then moves
    double factor = 1.0;
    double travelled = 0.0;
    for (int step = 0; step < 100; step++)
    {
        factor *= 0.995;
        travelled += factor * 0.01;
    }
    ExpectNear(v0 * float(factor), body->GetLinearVelocity(), 1e-4f);
    ExpectNear(v0 * float(travelled), body->GetTransform().Translation(), 1e-4f);
    EXPECT_TRUE(body->IsEnabled());

    // the spin is capped to 30 at the first step, then loses 1 % per step
    EXPECT_NEAR(30.0 * std::pow(0.99, 99), body->GetAngularVelocity().z, 1e-3);
}

TEST_F(PhysicsTest, OneStepDampsAndCapsVelocities)
{
    const struct Case
    {
        const char* what;
        float damping;
        vector3 angularIn, linearIn;
        vector3 angularOut, linearOut;
    } cases[] = {
        {"fast, capped", 0.01f, {0, 0, 40}, {60, 0, 0}, {0, 0, 30}, {50, 0, 0}},
        {"slow, damped", 0.01f, {0, 20, 0}, {0, 0, 10}, {0, 19.8f, 0}, {0, 0, 9.95f}},
        {"undamped, uncapped", 0.0f, {0, 0, 40}, {60, 0, 0}, {0, 0, 40}, {60, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->level = Physics::Level::Create();
        this->server->SetLevel(this->level);
        Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(), 0.5f);
        Physics::RigidBody* body = Body(ball);
        if (c.damping == 0.0f)
        {
            body->SetAngularDamping(0.0f);
            body->SetLinearDamping(0.0f);
        }
        body->SetAngularVelocity(c.angularIn);
        body->SetLinearVelocity(c.linearIn);
        this->FrameAt(0.01);
        ASSERT_EQ(1, this->level->GetNumSteps());
        ExpectNear(c.angularOut, body->GetAngularVelocity(), 1e-4f);
        ExpectNear(c.linearOut, body->GetLinearVelocity(), 1e-4f);
    }
}

TEST_F(PhysicsTest, RestingBodiesLiveInTheStaticSpace)
{
    Ptr<Physics::Entity> mover = this->AddSphereBody(vector3(), 0.5f);
    Ptr<Physics::Entity> sleeper = this->AddSphereBody(vector3(1.5f, 0.0f, 0.0f), 0.5f);
    sleeper->SetEnabled(false);
    Physics::Shape* moverShape = Body(mover)->GetShapeAt(0);
    Physics::Shape* sleeperShape = Body(sleeper)->GetShapeAt(0);
    dSpaceID dynamicSpace = this->level->GetOdeDynamicSpaceId();
    dSpaceID staticSpace = this->level->GetOdeStaticSpaceId();

    this->FrameAt(0.01);
    EXPECT_EQ(dynamicSpace, moverShape->GetSpaceId());
    EXPECT_EQ(staticSpace, sleeperShape->GetSpaceId());

    // code disables and enables
    mover->SetEnabled(false);
    this->FrameAt(0.02);
    EXPECT_EQ(staticSpace, moverShape->GetSpaceId());
    mover->SetEnabled(true);
    this->FrameAt(0.03);
    EXPECT_EQ(dynamicSpace, moverShape->GetSpaceId());

    // a moving body that touches a resting one wakes it; its shapes follow
    // in the step after
    Body(mover)->SetLinearVelocity(vector3(5.0f, 0.0f, 0.0f));
    double t = 0.03;
    for (int frame = 0; (frame < 20) && !Body(sleeper)->IsEnabled(); frame++)
    {
        this->FrameAt(t += 0.01);
    }
    ASSERT_TRUE(Body(sleeper)->IsEnabled());
    this->FrameAt(t += 0.01);
    EXPECT_EQ(dynamicSpace, sleeperShape->GetSpaceId());
    EXPECT_GT(Body(sleeper)->GetLinearVelocity().x, 0.0f);
}

TEST_F(PhysicsTest, OffsetShapesAttachAndTransformsCrossToOde)
{
    // a sphere 2 units along the body's x axis; the body turned a quarter
    // about z, so its x axis points along world y
    matrix44 offset = At(vector3(2.0f, 0.0f, 0.0f));
    Ptr<Physics::Shape> sphere = this->server->CreateSphereShape(offset, Material("Metal"), 0.5f);
    matrix44 pose;
    pose.RotateZ(float(M_PI / 2.0));
    pose.SetTranslation(vector3(1.0f, 0.0f, 0.0f));
    Ptr<Physics::Entity> entity = this->AddBody({sphere}, pose);
    Physics::RigidBody* body = Body(entity);

    // the summed mass sits at the body's origin, its amount unchanged
    const dMass& mass = body->GetMass();
    EXPECT_NEAR(2.0 * 4.0 / 3.0 * M_PI * 0.125, mass.mass, 1e-6);
    for (int i = 0; i < 3; i++)
    {
        EXPECT_NEAR(0.0, mass.c[i], 1e-9);
    }

    // the sphere is where the row-vector transforms put it: (1, 2, 0)
    Physics::FilterSet none;
    const Physics::ContactPoint* hit =
        this->server->GetClosestContactAlongRay(vector3(1.0f, 10.0f, 0.0f), vector3(0.0f, -20.0f, 0.0f), none);
    ASSERT_TRUE(hit);
    ExpectNear(vector3(1.0f, 2.5f, 0.0f), hit->position, 1e-4f);
    EXPECT_EQ(body->GetUniqueId(), hit->rigidBodyId);

    // world points come back in the body's frame: the sphere's centre is
    // its offset again, and the body's x axis is world y
    const struct Case
    {
        vector3 world;
        vector3 local;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{1.0f, 2.0f, 0.0f}, {2.0f, 0.0f, 0.0f}},
        {{2.0f, 0.0f, 3.0f}, {0.0f, -1.0f, 3.0f}},
    };
    for (const Case& c : cases)
    {
        ExpectNear(c.local, body->GlobalToLocalPoint(c.world), 1e-5f);
    }

    // and the pose comes back from ODE as it went in
    this->FrameAt(0.01);
    EXPECT_TRUE(pose.IsEqual(body->GetTransform(), 1e-5f));
}

TEST_F(PhysicsTest, BodiesWithoutMassKeepADefaultMass)
{
    const struct Case
    {
        const char* what;
        std::vector<Ptr<Physics::Shape>> shapes;
    } cases[] = {
        {"no shapes", {}},
        {"a sphere of radius 0", {this->server->CreateSphereShape(matrix44(), Material("Metal"), 0.0f)}},
        {"a refused shape and a massless one",
         {this->server->CreateMeshShape(matrix44(), Material("Metal"), "meshes:none.ovx2"),
          this->server->CreateBoxShape(matrix44(), Material("Metal"), vector3(0.0f, 1.0f, 1.0f))}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ptr<Physics::Entity> entity = this->AddBody(c.shapes, matrix44());
        Physics::RigidBody* body = Body(entity);
        ASSERT_TRUE(body->IsAttached());
        EXPECT_DOUBLE_EQ(1.0, body->GetMass().mass);

        // and it moves like any body
        body->SetLinearVelocity(vector3(1.0f, 0.0f, 0.0f));
        const float x0 = body->GetTransform().Translation().x;
        this->FrameAt(this->level->GetSimTime() + 0.01);
        EXPECT_NEAR(x0 + 0.01f * 0.995f, body->GetTransform().Translation().x, 1e-5f);
        this->level->RemoveEntity(entity);
    }
}

// a shape is in one place: adding one that another body or the level holds
// would move its geom under the other's feet
TEST_F(PhysicsTest, AShapeHeldElsewhereIsRefused)
{
    Ptr<Physics::Entity> ball = this->AddSphereBody(vector3(), 0.5f);
    Ptr<Physics::Shape> ofAttachedBody = Body(ball)->GetShapeAt(0);
    Ptr<Physics::Shape> ofLevel = this->AddStaticSphere(vector3(5.0f, 0.0f, 0.0f), 0.5f);
    Ptr<Physics::Shape> ofDetachedBody = this->server->CreateSphereShape(matrix44(), Material("Metal"), 0.5f);
    Ptr<Physics::RigidBody> detached = this->server->CreateRigidBody();
    detached->BeginShapes(1);
    detached->AddShape(ofDetachedBody);
    detached->EndShapes();

    for (Physics::Shape* shape : {ofAttachedBody.get(), ofLevel.get(), ofDetachedBody.get()})
    {
        Ptr<Physics::RigidBody> other = this->server->CreateRigidBody();
        other->BeginShapes(1);
        EXPECT_OSTREL_FATAL(other->AddShape(shape), "expression: !this->IsAttached\\(\\)");
    }
    EXPECT_EQ(detached.get(), ofDetachedBody->GetRigidBody());
}
