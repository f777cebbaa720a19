//------------------------------------------------------------------------------
//  Physics::CompositeLoader: composite files into bodies, shapes and joints
//  (stops and speeds in radians, defaults where the file says nothing),
//  and the files it refuses, each with the reason and nothing left behind.
//------------------------------------------------------------------------------
#include "physics/amotor.h"
#include "physics/balljoint.h"
#include "physics/capsuleshape.h"
#include "physics/compositeloader.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/ragdoll.h"
#include "physics/sliderjoint.h"
#include "physics/universaljoint.h"
#include "veldorin/physics/physicstest.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

using physicstest::At;

namespace
{
// Each component is compared on its own within tol, so a vector off by tol along every axis still
// passes. The default 1e-5 leaves room for float round-off in transforms and in values read back
// from ODE.
void ExpectNear(const vector3& expected, const vector3& actual, float tol = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Narrows ODE's dReal triple to a float vector3. v must point at three or more values, as the
// results of dBodyGetPosition, dGeomGetPosition and a filled dVector3 do.
vector3 OdeVector(const dReal* v)
{
    return vector3(float(v[0]), float(v[1]), float(v[2]));
}

/// every field of a joint axis as the constructor leaves it
void ExpectDefaultAxis(const Physics::JointAxis& a, const vector3& axis)
{
    // Only the axis goes through a tolerance. Every other field is compared exactly, which holds
    // only while the defaults are stored as plain float constants with no arithmetic in between.
    ExpectNear(axis, a.axis);
    EXPECT_FALSE(a.loStopEnabled);
    EXPECT_FALSE(a.hiStopEnabled);
    EXPECT_EQ(0.0f, a.angle);
    EXPECT_EQ(0.0f, a.loStop);
    EXPECT_EQ(0.0f, a.hiStop);
    EXPECT_EQ(0.0f, a.velocity);
    EXPECT_EQ(0.0f, a.fmax);
    EXPECT_EQ(1.0f, a.fudgeFactor);
    EXPECT_EQ(0.0f, a.bounce);
    EXPECT_EQ(0.0f, a.cfm);
    // 0.2 is not exact in binary, so this passes only if the default is stored as the float
    // literal 0.2f rather than computed or narrowed from a double.
    EXPECT_EQ(0.2f, a.stopErp);
    EXPECT_EQ(0.0f, a.stopCfm);
}

/// the entity of a composite file, attached to the level
Ptr<Physics::Entity> Loaded(Physics::Level* level, const char* name, const matrix44& transform = matrix44())
{
    // The transform is set before AttachEntity, which is where the composite file gets read. The
    // entity keeps the transform and places the composite with it then. The default argument is
    // the identity matrix.
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    entity->SetCompositeName(name);
    entity->SetTransform(transform);
    // If the file is refused, the entity is still attached and active, just without a composite.
    // Callers must check GetComposite before using it.
    level->AttachEntity(entity);
    return entity;
}
}

// Loads the door file directly through CompositeLoader while detached, checks what it built, then
// attaches it to confirm that ODE received the converted values.
TEST_F(PhysicsTest, DoorFileGivesBodiesShapesAndAHingeInRadians)
{
    // Load("door") resolves the name to 'physics:door.xml', so CopyComposite must put the file
    // there first.
    this->CopyComposite("door");
    Physics::CompositeLoader loader;
    Ptr<Physics::Composite> door = loader.Load("door");
    ASSERT_TRUE(door.isvalid());
    EXPECT_TRUE(door->IsInstanceOf(&Physics::Composite::RTTI));
    // A freshly loaded composite is in no ODE world. The zero tolerance on the next line means its
    // transform is exactly the identity, untouched by any arithmetic.
    EXPECT_FALSE(door->IsAttached());
    EXPECT_TRUE(matrix44().IsEqual(door->GetTransform(), 0.0f));

    // bodies in document order, with their names, links and poses
    ASSERT_EQ(2, door->GetNumBodies());
    // Indices follow the order of the RigidBody elements in the file, so the frame is index 0 and
    // the leaf is index 1.
    Physics::RigidBody* frame = door->GetBodyAt(0);
    Physics::RigidBody* leaf = door->GetBodyAt(1);
    EXPECT_STREQ("frame", frame->GetName().Get());
    EXPECT_STREQ("frame_node", frame->GetLinkName(Physics::RigidBody::ModelNode).Get());
    // A link kind the file doesn't give is reported as invalid, rather than as a valid link with
    // an empty name.
    EXPECT_FALSE(frame->IsLinkValid(Physics::RigidBody::JointNode));
    EXPECT_FALSE(frame->GetJointCollide());
    EXPECT_TRUE(matrix44().IsEqual(frame->GetInitialTransform(), 0.0f));
    EXPECT_STREQ("door", leaf->GetName().Get());
    EXPECT_TRUE(leaf->GetJointCollide());
    EXPECT_STREQ("door_shadow", leaf->GetLinkName(Physics::RigidBody::ShadowNode).Get());
    EXPECT_STREQ("door_bone", leaf->GetLinkName(Physics::RigidBody::JointNode).Get());
    // True here because the leaf carries a JointNode link, even though the frame does not.
    EXPECT_TRUE(door->HasLinkType(Physics::RigidBody::JointNode));
    // The expected leaf pose is a quarter turn about y, then a move of 1 along x. The 1e-6
    // tolerance absorbs the sine and cosine of half pi not being exactly 0 and 1 in float.
    matrix44 pose;
    pose.RotateY(N_HALF_PI);
    pose.SetTranslation(vector3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pose.IsEqual(leaf->GetInitialTransform(), 1e-6f));
    // Multiplying by the stored inverse must give the identity, which shows the inverse is kept in
    // step with the initial transform.
    EXPECT_TRUE(matrix44().IsEqual(leaf->GetInitialTransform() * leaf->GetInverseInitialTransform(), 1e-6f));
    EXPECT_EQ(leaf, door->GetBodyByName("door"));
    EXPECT_EQ(door.get(), leaf->GetComposite());

    // a body's shapes: boxes, then spheres, then capsules, whatever the file's order
    ASSERT_EQ(1, frame->GetNumShapes());
    // Translation and size are compared exactly, so the loader must store the file's decimals
    // without transforming them.
    EXPECT_EQ(Physics::Shape::Box, frame->GetShapeAt(0)->GetType());
    EXPECT_EQ(Material("Metal"), frame->GetShapeAt(0)->GetMaterialType());
    EXPECT_EQ(vector3(0.0f, 1.0f, 0.0f), frame->GetShapeAt(0)->GetTransform().Translation());
    EXPECT_EQ(vector3(0.2f, 2.0f, 0.2f), static_cast<Physics::BoxShape*>(frame->GetShapeAt(0))->GetSize());
    // Index 0 is the sphere and index 1 the capsule, as the boxes-then-spheres-then-capsules
    // ordering requires.
    ASSERT_EQ(2, leaf->GetNumShapes());
    EXPECT_EQ(Physics::Shape::Sphere, leaf->GetShapeAt(0)->GetType());
    EXPECT_EQ(0.25f, static_cast<Physics::SphereShape*>(leaf->GetShapeAt(0))->GetRadius());
    EXPECT_EQ(Material("Wood"), leaf->GetShapeAt(0)->GetMaterialType());
    auto* capsule = static_cast<Physics::CapsuleShape*>(leaf->GetShapeAt(1));
    EXPECT_EQ(Physics::Shape::Capsule, capsule->GetType());
    EXPECT_EQ(Material("Rubber"), capsule->GetMaterialType());
    EXPECT_EQ(0.1f, capsule->GetRadius());
    EXPECT_EQ(1.0f, capsule->GetLength());
    // The expected capsule pose is a quarter turn about x plus half a unit up y, compared within
    // 1e-6 for the same trigonometric round-off.
    matrix44 capsulePose;
    capsulePose.RotateX(N_HALF_PI);
    capsulePose.SetTranslation(vector3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(capsulePose.IsEqual(capsule->GetTransform(), 1e-6f));
    // A shape inside a body reports that body. The composite's own static shapes report null
    // instead, as checked below.
    EXPECT_EQ(leaf, capsule->GetRigidBody());

    // the static box belongs to no body
    ASSERT_EQ(1, door->GetNumShapes());
    EXPECT_EQ(Physics::Shape::Box, door->GetShapeAt(0)->GetType());
    EXPECT_EQ(nullptr, door->GetShapeAt(0)->GetRigidBody());

    // the hinge: a lower stop only, degrees turned into radians
    ASSERT_EQ(1, door->GetNumJoints());
    ASSERT_EQ(Physics::Joint::Hinge, door->GetJointAt(0)->GetType());
    auto* hinge = static_cast<Physics::HingeJoint*>(door->GetJointAt(0));
    EXPECT_EQ(frame, hinge->GetBody1());
    EXPECT_EQ(leaf, hinge->GetBody2());
    EXPECT_STREQ("door_hinge", hinge->GetLinkName().Get());
    EXPECT_EQ(vector3(0.5f, 0.0f, 0.0f), hinge->GetAnchor());
    // GetAxis returns a reference, so these checks read the values the joint actually stores.
    const Physics::JointAxis& axis = hinge->GetAxis(0);
    EXPECT_EQ(vector3(0.0f, 1.0f, 0.0f), axis.axis);
    EXPECT_TRUE(axis.loStopEnabled);
    // The file gives this stop in degrees, and -90 arrives as -pi/2. EXPECT_FLOAT_EQ allows for
    // the few ulps the conversion can cost.
    EXPECT_FLOAT_EQ(-N_HALF_PI, axis.loStop);
    EXPECT_FALSE(axis.hiStopEnabled);
    // The speed is converted the same way: pi radians per second means 180 in the file.
    EXPECT_FLOAT_EQ(N_PI, axis.velocity);
    // From here down, force, fudge factor, bounce, CFM and ERP are taken as written, with no
    // conversion, so exact comparison is fine.
    EXPECT_EQ(10.0f, axis.fmax);
    EXPECT_EQ(0.5f, axis.fudgeFactor);
    EXPECT_EQ(0.1f, axis.bounce);
    EXPECT_EQ(0.001f, axis.cfm);
    EXPECT_EQ(0.3f, axis.stopErp);
    EXPECT_EQ(0.002f, axis.stopCfm);

    // attached, ODE has the lower stop and no upper one
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    // SetComposite gives the entity the already loaded door, in place of a composite name.
    entity->SetComposite(door);
    this->level->AttachEntity(entity);
    dJointID odeHinge = hinge->GetJointId();
    ASSERT_NE(nullptr, odeHinge);
    // ODE reports doubles. The 1e-6 tolerance against M_PI/2 covers the value having passed
    // through float on its way in.
    EXPECT_NEAR(-M_PI / 2, dJointGetHingeParam(odeHinge, dParamLoStop), 1e-6);
    // A disabled stop is left at ODE's dInfinity, so the upper side is unbounded rather than
    // stopped at zero.
    EXPECT_EQ(dInfinity, dJointGetHingeParam(odeHinge, dParamHiStop));
    EXPECT_NEAR(M_PI, dJointGetHingeParam(odeHinge, dParamVel), 1e-6);
    EXPECT_NEAR(0.002, dJointGetHingeParam(odeHinge, dParamStopCFM), 1e-9);
    // The ODE bodies at index 0 and 1 follow body1 and body2 of the joint, in that order.
    EXPECT_EQ(frame->GetOdeBodyId(), dJointGetBody(odeHinge, 0));
    EXPECT_EQ(leaf->GetOdeBodyId(), dJointGetBody(odeHinge, 1));
}

// Loads the joints file through an attached entity. It checks each joint's kind on both the engine
// side and the ODE side, spot-checks the values, then steps the world.
TEST_F(PhysicsTest, EveryJointKindReadsAndReachesOde)
{
    this->CopyComposite("joints");
    Ptr<Physics::Entity> entity = Loaded(this->level, "joints");
    Physics::Composite* composite = entity->GetComposite();
    ASSERT_NE(nullptr, composite);
    // "other" is no ragdoll
    EXPECT_FALSE(composite->IsA(&Physics::Ragdoll::RTTI));

    // kind by kind in a fixed order, whatever the file's order
    ASSERT_EQ(5, composite->GetNumJoints());
    // The two arrays are parallel: index i gives the expected joint type and the ODE joint type it
    // must create.
    const Physics::Joint::Type kinds[] = {Physics::Joint::Ball, Physics::Joint::Universal, Physics::Joint::Slider,
                                          Physics::Joint::Hinge2, Physics::Joint::AngularMotor};
    const dJointType odeKinds[] = {dJointTypeBall, dJointTypeUniversal, dJointTypeSlider, dJointTypeHinge2,
                                   dJointTypeAMotor};
    for (int i = 0; i < 5; i++)
    {
        // ASSERT stops at the first mismatch, so the static_casts below never act on a joint of
        // the wrong kind. Streaming i names the failing index.
        ASSERT_EQ(kinds[i], composite->GetJointAt(i)->GetType()) << i;
        ASSERT_TRUE(composite->GetJointAt(i)->IsAttached()) << i;
        EXPECT_EQ(odeKinds[i], dJointGetType(composite->GetJointAt(i)->GetJointId())) << i;
    }
    EXPECT_STREQ("ball", composite->GetJointAt(0)->GetLinkName().Get());
    dVector3 v;
    // The anchor read back from ODE is in world space. Loaded's identity default makes it equal to
    // the file's anchor.
    dJointGetBallAnchor(composite->GetJointAt(0)->GetJointId(), v);
    ExpectNear(vector3(1.0f, 0.0f, 0.0f), OdeVector(v));

    // the slider holds its one body against the world; its stops and speed
    // are converted like angles
    auto* slider = static_cast<Physics::SliderJoint*>(composite->GetJointAt(2));
    EXPECT_EQ(composite->GetBodyByName("c"), slider->GetBody1());
    // A missing body2 stays null, which ODE takes to mean the joint holds body1 against the static
    // world.
    EXPECT_EQ(nullptr, slider->GetBody2());
    dJointID odeSlider = slider->GetJointId();
    // These tolerances allow for each value passing through float before it reaches ODE's dReal.
    EXPECT_NEAR(-1.0, dJointGetSliderParam(odeSlider, dParamLoStop), 1e-5);
    EXPECT_NEAR(2.0, dJointGetSliderParam(odeSlider, dParamHiStop), 1e-5);
    EXPECT_NEAR(M_PI, dJointGetSliderParam(odeSlider, dParamVel), 1e-6);

    // hinge-2: the suspension, and stops on the second axis only
    auto* hinge2 = static_cast<Physics::Hinge2Joint*>(composite->GetJointAt(3));
    EXPECT_EQ(0.4f, hinge2->GetSuspensionErp());
    dJointID odeHinge2 = hinge2->GetJointId();
    EXPECT_NEAR(0.4, dJointGetHinge2Param(odeHinge2, dParamSuspensionERP), 1e-6);
    EXPECT_NEAR(0.01, dJointGetHinge2Param(odeHinge2, dParamSuspensionCFM), 1e-6);
    // The first axis has no lower stop, so ODE still holds -dInfinity for it, while the second
    // axis carries the quarter-pi stops.
    EXPECT_EQ(-dInfinity, dJointGetHinge2Param(odeHinge2, dParamLoStop));
    EXPECT_NEAR(-M_PI / 4, dJointGetHinge2Param(odeHinge2, dParamLoStop2), 1e-6);
    EXPECT_NEAR(M_PI / 4, dJointGetHinge2Param(odeHinge2, dParamHiStop2), 1e-6);

    // the angular motor: two axes from the file, the third at its defaults
    auto* motor = static_cast<Physics::AMotor*>(composite->GetJointAt(4));
    // All three axes are counted, including the third, which the file leaves out and which
    // therefore keeps every constructor default.
    ASSERT_EQ(3, motor->GetNumAxes());
    EXPECT_EQ(vector3(1.0f, 0.0f, 0.0f), motor->GetAxis(0).axis);
    EXPECT_FLOAT_EQ(N_HALF_PI, motor->GetAxis(0).velocity);
    EXPECT_EQ(100000.0f, motor->GetAxis(0).fmax);
    EXPECT_FALSE(motor->GetAxis(0).loStopEnabled);
    EXPECT_EQ(50.0f, motor->GetAxis(1).fmax);
    ExpectDefaultAxis(motor->GetAxis(2), vector3(0.0f, 1.0f, 0.0f));
    dJointID odeMotor = motor->GetJointId();
    // In dAMotorUser mode, ODE uses the axes exactly as they are set, rather than deriving them as
    // Euler angles.
    EXPECT_EQ(dAMotorUser, dJointGetAMotorMode(odeMotor));
    EXPECT_EQ(3, dJointGetAMotorNumAxes(odeMotor));
    // ODE numbers motor axes from 0, so index 2 is the defaulted third axis. Its parameter names
    // count from 1, hence FudgeFactor3 here and FMax2 for GetAxis(1).
    dJointGetAMotorAxis(odeMotor, 2, v);
    ExpectNear(vector3(0.0f, 1.0f, 0.0f), OdeVector(v));
    EXPECT_NEAR(1.0, dJointGetAMotorParam(odeMotor, dParamFudgeFactor3), 1e-6);
    EXPECT_NEAR(50.0, dJointGetAMotorParam(odeMotor, dParamFMax2), 1e-6);

    // and the joints simulate
    Body(entity)->SetEnabled(true);
    // A frame of 0.1 s yields ten steps, so each step is 0.01 s.
    this->FrameAt(0.1);
    EXPECT_EQ(10, this->level->GetNumSteps());
}

// A file whose counts are all zero still loads and attaches. It puts no geoms into ODE and leaves
// the entity where it was placed.
TEST_F(PhysicsTest, ZeroCountsGiveAnEmptyComposite)
{
    this->CopyComposite("empty");
    Ptr<Physics::Entity> entity = Loaded(this->level, "empty", At(vector3(1.0f, 2.0f, 3.0f)));
    Physics::Composite* composite = entity->GetComposite();
    ASSERT_NE(nullptr, composite);
    EXPECT_EQ(0, composite->GetNumBodies());
    EXPECT_EQ(0, composite->GetNumJoints());
    EXPECT_EQ(0, composite->GetNumShapes());
    // With no bodies there is no first body, so the frame below has nothing to copy back into the
    // entity.
    EXPECT_EQ(nullptr, composite->GetFirstBody());
    EXPECT_TRUE(composite->IsEnabled());
    EXPECT_EQ(0, this->NumGeoms());
    // without a body to follow the transform stays where it was put
    this->FrameAt(0.05);
    // Compared exactly: the frame must not touch the transform at all.
    EXPECT_EQ(vector3(1.0f, 2.0f, 3.0f), entity->GetTransform().Translation());
    // The velocity reads as zero when there is no body to take it from.
    EXPECT_EQ(vector3(), entity->GetVelocity());

    // the type "ragdoll" (exactly) makes a ragdoll
    for (const char* type : {"ragdoll", "Ragdoll"})
    {
        // Only the exact lower-case spelling yields a Ragdoll. 'Ragdoll' loads as a plain
        // composite, so the type test is case-sensitive.
        this->WriteComposite("typed", std::string("<Composite type=\"") + type +
                                          "\" numBodies=\"0\" numJoints=\"0\" numMeshes=\"0\"/>");
        Physics::CompositeLoader loader;
        Ptr<Physics::Composite> typed = loader.Load("typed");
        ASSERT_TRUE(typed.isvalid());
        EXPECT_EQ(0 == strcmp(type, "ragdoll"), typed->IsA(&Physics::Ragdoll::RTTI)) << type;
    }
}

// Every malformed file must fail Load, print one line holding the expected reason, and leave no
// composite. An entity naming such a file must attach without physics.
TEST_F(PhysicsTest, RefusedCompositeFilesSayWhyAndBuildNothing)
{
    // These are complete sets of the numeric attributes for axis 0 and axis 1. With them, a case
    // that needs a valid axis fails only on the fault it means to show.
    const std::string axis0 = R"(vel0="0" fmax0="0" fudge0="1" bounce0="0" cfm0="0" stopErp0="0.2" stopCfm0="0")";
    const std::string axis1 = R"(vel1="0" fmax1="0" fudge1="1" bounce1="0" cfm1="0" stopErp1="0.2" stopCfm1="0")";
    // bodyA has one sphere, matching its numShapes of 1. bodyB has no shapes and sits 2 along x,
    // giving the universal joint a second, separate body.
    const std::string bodyA = R"(<RigidBody name="a" numShapes="1"><SphereShape pos="0 0 0" radius="0.5" mat="Metal"/>)"
                              R"(</RigidBody>)";
    const std::string bodyB = R"(<RigidBody name="b" numShapes="0" pos="2 0 0"/>)";
    // Builds a root carrying the three required counts, so a case's only fault can be a mismatch
    // with its children. For example, composite(2, 0, bodyA) declares 2 bodies but holds 1.
    const auto composite = [](int bodies, int joints, const std::string& children) {
        return "<Composite numBodies=\"" + std::to_string(bodies) + "\" numJoints=\"" + std::to_string(joints) +
               "\" numMeshes=\"0\">" + children + "</Composite>";
    };
    const struct Case
    {
        const char* what;
        std::string text;
        // A substring searched for in the captured output, not the whole line, so prefixes such as
        // the loader's name need not be repeated.
        const char* message;
    } cases[] = {
        {"no XML", "<Composite numBodies=\"0\"", "'physics:bad.xml' is no well-formed XML!"},
        {"another root", "<Compound numBodies=\"0\" numJoints=\"0\" numMeshes=\"0\"/>",
         "Not a valid physics composite file: 'physics:bad.xml'!"},
        {"a count missing", "<Composite numBodies=\"0\" numMeshes=\"0\"/>", "Composite: attribute 'numJoints' is missing"},
        {"a count that is no number", "<Composite numBodies=\"none\" numJoints=\"0\" numMeshes=\"0\"/>",
         "Composite: attribute 'numBodies' is no whole number ('none')"},
        {"fewer bodies than declared", composite(2, 0, bodyA),
         "declares 2 bodies, 0 joints and 0 static shapes and meshes, but holds 1, 0 and 0"},
        {"a huge count", composite(2000000000, 0, ""), "declares 2000000000 bodies"},
        {"a negative count made up by another",
         "<Composite numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\" numShapes=\"-1\"/>", "declares a negative count"},
        {"an unknown joint kind", composite(1, 1, bodyA + "<HingeJoint body1=\"a\"/>"),
         "has an unknown element 'HingeJoint'"},
        {"a joint naming a missing body",
         composite(1, 1, bodyA + "<BallAndSocket body1=\"a\" body2=\"b\" anchor=\"0 0 0\"/>"),
         "BallAndSocket: names the body 'b', which the composite doesn't have"},
        {"a body joined to itself",
         composite(1, 1, bodyA + "<BallAndSocket body1=\"a\" body2=\"a\" anchor=\"0 0 0\"/>"),
         "BallAndSocket: joins body 'a' to itself"},
        {"four motor axes",
         composite(1, 1, bodyA + "<AMotor body1=\"a\" numAxis=\"4\" axis1=\"1 0 0\" axis2=\"0 1 0\" " + axis0 + " " +
                             axis1 + "/>"),
         "AMotor: 'numAxis' is 4, but an angular motor here has 2 or 3 axes"},
        {"one motor axis",
         composite(1, 1, bodyA + "<AMotor body1=\"a\" numAxis=\"1\" axis1=\"1 0 0\" " + axis0 + "/>"),
         "AMotor: 'numAxis' is 1"},
        {"an unknown material",
         composite(1, 0, R"(<RigidBody name="a" numShapes="1"><SphereShape pos="0 0 0" radius="1" mat="Stone"/>)"
                         R"(</RigidBody>)"),
         "SphereShape: names the unknown material 'Stone'"},
        {"a material in the wrong case",
         "<Composite numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\"><MeshShape file=\"meshes:x.ovx2\" "
         "mat=\"metal\"/></Composite>",
         "MeshShape: names the unknown material 'metal'"},
        {"a number with a unit",
         composite(1, 0, R"(<RigidBody name="a" numShapes="1"><SphereShape pos="0 0 0" radius="0.5cm" mat="Metal"/>)"
                         R"(</RigidBody>)"),
         "SphereShape: attribute 'radius' is no finite number ('0.5cm')"},
        {"a number beyond float",
         composite(1, 0, R"(<RigidBody name="a" numShapes="1"><SphereShape pos="0 0 0" radius="1e39" mat="Metal"/>)"
                         R"(</RigidBody>)"),
         "attribute 'radius' is no finite number ('1e39')"},
        {"a vector of two numbers", composite(1, 1, bodyA + "<BallAndSocket body1=\"a\" anchor=\"1 0\"/>"),
         "BallAndSocket: attribute 'anchor' is no vector of three finite numbers ('1 0')"},
        {"a hinge without its speed",
         composite(1, 1, bodyA + "<Hinge body1=\"a\" anchor=\"0 0 0\" axis=\"0 1 0\" fmax0=\"0\"/>"),
         "Hinge: attribute 'vel0' is missing"},
        {"an axis of length zero",
         composite(1, 1, bodyA + "<Hinge body1=\"a\" anchor=\"0 0 0\" axis=\"0 0 0\" " + axis0 + "/>"),
         "Hinge: attribute 'axis' is no direction"},
        {"parallel universal axes",
         composite(2, 1, bodyA + bodyB + "<UniversalJoint body1=\"a\" body2=\"b\" anchor=\"1 0 0\" axis1=\"0 1 0\" " +
                             axis0 + " axis2=\"0 2 0\" " + axis1 + "/>"),
         "UniversalJoint: 'axis1' and 'axis2' are parallel"},
        {"a hinge-2 on one body",
         composite(1, 1, bodyA + "<Hinge2 body1=\"a\" anchor=\"0 0 0\" axis1=\"0 1 0\" axis2=\"0 0 1\" suspERP=\"0.2\" "
                                 "suspCFM=\"0\" " +
                             axis0 + " " + axis1 + "/>"),
         "Hinge2: needs 'body1' and 'body2'"},
        {"a body's shape count",
         composite(1, 0, R"(<RigidBody name="a" numShapes="2"><SphereShape pos="0 0 0" radius="1" mat="Metal"/>)"
                         R"(</RigidBody>)"),
         "RigidBody 'a': declares 2 shapes, but holds 1"},
        {"a mesh inside a body",
         composite(1, 0, R"(<RigidBody name="a" numShapes="1"><MeshShape file="meshes:x.ovx2" mat="Metal"/>)"
                         R"(</RigidBody>)"),
         "RigidBody 'a': has an unknown element 'MeshShape'"},
        {"a negative box size",
         "<Composite numBodies=\"0\" numJoints=\"0\" numMeshes=\"0\" numShapes=\"1\"><BoxShape pos=\"0 0 0\" "
         "rot=\"0 0 0 1\" size=\"1 -1 1\" mat=\"Metal\"/></Composite>",
         "BoxShape: attribute 'size' is negative"},
        {"a rotation of length zero",
         composite(1, 0, R"(<RigidBody name="a" numShapes="0" rot="0 0 0 0"/>)"),
         "RigidBody: attribute 'rot' is no rotation ('0 0 0 0')"},
        {"a mesh without its file",
         "<Composite numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\"><MeshShape mat=\"Metal\"/></Composite>",
         "MeshShape: attribute 'file' is missing"},
        {"a mesh with an empty file name",
         "<Composite numBodies=\"0\" numJoints=\"0\" numMeshes=\"1\"><MeshShape file=\"\" mat=\"Metal\"/></Composite>",
         "MeshShape: attribute 'file' is empty"},
    };
    // Every case overwrites the same name 'bad', which is why the XML messages all refer to
    // 'physics:bad.xml'.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        this->WriteComposite("bad", c.text);
        Physics::CompositeLoader loader;
        // The loader reports on stdout. Capture begins right before Load, so only that call's
        // output is checked.
        testing::internal::CaptureStdout();
        Ptr<Physics::Composite> composite = loader.Load("bad");
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(composite.isvalid());
        // Streaming out prints what the loader actually said whenever the message isn't found.
        EXPECT_NE(std::string::npos, out.find(c.message)) << out;
        // the first fault only
        EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
    }

    // names and files that are not there
    const struct Missing
    {
        // The name exactly as passed to Load. As the first message shows, it is resolved under
        // 'physics:' with '.xml' appended.
        const char* name;
        const char* message;
    } missing[] = {
        {"nothing", "Physics::CompositeLoader: 'physics:nothing.xml' can't be opened!\n"},
        {"../tables/materials", "Physics::CompositeLoader: invalid composite name '../tables/materials'!\n"},
        {"data:tables/materials", "Physics::CompositeLoader: invalid composite name 'data:tables/materials'!\n"},
    };
    // Here the whole output is compared, trailing newline included, so each name must produce
    // exactly its one line. A name climbing out with '..' or carrying its own prefix is reported
    // as invalid, not as unopenable.
    for (const Missing& m : missing)
    {
        Physics::CompositeLoader loader;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(loader.Load(m.name).isvalid());
        EXPECT_EQ(m.message, testing::internal::GetCapturedStdout());
    }

    // an entity whose file is refused is active without physics, and the
    // level holds nothing of it
    Ptr<Physics::Entity> entity = Physics::Entity::Create();
    // 'bad' still holds the last loop case's file, the mesh with an empty file name, so this
    // attach reads a file the loader refuses.
    entity->SetCompositeName("bad");
    testing::internal::CaptureStdout();
    this->level->AttachEntity(entity);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("Physics::Entity: no physics for composite 'bad'!")) << out;
    // The refusal leaves the entity active but without a composite. The frame and the removal
    // below must still work in that state.
    EXPECT_TRUE(entity->IsActive());
    EXPECT_FALSE(entity->GetComposite().isvalid());
    // A geom count of zero shows the refused load left nothing in the level's ODE spaces.
    EXPECT_EQ(0, this->NumGeoms());
    this->FrameAt(0.05);
    this->level->RemoveEntity(entity);
    // Removal deactivates the entity just as it does one that has physics.
    EXPECT_FALSE(entity->IsActive());
}
