//------------------------------------------------------------------------------
//  physics/ragdoll.cc
//------------------------------------------------------------------------------
#include "physics/ragdoll.h"

#include "character/ncharacter2.h"
#include "mathlib/line.h"
#include "physics/balljoint.h"
#include "physics/hinge2joint.h"
#include "physics/hingejoint.h"
#include "physics/sliderjoint.h"
#include "physics/universaljoint.h"

#include <cmath>

// Turns a composite of rigid bodies and joints into a ragdoll that drives a character's skeleton.
// SetCharacter holds a reference on the character; Bind maps each body's JointNode link name to a
// skeleton joint index and records one JointInfo per composite joint. WriteJointsToCharacter turns
// animation off, writes each linked body's pose into its skeleton joint and locks it, and Detach
// undoes this by unlocking those joints and turning animation back on. Attach also enables ODE
// auto-disable on every body, so a settled ragdoll stops being simulated.
VL_IMPLEMENT_FACTORY(Physics::Ragdoll, Physics::Composite)

namespace Physics
{
// ODE disables a body once its linear and angular speeds stay under both thresholds for this many
// steps.
const int Ragdoll::AutoDisableSteps = 2;
const float Ragdoll::AutoDisableLinearThreshold = 0.2f;
const float Ragdoll::AutoDisableAngularThreshold = 1.0f;

namespace
{
void SetRow(matrix44& m, int row, const vector3& v)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
}

/// An orthonormal frame whose row 'row' is the axis; the two other rows
/// come from cross products with the world axis least like it, in the
/// cyclic order x, y, z so the frame stays right-handed.
matrix44 FrameAbout(const vector3& axis, int row)
{
    vector3 a = axis;
    a.Norm();
    // Example: axis (0,0,1) as row 1 takes helper x; next is z × x = (0,1,0) and last z × y =
    // (-1,0,0), so rows 0, 1, 2 are (-1,0,0), (0,0,1), (0,1,0), a right-handed frame.
    const vector3 helper = (std::fabs(a.x) < 0.577f) ? vector3(1.0f, 0.0f, 0.0f) : vector3(0.0f, 1.0f, 0.0f);
    vector3 next = vector3::Cross(a, helper);
    next.Norm();
    const vector3 last = vector3::Cross(a, next);
    matrix44 m;
    SetRow(m, row, a);
    // Cyclic rows keep the handedness whichever row holds the axis.
    SetRow(m, (row + 1) % 3, next);
    SetRow(m, (row + 2) % 3, last);
    return m;
}

/// the angle between the perpendiculars from p1 and p2 to the line through
/// o along a
float AngleAbout(const vector3& o, const vector3& a, const vector3& p1, const vector3& p2)
{
    const line3 line(o, a);
    // Both points are projected onto the line first, so only their offsets perpendicular to the
    // axis are compared.
    return vector3::Angle(p1 - line.ClosestPoint(p1), p2 - line.ClosestPoint(p2));
}
}

//------------------------------------------------------------------------------
Ragdoll::Ragdoll() :
    ostCharacter(nullptr),
    jointInfos(24, 16)
{
}

//------------------------------------------------------------------------------
/**
    The composite's destructor would detach without giving the skeleton
    back, so an attached ragdoll detaches here.
*/
Ragdoll::~Ragdoll()
{
    if (this->IsAttached())
    {
        this->Detach();
    }
    // Releases the character reference held since SetCharacter.
    this->SetCharacter(nullptr);
}

//------------------------------------------------------------------------------
void Ragdoll::SetCharacter(nCharacter2* character)
{
    if (character)
    {
        // AddRef goes before Release, so passing the character already held never lets its count
        // reach zero in between.
        character->AddRef();
    }
    if (this->ostCharacter)
    {
        this->ostCharacter->Release();
    }
    this->ostCharacter = character;
}

//------------------------------------------------------------------------------
void Ragdoll::Attach(dWorldID worldId, dSpaceID dynamicSpaceId, dSpaceID staticSpaceId)
{
    Composite::Attach(worldId, dynamicSpaceId, staticSpaceId);
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        dBodyID body = this->GetBodyAt(i)->GetOdeBodyId();
        // The settings are applied to each body after the composite's attach, per body rather than
        // world-wide.
        dBodySetAutoDisableFlag(body, 1);
        dBodySetAutoDisableSteps(body, AutoDisableSteps);
        dBodySetAutoDisableLinearThreshold(body, AutoDisableLinearThreshold);
        dBodySetAutoDisableAngularThreshold(body, AutoDisableAngularThreshold);
    }
}

//------------------------------------------------------------------------------
/**
    Without a character there is no skeleton to give back: a ragdoll file
    used by a plain entity detaches like any composite.
*/
void Ragdoll::Detach()
{
    Composite::Detach();
    if (this->ostCharacter)
    {
        // The joints are unlocked before animation resumes, so the animation can move them again
        // on its next update.
        this->UnlockJoints();
        this->ostCharacter->SetAnimEnabled(true);
    }
}

//------------------------------------------------------------------------------
/**
    Locked joints keep the matrix written last; the animation could not
    move them again, so the joints the bodies held are let go.
*/
void Ragdoll::UnlockJoints()
{
    nCharSkeleton& skeleton = this->ostCharacter->GetSkeleton();
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        const int index = this->GetBodyAt(i)->GetLinkIndex();
        // Bodies whose link index lies outside the skeleton, such as ones never bound, are
        // skipped.
        if ((index >= 0) && (index < skeleton.GetNumJoints()))
        {
            skeleton.GetJointAt(index).SetLocked(false);
        }
    }
}

