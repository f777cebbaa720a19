//------------------------------------------------------------------------------
//  physics/universaljoint.cc
//------------------------------------------------------------------------------
#include "physics/universaljoint.h"

VL_IMPLEMENT_FACTORY(Physics::UniversalJoint, Physics::Joint)

namespace Physics
{
UniversalJoint::UniversalJoint() :
    Joint(Universal)
{
    // There are two axes, z for axis 0 and y for axis 1, and both are carried into world space by
    // UpdateTransform.
    this->SetAxisCount(2);
    this->GetAxis(0).axis.Set(0.0f, 0.0f, 1.0f);
    this->GetAxis(1).axis.Set(0.0f, 1.0f, 0.0f);
}

UniversalJoint::~UniversalJoint()
{
}

void UniversalJoint::Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m)
{
    n_assert2(!this->IsAttached(), "a joint is attached once");
    this->odeJointId = dJointCreateUniversal(worldId, groupId);
    // The parameters are applied once for each axis, with the index pair 0, 0 and then 1, 1,
    // before the base Attach runs.
    this->ApplyAxisParams(&dJointSetUniversalParam, 0, 0);
    this->ApplyAxisParams(&dJointSetUniversalParam, 1, 1);
    Joint::Attach(worldId, groupId, m);
}

void UniversalJoint::UpdateTransform(const matrix44& m)
{
    // The anchor is a point and takes m's translation, while the axes are directions and take only
    // its rotation and scale.
    const vector3 a = m.TransformPoint(this->anchor);
    const vector3 axis1 = m.TransformDirection(this->GetAxis(0).axis);
    const vector3 axis2 = m.TransformDirection(this->GetAxis(1).axis);
    dJointSetUniversalAnchor(this->odeJointId, a.x, a.y, a.z);
    dJointSetUniversalAxis1(this->odeJointId, axis1.x, axis1.y, axis1.z);
    dJointSetUniversalAxis2(this->odeJointId, axis2.x, axis2.y, axis2.z);
}

void UniversalJoint::RenderDebug()
{
    if (this->IsAttached())
    {
        dVector3 a;
        // The anchor is read back from ODE, so the drawn point is the one the simulation holds
        // now.
        dJointGetUniversalAnchor(this->odeJointId, a);
        RenderAnchor(a);
    }
}
}
