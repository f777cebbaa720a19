//------------------------------------------------------------------------------
//  physics/amotor.cc
//------------------------------------------------------------------------------
#include "physics/amotor.h"

VL_IMPLEMENT_FACTORY(Physics::AMotor, Physics::Joint)

namespace Physics
{
AMotor::AMotor() :
    Joint(AngularMotor)
{
}

AMotor::~AMotor()
{
}

void AMotor::SetNumAxes(int num)
{
    static_assert(3 == MaxAxes, "the assertion names the count");
    n_assert(num <= 3);
    n_assert2(num >= 0, "an axis count is not negative");
    // An unchanged count keeps the configured axes; only a different count goes to SetAxisCount,
    // which replaces them.
    if (num != this->GetNumAxes())
    {
        this->SetAxisCount(num);
    }
}

void AMotor::Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m)
{
    n_assert2(!this->IsAttached(), "a joint is attached once");
    this->odeJointId = dJointCreateAMotor(worldId, groupId);
    // In user mode ODE does not measure the angles itself, so each axis's stored angle is handed
    // over below.
    dJointSetAMotorMode(this->odeJointId, dAMotorUser);
    dJointSetAMotorNumAxes(this->odeJointId, this->GetNumAxes());
    for (int i = 0; i < this->GetNumAxes(); i++)
    {
        dJointSetAMotorAngle(this->odeJointId, i, this->GetAxis(i).angle);
        this->ApplyAxisParams(&dJointSetAMotorParam, i, i);
    }
    // Runs after the ODE joint exists and is set up, the same order every joint here follows.
    Joint::Attach(worldId, groupId, m);
}

void AMotor::UpdateTransform(const matrix44& m)
{
    for (int i = 0; i < this->GetNumAxes(); i++)
    {
        // TransformDirection rotates without translating, so each axis turns with the composite
        // while its position is ignored.
        const vector3 axis = m.TransformDirection(this->GetAxis(i).axis);
        // relative mode 0: a world axis
        dJointSetAMotorAxis(this->odeJointId, i, 0, axis.x, axis.y, axis.z);
    }
}
}