//------------------------------------------------------------------------------
void Ragdoll::Bind()
{
    n_assert2(this->ostCharacter, "a ragdoll binds to a character");
    const nCharSkeleton& skeleton = this->ostCharacter->GetSkeleton();
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        RigidBody* body = this->GetBodyAt(i);
        n_assert2(body->IsLinkValid(RigidBody::JointNode), "every body of a ragdoll names a character joint");
        const nString& jointName = body->GetLinkName(RigidBody::JointNode);
        // An unknown joint name stops the program instead of leaving a body without a skeleton
        // joint.
        const int index = skeleton.GetJointIndexByName(jointName);
        if (-1 == index)
        {
            n_fatal_error("Ragdoll::Bind(): invalid joint name '%s'!", jointName.Get());
        }
        body->SetLinkIndex(index);
    }
    for (int i = 0; i < this->GetNumJoints(); i++)
    {
        // Appended in joint order, so entry i of jointInfos describes the composite's joint i.
        this->jointInfos.Append(this->MakeJointInfo(this->GetJointAt(i)));
    }
}

//------------------------------------------------------------------------------
/**
    The kinds are tested in a fixed order by type record, so a derived kind
    takes the frame of the first kind it derives from.
*/
Ragdoll::JointInfo Ragdoll::MakeJointInfo(Joint* joint) const
{
    RigidBody* body1 = joint->GetBody1();
    RigidBody* body2 = joint->GetBody2();
    // A joint side without a body uses the origin for the angle and gets no body frame.
    const vector3 p1 = body1 ? body1->GetInitialTransform().Translation() : vector3();
    const vector3 p2 = body2 ? body2->GetInitialTransform().Translation() : vector3();

    JointInfo info;
    matrix44 frame;
    if (joint->IsA(&BallJoint::RTTI))
    {
        frame.SetTranslation(static_cast<BallJoint*>(joint)->GetAnchor());
    }
    else if (joint->IsA(&Hinge2Joint::RTTI))
    {
        const vector3& anchor = static_cast<Hinge2Joint*>(joint)->GetAnchor();
        const vector3& a0 = joint->GetAxis(0).axis;
        const vector3& a1 = joint->GetAxis(1).axis;
        // Hinge2 frame rows: row 0 the cross product of the two axes, row 1 the first axis, row 2
        // the second.
        SetRow(frame, 0, vector3::Cross(a0, a1));
        SetRow(frame, 1, a0);
        SetRow(frame, 2, a1);
        frame.SetTranslation(anchor);
        info.angle1 = AngleAbout(anchor, a0, p1, p2);
        info.angle2 = AngleAbout(anchor, a1, p1, p2);
        info.axis1 = joint->GetAxis(0);
        info.axis2 = joint->GetAxis(1);
    }
    else if (joint->IsA(&HingeJoint::RTTI))
    {
        const vector3& anchor = static_cast<HingeJoint*>(joint)->GetAnchor();
        frame = FrameAbout(joint->GetAxis(0).axis, 1);
        frame.SetTranslation(anchor);
        info.angle1 = AngleAbout(anchor, joint->GetAxis(0).axis, p1, p2);
        info.axis1 = joint->GetAxis(0);
    }
    else if (joint->IsA(&SliderJoint::RTTI))
    {
        frame = FrameAbout(joint->GetAxis(0).axis, 0);
        info.angle1 = AngleAbout(vector3(), joint->GetAxis(0).axis, p1, p2);
        info.axis1 = joint->GetAxis(0);
    }
    else if (joint->IsA(&UniversalJoint::RTTI))
    {
        const vector3& anchor = static_cast<UniversalJoint*>(joint)->GetAnchor();
        const vector3& a0 = joint->GetAxis(0).axis;
        const vector3& a1 = joint->GetAxis(1).axis;
        // The universal joint fills the rows in the opposite order to the hinge2, with the second
        // axis in row 1 and the first in row 2.
        SetRow(frame, 0, vector3::Cross(a1, a0));
        SetRow(frame, 1, a1);
        SetRow(frame, 2, a0);
        frame.SetTranslation(anchor);
        info.angle1 = AngleAbout(anchor, a0, p1, p2);
        info.angle2 = AngleAbout(anchor, a1, p1, p2);
        info.axis1 = joint->GetAxis(0);
        info.axis2 = joint->GetAxis(1);
    }
    // an angular motor has no frame of its own: identity

    if (body1)
    {
        // The joint frame multiplied by the inverse of the body's initial transform.
        info.body1Frame = frame * body1->GetInverseInitialTransform();
    }
    if (body2)
    {
        info.body2Frame = frame * body2->GetInverseInitialTransform();
    }
    return info;
}

//------------------------------------------------------------------------------
void Ragdoll::WriteJointsToCharacter()
{
    n_assert2(this->ostCharacter, "a ragdoll writes into its character");
    this->ostCharacter->SetAnimEnabled(false);
    nCharSkeleton& skeleton = this->ostCharacter->GetSkeleton();
    // The inverse of the ragdoll's own transform, applied last to each body matrix.
    matrix44 invTransform = this->GetTransform();
    invTransform.InvertAffine();
    for (int i = 0; i < this->GetNumBodies(); i++)
    {
        RigidBody* body = this->GetBodyAt(i);
        if (!body->IsLinkValid(RigidBody::JointNode))
        {
            continue;
        }
        nCharJoint& joint = skeleton.GetJointAt(body->GetLinkIndex());
        // Chain: the joint's pose matrix, the body's inverse initial transform, its current
        // transform, then the ragdoll's inverse transform.
        matrix44 m = joint.GetPoseMatrix() * body->GetInverseInitialTransform() * body->GetTransform() * invTransform;
        m.RotateY(N_PI);
        joint.SetWorldScaledMatrix(m);
        // Locked joints keep this matrix; animation is already off, and Detach unlocks them again.
        joint.SetLocked(true);
    }
}
}
