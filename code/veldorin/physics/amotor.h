#ifndef PHYSICS_AMOTOR_H
#define PHYSICS_AMOTOR_H
//------------------------------------------------------------------------------
//  Physics::AMotor
//
//  An angular motor in user mode: up to three axes, in the composite's
//  frame like every joint's and handed to ODE as world axes, about which it
//  drives or limits the bodies' relative rotation. It has no anchor and
//  draws nothing.
//------------------------------------------------------------------------------
#include "physics/joint.h"

namespace Physics
{
class AMotor : public Joint
{
    VL_DECLARE_FACTORY(AMotor)
public:
    AMotor();
    virtual ~AMotor();

    void Attach(dWorldID worldId, dJointGroupID groupId, const matrix44& m) override;
    void UpdateTransform(const matrix44& m) override;

    /// at most three; a new count replaces the axes by default ones
    void SetNumAxes(int num);

    enum { MaxAxes = 3 };
};
}
#endif
