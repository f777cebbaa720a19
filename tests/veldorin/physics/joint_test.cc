//------------------------------------------------------------------------------
//  Physics joints built in code: every axis's parameters reach their own
//  ODE parameter group, disabled stops never reach ODE, a joint holds one
//  body against the world, and a composite without bodies keeps its joints
//  out of the world.
//------------------------------------------------------------------------------
#include "physics/amotor.h"
#include "physics/balljoint.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/sliderjoint.h"
#include "physics/universaljoint.h"
#include "support/testenv.h"
#include "veldorin/physics/physicstest.h"

#include <functional>

using physicstest::At;

namespace
{
/// an entity of one or two sphere bodies, 2 apart on x, with the joint
/// between them unless told to leave its bodies out
Ptr<Physics::Entity> Joined(Physics::Server* server, Physics::Level* level, Physics::Joint* joint, bool twoBodies,
                            bool bindBodies = true)
{
    // The composite is filled in its Begin/Add/End order, bodies first and then the one joint, and
    // the entity is attached to the level before it is returned, so a caller can read the joint's
    // ODE id at once.
    Ptr<Physics::Composite> composite = server->CreateComposite();
    const int numBodies = twoBodies ? 2 : 1;
    composite->BeginBodies(numBodies);
    // Slots left unfilled stay null, so with one body the joint's second body is null and it holds
    // that body against the world.
    Physics::RigidBody* bodies[2] = {nullptr, nullptr};
    for (int i = 0; i < numBodies; i++)
    {
        Ptr<Physics::RigidBody> body = server->CreateRigidBody();
        body->BeginShapes(1);
        body->AddShape(server->CreateSphereShape(matrix44(), 0, 0.5f));
        body->EndShapes();
        // Body i sits at x = 2i: the first at the origin and a second at (2, 0, 0), which leaves 1
        // unit between the two spheres of radius 0.5.
        body->SetInitialTransform(At(vector3(2.0f * float(i), 0.0f, 0.0f)));
        composite->AddBody(body);
        bodies[i] = body;
    }
    composite->EndBodies();
    // With bindBodies false SetBodies is never called, so the joint enters the composite with no
    // bodies at all.
    if (bindBodies)
    {
        joint->SetBodies(bodies[0], bodies[1]);
    }
    composite->BeginJoints(1);
    composite->AddJoint(joint);
    composite->EndJoints();
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    entity->SetComposite(composite);
    level->AttachEntity(entity);
    return entity;
}
}

