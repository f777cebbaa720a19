//------------------------------------------------------------------------------
//  properties/mousegripperproperty.cc
//------------------------------------------------------------------------------
#include "properties/mousegripperproperty.h"

#include "attr/propertyattributes.h"
#include "game/entity.h"
#include "gfx2/ngfxserver2.h"
#include "input/server.h"
#include "physics/filterset.h"
#include "physics/materialtable.h"
#include "physics/rigidbody.h"
#include "physics/server.h"

#include <cstring>

VL_IMPLEMENT_FACTORY(Properties::MouseGripperProperty, Game::Property)

namespace Properties
{
// OnMoveAfter compares this limit against the larger of the two force magnitudes the ball joint
// reports.
const float MouseGripperProperty::MaxForce = 100.0f;

namespace
{
/// the target's loop: fixed steps of a millisecond, a time constant of 0.5 s
const float TargetStep = 0.001f;
const float TargetGain = -2.0f;
}

MouseGripperProperty::MouseGripperProperty() :
    grabDistance(0.0f),
    notGripping(true),
    dummyBodyId(0),
    dummyJointId(0),
    motorJointId(0)
{
    // The feedback record starts zeroed, so nothing is read from uninitialised memory before the
    // first physics step after a grab.
    memset(&this->jointFeedback, 0, sizeof(this->jointFeedback));
}

MouseGripperProperty::~MouseGripperProperty()
{
    // The ODE objects are destroyed here as well, in case the property goes away while a grip is
    // still held.
    this->DestroyOdeObjects();
}

int MouseGripperProperty::GetActiveEntityPools() const
{
    return Game::Entity::LivePool;
}

void MouseGripperProperty::SetupDefaultAttributes()
{
    Game::Property::SetupDefaultAttributes();
    this->GetEntity()->SetFloat(Attr::MaxDistance, 20.0f);
    this->GetEntity()->SetBool(Attr::Enabled, true);
}

void MouseGripperProperty::OnDeactivate()
{
    // The grip is released before the base deactivation, so no dummy body or joint stays in the
    // physics world.
    this->Release();
    Game::Property::OnDeactivate();
}

vector3 MouseGripperProperty::MouseRayEnd(float length) const
{
    const line3 ray = nGfxServer2::Instance()->ComputeWorldMouseRay(this->mousePos, length);
    // The end point is the ray's start plus its direction vector, which ComputeWorldMouseRay is
    // given the length for.
    return ray.Start() + ray.direction;
}

void MouseGripperProperty::OnBeginFrame()
{
    Game::Property::OnBeginFrame();
    // the grabbed body is gone: the grip ends, its objects wait for the
    // next release or grab
    if (!this->notGripping && !this->contact.GetRigidBody())
    {
        this->notGripping = true;
        this->contact = Physics::ContactPoint();
    }
    // The target is updated before the dummy body, so the dummy is moved to the state computed in
    // this same frame.
    this->UpdateMouseRay();
    this->UpdateDummyBody();
}

void MouseGripperProperty::UpdateMouseRay()
{
    Physics::Server* physicsServer = Physics::Server::Instance();
    const float maxDistance = this->GetEntity()->GetFloat(Attr::MaxDistance);
    // While gripping, the ray only reaches the grab distance; otherwise it reaches
    // Attr::MaxDistance.
    const float rayLength = this->notGripping ? maxDistance : this->grabDistance;
    Physics::FilterSet excludeSet;
    // Bodies of the "Character" material are filtered out of the query, so they never become the
    // contact and can never be grabbed.
    excludeSet.AddMaterialType(Physics::MaterialTable::StringToMaterialType("Character"));
    const Physics::ContactPoint* closest =
        physicsServer->GetClosestContactUnderMouse(this->mousePos, rayLength, excludeSet);
    const double now = physicsServer->GetTime();
    // While gripping, the contact stays the grabbed one and the query result is ignored; only the
    // goal moves, to the point on the ray at the grab distance.
    if (!this->notGripping)
    {
        this->target.SetGoal(this->MouseRayEnd(this->grabDistance));
    }
    else if (closest)
    {
        this->contact = *closest;
        // While not gripping, the target is reset to the hit point with no smoothing, and the
        // contact is replaced every frame, so Grab always uses the latest one.
        this->target.Reset(now, TargetStep, TargetGain, this->contact.position);
    }
    else
    {
        // When nothing is hit, the contact is cleared and Grab has no body to take.
        this->target.Reset(now, TargetStep, TargetGain, this->MouseRayEnd(maxDistance));
        this->contact = Physics::ContactPoint();
    }
    // The loop advances to the physics time in fixed steps of TargetStep, moving its state toward
    // the goal.
    this->target.Update(now);
}

void MouseGripperProperty::UpdateDummyBody()
{
    if (this->notGripping)
    {
        return;
    }
    Physics::RigidBody* body = this->contact.GetRigidBody();
    if (!body)
    {
        return;
    }
    n_assert2(this->dummyBodyId != 0, "this->dummyBodyId != 0");
    // Both bodies are enabled every frame, so an idle-disabled body does not stay asleep while it
    // is being dragged.
    dBodyEnable(body->GetOdeBodyId());
    dBodyEnable(this->dummyBodyId);
    const vector3& position = this->target.GetState();
    // The dummy body is set directly at the smoothed target, and the ball joint then pulls the
    // grabbed body after it.
    dBodySetPosition(this->dummyBodyId, position.x, position.y, position.z);
}

void MouseGripperProperty::OnMoveBefore()
{
    Input::Server* input = Input::Server::Instance();
    this->mousePos = input->GetMousePos();
    // The grab is tested before the release, so pressing the left and right buttons in the same
    // frame makes a grip and destroys it at once.
    if (!input->GetButtonPressed("ctrl") && input->GetButtonDown("mouseLMB"))
    {
        this->Grab();
    }
    if (input->GetButtonDown("mouseRMB") || input->GetButtonUp("mouseLMB"))
    {
        this->Release();
    }
}

void MouseGripperProperty::Grab()
{
    Physics::RigidBody* body = this->contact.GetRigidBody();
    // Nothing happens when a grip already exists or when no body is under the mouse.
    if (!this->notGripping || !body)
    {
        return;
    }
    // what a vanished body left behind goes before a new grip is made
    this->DestroyOdeObjects();

    const vector3 position = this->contact.position;
    const line3 ray = nGfxServer2::Instance()->ComputeWorldMouseRay(this->mousePos, 1.0f);
    // For example, a ray starting at (0,0,0) and a contact at (3,0,4) give a grab distance of 5.
    // Dragging then keeps the body 5 units along the mouse ray.
    this->grabDistance = vector3::Distance(ray.Start(), position);
    Physics::Server* physicsServer = Physics::Server::Instance();
    // The target starts at the grab point, so the dummy does not jump when the grip begins.
    this->target.Reset(physicsServer->GetTime(), TargetStep, TargetGain, position);

    const dWorldID worldId = physicsServer->GetOdeWorldId();
    this->dummyBodyId = dBodyCreate(worldId);
    // The dummy body has no gravity, so it stays wherever UpdateDummyBody puts it. Its mass is a
    // sphere of density 1000 and radius 0.1.
    dBodySetGravityMode(this->dummyBodyId, 0);
    dBodySetPosition(this->dummyBodyId, position.x, position.y, position.z);
    dMass mass;
    dMassSetZero(&mass);
    dMassSetSphere(&mass, 1000.0f, 0.1f);
    dBodySetMass(this->dummyBodyId, &mass);

    const dBodyID grabbedBodyId = body->GetOdeBodyId();
    this->dummyJointId = dJointCreateBall(worldId, 0);
    // The feedback record is registered on the ball joint; OnMoveAfter reads it after the step.
    dJointSetFeedback(this->dummyJointId, &this->jointFeedback);
    dJointAttach(this->dummyJointId, grabbedBodyId, this->dummyBodyId);
    // The anchor is the grab point, so the body is held at the point where it was grabbed rather
    // than at its centre.
    dJointSetBallAnchor(this->dummyJointId, position.x, position.y, position.z);

    this->motorJointId = dJointCreateAMotor(worldId, 0);
    dJointAttach(this->motorJointId, grabbedBodyId, this->dummyBodyId);
    // In Euler mode, axis 0 is fixed to the grabbed body and axis 2 to the dummy body, and ODE
    // derives the middle axis. Zero target velocities with a torque limit of 0.5 only damp the
    // body's turning.
    dJointSetAMotorMode(this->motorJointId, dAMotorEuler);
    dJointSetAMotorAxis(this->motorJointId, 0, 1, 1.0f, 0.0f, 0.0f);
    dJointSetAMotorAxis(this->motorJointId, 2, 2, 0.0f, 0.0f, 1.0f);
    for (int param : {dParamVel, dParamVel2, dParamVel3})
    {
        dJointSetAMotorParam(this->motorJointId, param, 0.0f);
    }
    for (int param : {dParamFMax, dParamFMax2, dParamFMax3})
    {
        dJointSetAMotorParam(this->motorJointId, param, 0.5f);
    }
    // The gripping flag is set only after every ODE object exists, so UpdateDummyBody and
    // OnMoveAfter always find them.
    this->notGripping = false;
}

void MouseGripperProperty::Release()
{
    // Release can be called while not gripping: the contact is cleared, and DestroyOdeObjects only
    // destroys the objects that exist.
    this->contact = Physics::ContactPoint();
    this->notGripping = true;
    this->DestroyOdeObjects();
}

void MouseGripperProperty::DestroyOdeObjects()
{
    // Each id is zeroed after it is destroyed, so a second call does nothing. The joints go before
    // the body they attach to.
    if (this->dummyJointId)
    {
        dJointDestroy(this->dummyJointId);
        this->dummyJointId = 0;
    }
    if (this->motorJointId)
    {
        dJointDestroy(this->motorJointId);
        this->motorJointId = 0;
    }
    if (this->dummyBodyId)
    {
        dBodyDestroy(this->dummyBodyId);
        this->dummyBodyId = 0;
    }
}

void MouseGripperProperty::OnMoveAfter()
{
    if (this->notGripping)
    {
        return;
    }
    n_assert2(this->dummyJointId, "this->dummyJointId");
    dJointFeedback* feedback = dJointGetFeedback(this->dummyJointId);
    n_assert2(feedback, "the ball joint was given its feedback record");
    const vector3 f1(float(feedback->f1[0]), float(feedback->f1[1]), float(feedback->f1[2]));
    const vector3 f2(float(feedback->f2[0]), float(feedback->f2[1]), float(feedback->f2[2]));
    // For example, with a limit of 100, a force of length 120 on either side breaks the grip,
    // while lengths of 80 and 95 keep it.
    if (n_max(f1.Len(), f2.Len()) > MaxForce)
    {
        this->Release();
    }
}
}
