//------------------------------------------------------------------------------
//  physics/balljoint.cc
//------------------------------------------------------------------------------
#include "physics/balljoint.h"

VL_IMPLEMENT_FACTORY(Physics::BallJoint, Physics::Joint)

namespace Physics
{
BallJoint::BallJoint() :
    Joint(Ball)
{
}

BallJoint::~BallJoint()
{
}

void BallJoint::Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m)
{
    n_assert2(!this->IsAttached(), "a joint is attached once");
    // The ODE joint is created before Joint::Attach runs.
    this->odeJointId = dJointCreateBall(worldId, groupId);
    Joint::Attach(worldId, groupId, m);
}

void BallJoint::UpdateTransform(const matrix44& m)
{
    // The anchor is kept in the composite's frame; TransformPoint moves it to world space,
    // translation included, unlike a motor's axis.
    const vector3 a = m.TransformPoint(this->anchor);
    dJointSetBallAnchor(this->odeJointId, a.x, a.y, a.z);
}

void BallJoint::RenderDebug()
{
    // Before Attach there is no ODE joint to read from.
    if (this->IsAttached())
    {
        dVector3 a;
        // Reads the anchor as ODE holds it, so the drawing shows where the simulation has the
        // joint.
        dJointGetBallAnchor(this->odeJointId, a);
        RenderAnchor(a);
    }
}
}
