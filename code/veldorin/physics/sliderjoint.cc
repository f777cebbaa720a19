//------------------------------------------------------------------------------
//  physics/sliderjoint.cc
//------------------------------------------------------------------------------
#include "physics/sliderjoint.h"

VL_IMPLEMENT_FACTORY(Physics::SliderJoint, Physics::Joint)

namespace Physics
{
SliderJoint::SliderJoint() :
    Joint(Slider)
{
    // A slider has one axis, x by default; UpdateTransform carries it into world space.
    this->SetAxisCount(1);
    this->GetAxis(0).axis.Set(1.0f, 0.0f, 0.0f);
}

SliderJoint::~SliderJoint()
{
}

void SliderJoint::Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m)
{
    n_assert2(!this->IsAttached(), "a joint is attached once");
    this->odeJointId = dJointCreateSlider(worldId, groupId);
    // The axis's stops and motor are handed to the new ODE joint before the base Attach runs.
    this->ApplyAxisParams(&dJointSetSliderParam, 0, 0);
    Joint::Attach(worldId, groupId, m);
}

void SliderJoint::UpdateTransform(const matrix44& m)
{
    // Only the direction is set, with m's translation playing no part: a slider has no anchor.
    const vector3 axis = m.TransformDirection(this->GetAxis(0).axis);
    dJointSetSliderAxis(this->odeJointId, axis.x, axis.y, axis.z);
}
}