TEST_F(PhysicsTest, AxisParametersReachTheirOdeGroups)
{
    // Each ODE joint type used here has its own parameter getter with this one signature, so each
    // case only has to name the right one.
    typedef dReal (*Getter)(dJointID, int);
    const struct Case
    {
        const char* what;
        // The lambdas capture this to reach the fixture's server, which a plain function pointer
        // could not hold.
        std::function<Physics::Joint*()> create;
        Getter get;
        int numAxes;
    } cases[] = {
        {"hinge", [this] { return this->server->CreateHingeJoint(); }, &dJointGetHingeParam, 1},
        {"slider", [this] { return this->server->CreateSliderJoint(); }, &dJointGetSliderParam, 1},
        {"universal", [this] { return this->server->CreateUniversalJoint(); }, &dJointGetUniversalParam, 2},
        {"hinge-2", [this] { return this->server->CreateHinge2Joint(); }, &dJointGetHinge2Param, 2},
        {"angular motor",
         [this] {
             Physics::AMotor* motor = this->server->CreateAMotor();
             // Three axes, matching the 3 in this case's numAxes, which is checked against
             // GetNumAxes below.
             motor->SetNumAxes(3);
             motor->GetAxis(2).axis.Set(1.0f, 0.0f, 0.0f);
             return motor;
         },
         &dJointGetAMotorParam, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Ptr<Physics::Joint> joint = c.create();
        // Checked first, so the loops below only index axes the joint has.
        ASSERT_EQ(c.numAxes, joint->GetNumAxes());
        // distinct values per group; a lower stop on the first axis only, an
        // upper stop on every other one (the motor's stops too)
        for (int g = 0; g < c.numAxes; g++)
        {
            Physics::JointAxis& a = joint->GetAxis(g);
            a.loStopEnabled = (0 == g);
            a.loStop = -0.5f;
            a.hiStopEnabled = (0 != g);
            // For g = 1 this gives hiStop 0.6, velocity 1.1, fmax 11, fudge 0.6, bounce 0.3, cfm
            // 0.011, stopErp 0.4 and stopCfm 0.021, so a value that lands in another axis's group
            // shows up as a mismatch.
            a.hiStop = 0.5f + 0.1f * float(g);
            a.velocity = 0.1f + float(g);
            a.fmax = 10.0f + float(g);
            a.fudgeFactor = 0.5f + 0.1f * float(g);
            a.bounce = 0.2f + 0.1f * float(g);
            a.cfm = 0.01f + 0.001f * float(g);
            a.stopErp = 0.3f + 0.1f * float(g);
            a.stopCfm = 0.02f + 0.001f * float(g);
        }
        // Once this returns the joint must be attached, and every value set above must already be
        // readable from ODE through its id.
        Ptr<Physics::Entity> entity = Joined(this->server, this->level, joint, true);
        ASSERT_TRUE(joint->IsAttached());
        dJointID id = joint->GetJointId();
        for (int g = 0; g < c.numAxes; g++)
        {
            SCOPED_TRACE(g);
            const Physics::JointAxis& a = joint->GetAxis(g);
            // ODE numbers each axis's parameters by adding g times dParamGroup to the first axis's
            // names, so axis 1's low stop is dParamLoStop + dParamGroup.
            const int base = g * dParamGroup;
            if (0 == g)
            {
                EXPECT_NEAR(-0.5, c.get(id, dParamLoStop + base), 1e-6);
                // A disabled stop reads back as ODE's default of plus or minus dInfinity, which
                // shows that its 0.5 or -0.5 was never passed on.
                EXPECT_EQ(dInfinity, c.get(id, dParamHiStop + base));
            }
            else
            {
                EXPECT_EQ(-dInfinity, c.get(id, dParamLoStop + base));
                // Near rather than equal, because the float set on the axis is compared with the
                // dReal that ODE hands back.
                EXPECT_NEAR(a.hiStop, c.get(id, dParamHiStop + base), 1e-6);
            }
            EXPECT_NEAR(a.velocity, c.get(id, dParamVel + base), 1e-6);
            EXPECT_NEAR(a.fmax, c.get(id, dParamFMax + base), 1e-6);
            EXPECT_NEAR(a.fudgeFactor, c.get(id, dParamFudgeFactor + base), 1e-6);
            EXPECT_NEAR(a.bounce, c.get(id, dParamBounce + base), 1e-6);
            EXPECT_NEAR(a.cfm, c.get(id, dParamCFM + base), 1e-6);
            EXPECT_NEAR(a.stopErp, c.get(id, dParamStopERP + base), 1e-6);
            EXPECT_NEAR(a.stopCfm, c.get(id, dParamStopCFM + base), 1e-6);
        }
        // One 0.05 s frame steps the world with the joint in place before the entity is taken out.
        this->FrameAt(this->level->GetSimTime() + 0.05);
        this->level->RemoveEntity(entity);
        // Removing the entity also detaches its composite's joint; the next case reuses the same
        // level.
        EXPECT_FALSE(joint->IsAttached());
    }

    // a motor without axes: user mode and nothing else
    Ptr<Physics::AMotor> bare = this->server->CreateAMotor();
    Ptr<Physics::Entity> entity = Joined(this->server, this->level, bare, true);
    // Without SetNumAxes the motor still reaches ODE, in user mode with zero axes.
    EXPECT_EQ(dAMotorUser, dJointGetAMotorMode(bare->GetJointId()));
    EXPECT_EQ(0, dJointGetAMotorNumAxes(bare->GetJointId()));
}

TEST_F(PhysicsTest, JointsHoldOneBodyAgainstTheWorld)
{
    // a slider along x with only a first body: it may move along x only
    Ptr<Physics::SliderJoint> slider = this->server->CreateSliderJoint();
    Ptr<Physics::Entity> entity = Joined(this->server, this->level, slider, false);
    // A null second body is how ODE holds the first body against the static world.
    EXPECT_EQ(nullptr, dJointGetBody(slider->GetJointId(), 1));
    Physics::RigidBody* body = Body(entity);
    body->SetEnabled(true);
    // The velocity has equal x and y parts; the slider keeps only the x part, so x grows while y
    // stays within 1e-3 of 0.
    body->SetLinearVelocity(vector3(1.0f, 1.0f, 0.0f));
    this->FrameAt(0.2);
    const vector3 pos = body->GetTransform().Translation();
    // Free travel at 1 unit/s for 0.2 s would reach x = 0.2, and 0.1 leaves a margin below that.
    EXPECT_GT(pos.x, 0.1f);
    EXPECT_NEAR(0.0f, pos.y, 1e-3f);

    // a ball joint without bodies attaches to nothing and holds nothing
    Ptr<Physics::BallJoint> loose = this->server->CreateBallJoint();
    // SetBodies is never called, so the joint is attached yet has no first body.
    Ptr<Physics::Entity> free = Joined(this->server, this->level, loose, false, false);
    EXPECT_TRUE(loose->IsAttached());
    EXPECT_EQ(nullptr, dJointGetBody(loose->GetJointId(), 0));
    Body(free)->SetEnabled(true);
    Body(free)->SetLinearVelocity(vector3(0.0f, 1.0f, 0.0f));
    // From 0.2 to 0.4 s the body rises at 1 unit/s with nothing holding it, so y passes 0.1.
    this->FrameAt(0.4);
    EXPECT_GT(Body(free)->GetTransform().Translation().y, 0.1f);
}

TEST_F(PhysicsTest, CompositeWithoutBodiesKeepsItsJointsOut)
{
    Ptr<Physics::Composite> composite = this->server->CreateComposite();
    Ptr<Physics::BallJoint> joint = this->server->CreateBallJoint();
    composite->BeginJoints(1);
    composite->AddJoint(joint);
    composite->EndJoints();
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    entity->SetComposite(composite);
    this->level->AttachEntity(entity);
    EXPECT_TRUE(composite->IsAttached());
    // The composite attaches, but its joint, which has no bodies, is kept out of the world.
    EXPECT_FALSE(joint->IsAttached());
    EXPECT_TRUE(composite->IsEnabled());
    // moving and stepping leave the joint alone; detaching skips it
    entity->SetTransform(At(vector3(1.0f, 2.0f, 3.0f)));
    this->FrameAt(0.02);
    // With nothing simulated, the translation set above reads back exactly after a step.
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), entity->GetTransform().Translation());
    this->level->RemoveEntity(entity);
    // Removal has to pass over the joint that was never attached.
    EXPECT_FALSE(composite->IsAttached());
}

TEST_F(PhysicsTest, MisuseEndsOnTheNamedAssertion)
{
    Ptr<Physics::AMotor> motor = this->server->CreateAMotor();
    // An angular motor takes at most three axes, which is ODE's own limit, so 4 ends on the named
    // assertion's text.
    EXPECT_OSTREL_FATAL(motor->SetNumAxes(4), "expression: num <= 3\n");
    Ptr<Physics::Shape> sphere = this->server->CreateSphereShape(matrix44(), Material("Metal"), 0.5f);
    // OnCollide with a null shape ends on the assertion that names shape.
    EXPECT_OSTREL_FATAL(sphere->OnCollide(nullptr), "expression: shape\n");
}
