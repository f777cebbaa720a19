//------------------------------------------------------------------------------
//  physics/hingejoint.cc
//------------------------------------------------------------------------------
#include "physics/hingejoint.h"

// Implements the one-axis hinge on top of the base joint: Attach creates an ODE hinge and applies
// axis 0's settings before the base ties the bodies and places it, and UpdateTransform then sets
// the world anchor and axis.
VL_IMPLEMENT_FACTORY(Physics::HingeJoint, Physics::Joint)

namespace Physics
{
HingeJoint::HingeJoint() :
    Joint(Hinge)
{
    this->SetAxisCount(1);
    // The default axis points along Y in the composite's frame.
    this->GetAxis(0).axis.Set(0.0f, 1.0f, 0.0f);
}

HingeJoint::~HingeJoint()
{
}

void HingeJoint::Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m)
{
    n_assert2(!this->IsAttached(), "a joint is attached once");
    this->odeJointId = dJointCreateHinge(worldId, groupId);
    // The single axis uses ODE's first parameter group, so group 0.
    this->ApplyAxisParams(&dJointSetHingeParam, 0, 0);
    Joint::Attach(worldId, groupId, m);
}

void HingeJoint::UpdateTransform(const matrix44& m)
{
    const vector3 a = m.TransformPoint(this->anchor);
    const vector3 axis = m.TransformDirection(this->GetAxis(0).axis);
    dJointSetHingeAnchor(this->odeJointId, a.x, a.y, a.z);
    dJointSetHingeAxis(this->odeJointId, axis.x, axis.y, axis.z);
}

void HingeJoint::RenderDebug()
{
    if (this->IsAttached())
    {
        dVector3 a;
        dJointGetHingeAnchor(this->odeJointId, a);
        RenderAnchor(a);
    }
}
}
